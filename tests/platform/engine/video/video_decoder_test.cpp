#include "platform/engine/video/video_decoder.h"

#include <gtest/gtest.h>

#include "platform/engine/runtime/engine_context.h"
#include "tests/platform/engine/video/colour_clip.h"

namespace engine {
namespace {

using std::chrono::milliseconds;

class VideoDecoderTest : public testing::TestWithParam<const char*> {
 protected:
  EngineContext engine;
};

TEST_P(VideoDecoderTest, DeliversEveryFrameInOrderThenEnds) {
  auto decoder = VideoDecoder::Open(colour_clip::Path(GetParam()));
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->Info().width, colour_clip::kWidth);
  EXPECT_EQ(decoder->Info().height, colour_clip::kHeight);
  EXPECT_DOUBLE_EQ(decoder->Info().frameRate, colour_clip::kFrameRate);
  EXPECT_NEAR(decoder->Info().duration, 1.0, 1e-3);

  VideoFrame frame;
  for (int i = 0; i < colour_clip::kFrames; ++i) {
    ASSERT_EQ(decoder->Next(frame, milliseconds(2000)), VideoDecoder::NextResult::Frame) << i;
    EXPECT_NEAR(frame.time, i / colour_clip::kFrameRate, 1e-6) << i;
    EXPECT_EQ(colour_clip::FrameIndex(frame.pixels), i);
    decoder->Recycle(std::move(frame));
  }
  EXPECT_EQ(decoder->Next(frame, milliseconds(2000)), VideoDecoder::NextResult::Ended);
  EXPECT_EQ(decoder->Next(frame, milliseconds(0)), VideoDecoder::NextResult::Ended) << "the end is sticky";
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoDecoderTest, testing::Values("colours.mp4", "colours.webm"));

}  // namespace
}  // namespace engine
