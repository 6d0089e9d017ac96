/*
 * Tests the gate from its pure functions up to its place in the running menu. A caller hands Ask
 * an action, which is kept until the three digits of the question are tapped in order; a wrong
 * answer, the close button or a scene load drops it. Inside the parents' area Ask runs the action
 * directly. Each question is derived from the one before and a running count, both of which
 * outlast the gate through the preference store, so a test can work out the next one.
 */
#include "game/parents/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/scenes/parents/parents_layouts.h"
#include "platform/engine/ui/text.h"
#include "tests/game/parents/parents_fixture.h"

namespace {

using Question = ParentalGate::Question;

TEST(ParentalGateWords, TheQuestionSpellsEachDigitOut) {
  struct Case {
    Question question;
    const char* words;
  };
  for (const Case& c :
       {Case{{7, 2, 9}, "Tap seven, then two, then nine"}, Case{{0, 1, 8}, "Tap zero, then one, then eight"},
        Case{{3, 6, 5}, "Tap three, then six, then five"}}) {
    EXPECT_EQ(ParentalGate::Words(c.question), c.words);
  }
}

TEST(ParentalGateQuestions, AChainOfThreeDifferentDigitsNeverTheSameTwiceRunning) {
  // The chain starts from 0, 0, 0, which can never be a question itself, as its digits are not all
  // different.
  Question last{};
  int seen[10] = {};
  for (int i = 0; i < 500; ++i) {
    const Question next = ParentalGate::NextQuestion(last, i);
    ASSERT_NE(next, last) << i;
    // The result depends on the arguments alone; the test of a new run relies on this to predict
    // its question.
    EXPECT_EQ(ParentalGate::NextQuestion(last, i), next) << "the same on every run";
    for (int digit : next) {
      ASSERT_GE(digit, 0);
      ASSERT_LE(digit, 9);
      ++seen[digit];
    }
    EXPECT_TRUE(next[0] != next[1] && next[1] != next[2] && next[0] != next[2]) << i;
    last = next;
  }
  // 150 each on average: a short circle of questions would leave some digits far behind.
  EXPECT_GT(*std::min_element(std::begin(seen), std::end(seen)), 100) << "every digit is asked for";
}

// A plain TEST with no scene built, so no gate exists: the action is dropped, not run unasked.
TEST(ParentalGateAlone, WithNoGateInTheRunNothingLeavesTheGame) {
  bool ran = false;
  ParentalGate::Ask([&] { ran = true; });
  EXPECT_FALSE(ran);
}

using ParentalGateTest = ParentsAreaTest;

TEST_F(ParentalGateTest, TheRightAnswerRunsTheActionOnceAndSaysNothing) {
  int runs = 0;
  ParentalGate::Ask([&] { ++runs; });
  Step();
  ParentalGate* gate = ParentalGate::Instance();
  ASSERT_TRUE(Shown("parentalGate"));
  const Question question = gate->CurrentQuestion();
  EXPECT_EQ(Get<engine::Text>("gateQuestion")->text, ParentalGate::Words(question));
  // Adding 100 tells the outcomes apart: 1 means only the first action ran, 100 that the second
  // replaced it, 101 that both ran.
  ParentalGate::Ask([&] { runs += 100; });  // a second tap on the way out: the question stands
  EXPECT_EQ(gate->CurrentQuestion(), question);

  Tap("gateDigit" + std::to_string(question[0]));
  Tap("gateDigit" + std::to_string(question[1]));
  EXPECT_TRUE(Shown("parentalGate")) << "two digits of three";
  Tap("gateDigit" + std::to_string(question[2]));

  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Shown("parentalGate"));
  // The message is evaluated only when the check fails, and then `heard` has an element for
  // front() to return.
  EXPECT_TRUE(heard.empty()) << "the gate is silent: " << heard.front();
}

TEST_F(ParentalGateTest, AWrongAnswerOrTheCloseButtonRunsNothingAndTheNextOpeningAsksAnew) {
  bool ran = false;
  // One round more than there are digits: rounds 0, 1 and 2 spoil the digit at that place, and the
  // last round uses the close button instead.
  for (int wrongAt = 0; wrongAt <= ParentalGate::kDigits; ++wrongAt) {
    ParentalGate::Ask([&] { ran = true; });
    Step();
    const Question asked = ParentalGate::Instance()->CurrentQuestion();
    if (wrongAt == ParentalGate::kDigits) {
      Tap("gateCloseButton");
    } else {
      Question wrong = asked;
      // The remainder keeps the digit on the keypad, so 9 becomes 0, and the result always differs
      // from the right one.
      wrong[wrongAt] = (wrong[wrongAt] + 1) % 10;
      Answer(wrong);
    }
    EXPECT_FALSE(ran) << wrongAt;
    EXPECT_FALSE(Shown("parentalGate")) << wrongAt;
    EXPECT_TRUE(Shown("titleScreen")) << "the child is back where they were";
    // Ask picks the new question at once, so it can be read without a Step. The gate is then
    // closed, or the next round's Ask would be ignored behind this one.
    ParentalGate::Ask([] {});
    EXPECT_NE(ParentalGate::Instance()->CurrentQuestion(), asked) << wrongAt;
    Tap("gateCloseButton");
  }
}

TEST_F(ParentalGateTest, ASceneLoadClosesTheGateWithNothingRun) {
  bool ran = false;
  ParentalGate::Ask([&] { ran = true; });
  engine::World::LoadScene(MainMenuScene::kName);
  Step(2);
  EXPECT_FALSE(Shown("parentalGate"));
  bool second = false;
  ParentalGate::Ask([&] { second = true; });
  EXPECT_TRUE(Shown("parentalGate")) << "a new ask, not one ignored behind the old";
  Answer(ParentalGate::Instance()->CurrentQuestion());
  EXPECT_TRUE(second);
  EXPECT_FALSE(ran);
}

TEST_F(ParentalGateTest, TheNextRunGoesOnToANewQuestion) {
  ParentalGate::Ask([] {});
  const Question asked = ParentalGate::Instance()->CurrentQuestion();
  // A new run: a new gate over the same preference store.
  engine::World::Destroy(Object("ParentsAreaCanvas"));
  // Lets the old canvas go before its successor is built, so that the lookups by name find the new
  // gate.
  Step();
  BuildParentsArea();
  Step();
  ParentalGate::Ask([] {});
  // The count is 1 because one question was asked before, in the earlier run: the chain continues
  // rather than starting over at 0.
  EXPECT_EQ(ParentalGate::Instance()->CurrentQuestion(), ParentalGate::NextQuestion(asked, 1));
}

TEST_F(ParentalGateTest, AGrownUpInTheParentsAreaIsNotAskedAgain) {
  OpenParentsArea();
  bool ran = false;
  ParentalGate::Ask([&] { ran = true; });
  // Checked with no Step in between, as the action runs inside Ask itself.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Shown("parentalGate"));

  Tap("parentsCloseButton");
  ran = false;
  ParentalGate::Ask([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Shown("parentalGate"));
}

}  // namespace
