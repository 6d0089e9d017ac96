#include "platform/scratch/scratch_card_manager.h"

#include <gtest/gtest.h>

#include "tests/platform/scratch/scratch_card_fixture.h"

namespace scratch {
namespace {

using engine::Vec2;

// The height of the band a stroke along the middle rubs, in canvas units.
TEST_F(ScratchCardTest, TheBrushIsAsWideAsItsSettingWhateverTheScales) {
  struct Case {
    ScratchCardManager::BrushUnit unit;
    float size;
    float stepScale;
    float expectedBand;  // canvas units
  };
  const Case cases[] = {
      {ScratchCardManager::BrushUnit::CanvasUnits, 90, 1, 90},
      {ScratchCardManager::BrushUnit::CanvasUnits, 90, 2, 90},
      {ScratchCardManager::BrushUnit::CardWidth, 0.1f, 1, 40},
      {ScratchCardManager::BrushUnit::CardWidth, 0.1f, 2, 80},
  };
  for (const Case& c : cases) {
    step->SetLocalScale({c.stepScale, c.stepScale, 1});
    manager->brushUnit = c.unit;
    manager->brushSize = c.size;
    manager->SetScratchSurfaceSprite(cover.get());
    Drag({-150, 0}, {150, 0}, 4);
    int rubbedRows = 0;
    for (int y = 0; y < kCoverHeight; ++y) {
      if (card->Mask()->Rgba()[(static_cast<size_t>(y) * kCoverWidth + kCoverWidth / 2) * 4 + 3] < 255)
        ++rubbedRows;
    }
    // Two card units to a cover pixel, and the step's scale from card units to canvas units.
    float band = rubbedRows * 2 * c.stepScale;
    EXPECT_NEAR(band, c.expectedBand, 4 * c.stepScale) << "brush " << c.size << ", scale " << c.stepScale;
  }
}

TEST_F(ScratchCardTest, ACardSetUpBeforeItWasEverShownRubsOnceShown) {
  engine::SceneObject* hiddenStep = engine::World::CreateUIObject("Hidden step", canvas);
  hiddenStep->SetActive(false);
  cardObject->SetActive(false);
  cardObject = MakeCard(hiddenStep);
  card = cardObject->GetComponent<ScratchCard>();
  manager->SetCard(card);
  ASSERT_NE(card->Mask(), nullptr);
  hiddenStep->SetActive(true);
  Step();
  Drag({-150, 0}, {150, 0}, 4);
  EXPECT_GT(card->Progress(), 0);
}

}  // namespace
}  // namespace scratch
