/*
 * Parses fixture drawings and short broken texts, and checks that groups can be shown and hidden,
 * that pivots and the view box are read, and that malformed markup is refused with a fitting
 * reason.
 */
#include "tools/content_build/svg_document.h"

#include <gtest/gtest.h>

#include "tests/tools/content_build/fixture.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

TEST(SvgDocumentTest, SwapsTheFaceGroups) {
  std::optional<SvgDocument> drawing = SvgDocument::Parse(testing::ReadFixture("circle.svg"), nullptr);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->HiddenIds(), std::vector<std::string>{"face-happy"});
  drawing->SetVisible("face", false);
  drawing->SetVisible("face-happy", true);
  Image happy = SvgRenderer::Render(drawing->Render(), "circle.svg", 1024, 1024).value();
  EXPECT_EQ(happy.Pixel(512, 470), 0xff00ff00u);
  // This point lies 288 below the centre, still inside the radius of 320, so it compares the
  // circle itself and not the empty background.
  EXPECT_EQ(happy.Pixel(512, 800), testing::RenderFixture("circle.svg").Pixel(512, 800))
      << "the rest is unchanged";
}

TEST(SvgDocumentTest, ReadsPivotsAndViewBoxAndRejectsBadNesting) {
  std::optional<SvgDocument> rig = SvgDocument::Parse(testing::ReadFixture("rig.svg"), nullptr);
  ASSERT_TRUE(rig);
  EXPECT_EQ(rig->Pivot("arm"), (engine::Vec2{356, 300}));
  EXPECT_FALSE(rig->Pivot("nothing"));
  EXPECT_EQ(rig->ViewBox(), (engine::Rect{0, 0, 512, 512}));
  EXPECT_FALSE(rig->Has("g")) << "a <g> inside a comment is no element";

  struct Case {
    const char* text;
    const char* reason;
  };
  // The texts show a group left open when its parent closes, elements still open at the end, a
  // root other than svg, and an attribute without its closing quote.
  for (Case c : {Case{"<svg><g></svg>", "does not close"}, Case{"<svg><g>", "never closed"},
                 Case{"<rect/>", "no <svg> root"}, Case{"<svg><rect x=\"1/></svg>", "unterminated"}}) {
    std::string error;
    EXPECT_FALSE(SvgDocument::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
}

}  // namespace
}  // namespace content_build
