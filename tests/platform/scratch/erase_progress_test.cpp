#include "platform/scratch/erase_progress.h"

#include <gtest/gtest.h>

#include "tests/platform/scratch/scratch_card_fixture.h"

namespace scratch {
namespace {

TEST_F(ScratchCardTest, ADragReportsRisingSharesAtMostOnceAFrame) {
  Press({-180, 0});
  for (int i = 1; i <= 10; ++i) MoveTo({-180.0f + 36 * i, 0});
  Release({180, 0});
  ASSERT_GE(reports.size(), 10u);
  EXPECT_LE(reports.size(), 12u) << "one press, ten moves, one release";
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i], reports[i - 1]) << "report " << i;
  EXPECT_EQ(reports.back(), card->Progress());
  EXPECT_EQ(progress->Progress(), card->Progress());
  Step(3);
  EXPECT_LE(reports.size(), 12u) << "nothing changed, nothing reported";
}

TEST_F(ScratchCardTest, AnInstantFillIsReportedAsOneOnTheNextFrame) {
  card->FillInstantly();
  EXPECT_TRUE(reports.empty());
  Step();
  EXPECT_EQ(reports, std::vector<float>{1});
  Step(2);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScratchCardTest, HidingTheStepAsItEndsStopsFurtherReports) {
  // As a colouring step does, with its reporter outside the step: on a report, fill the
  // card and hide the step. The fill must not come back as a second report.
  auto* reporter = engine::World::CreateObject("Reporter")->AddComponent<EraseProgress>();
  reporter->card = card;
  std::vector<float> stepReports;
  engine::Subscription listener = reporter->OnProgress.Subscribe([&](float share) {
    stepReports.push_back(share);
    card->FillInstantly();
    step->SetActive(false);
  });
  Drag({-150, 0}, {-140, 0}, 1);
  Step(3);
  ASSERT_EQ(stepReports.size(), 1u);
  EXPECT_LT(stepReports[0], 1);
  EXPECT_EQ(reporter->Progress(), 1);
}

}  // namespace
}  // namespace scratch
