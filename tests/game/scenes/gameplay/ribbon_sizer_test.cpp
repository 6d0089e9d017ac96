// The quiz's ribbon keeps its words on its plate for every question at every window's width.
#include "game/scenes/gameplay/ribbon_sizer.h"

#include <gtest/gtest.h>

#include <string>

#include "game/level/quiz/quiz_game_controller.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/text.h"
#include "tests/support/world_fixture.h"

namespace {

using RibbonSizerTest = engine::WorldTest;

TEST_F(RibbonSizerTest, TheWordsFitBetweenTheRibbonsEndsGrowingItOrSettingThemSmaller) {
  // The wording is read from a newly created controller, so a question changed there is measured
  // here too.
  const auto* questions = engine::World::CreateObject("quiz")->AddComponent<QuizGameController>();
  const std::string texts[] = {questions->animalsQuizQuestion, questions->oceanQuizQuestion1,
                               questions->oceanQuizQuestion2, "Which of these animals lives on the farm?"};
  // The widest a ribbon may be: 21:9 and 16:9 windows, 4:3 ones, 800 x 600 and portrait.
  const float widest[] = {2120, 1480, 1096, 760, 1000};
  engine::SceneObject* ribbon = engine::World::CreateUIObject("ribbon");
  engine::SceneObject* words = engine::World::CreateUIObject("words", ribbon);
  auto* text = words->AddComponent<engine::Text>();
  text->bold = true;
  auto* sizer = ribbon->AddComponent<RibbonSizer>();
  sizer->text = text;
  // The part of the ribbon's width that the words may not use: a ribbon 760 wide leaves them 760 -
  // 200 = 560.
  sizer->endsWidth = 200;
  // One ribbon serves all 4 * 5 = 20 combinations, so each Fit has to cope with the size the last
  // one left. After the 760 limit comes 1000, where words made smaller may grow again.
  for (const std::string& question : texts) {
    for (float maxWidth : widest) {
      text->text = question;
      sizer->maxWidth = maxWidth;
      sizer->Fit();
      const float width = ribbon->Rect().sizeDelta.x;
      const std::string where = question + " within " + std::to_string(maxWidth);
      EXPECT_LE(width, maxWidth) << where;
      // The ribbon's own least width gives way to a narrow window. When minWidth is above
      // maxWidth, this check and the one before it leave maxWidth as the only width allowed.
      EXPECT_GE(width, std::min(sizer->minWidth, maxWidth)) << where;
      EXPECT_LE(text->PreferredWidth(), width - sizer->endsWidth) << where;
      // The words' own rectangle has to hold the line as well, to within one unit, and not only
      // the ribbon behind it.
      EXPECT_LE(text->PreferredWidth(), words->Rect().sizeDelta.x + 1) << where;
      EXPECT_LE(text->fontSize, sizer->fontSize) << where;
    }
  }
}

TEST_F(RibbonSizerTest, AQuestionThatFitsKeepsItsSizeAndTheRibbonFollowsANewOne) {
  engine::SceneObject* ribbon = engine::World::CreateUIObject("ribbon");
  auto* text = engine::World::CreateUIObject("words", ribbon)->AddComponent<engine::Text>();
  text->bold = true;
  auto* sizer = ribbon->AddComponent<RibbonSizer>();
  sizer->text = text;
  // Wide enough that the limit should not force smaller letters, so the test sees the ribbon's
  // growth alone.
  sizer->maxWidth = 3000;
  text->text = "Which one is bigger?";
  Step();
  EXPECT_EQ(text->fontSize, sizer->fontSize);
  EXPECT_EQ(ribbon->Rect().sizeDelta.x, sizer->minWidth) << "a short question keeps the ribbon's own width";
  text->text = "Which one of these two sea creatures is the smaller one?";
  // Only the text was changed and Fit is not called: the sizer has to notice the new question
  // during the frame.
  Step();
  EXPECT_EQ(text->fontSize, sizer->fontSize);
  EXPECT_GT(ribbon->Rect().sizeDelta.x, sizer->minWidth) << "the ribbon grows with a longer one";
}

}  // namespace
