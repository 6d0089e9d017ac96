/*
 * Checks that a picture's pixels are read only when the frame being drawn can show it. The fixture
 * writes one small PNG, then for each case builds a fresh headless scene around it, lets the case
 * rearrange that scene, steps, draws and hands back the sprite. The test asks that sprite whether
 * it still needs reading, so the sprite's own state tells whether drawing called for the pixels.
 */
#include "platform/engine/render/draw_context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

class HiddenPicturesTest : public WorldTest {
 protected:
  void SetUp() override {
    std::vector<uint8_t> pixels(16 * 16 * 4, 200);
    std::vector<uint8_t> png = Texture::FromPixels(16, 16, pixels.data())->EncodePng();
    std::ofstream(folder.path / "picture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  // A 100-unit picture in the middle of a 320 x 180 frame, placed by `place`, drawn once.
  Sprite* DrawnPicture(const std::function<void(SceneObject* canvas, SceneObject* picture)>& place) {
    // The first case reads picture.png and the next ones expect it unread, so each case starts the
    // engine again; content root, renderer and systems are then set up anew.
    RestartEngine();
    Resources::SetContentRoot(folder.path);
    EXPECT_TRUE(Renderer::Init(true, 320, 180, ""));
    MainLoop::InstallSystems();
    World::CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* canvas = World::CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* picture = World::CreateUIObject("picture", canvas);
    picture->Rect().sizeDelta = {100, 100};
    Sprite* sprite = Resources::Load<Sprite>("picture.png");
    picture->AddComponent<Image>()->sprite = sprite;
    // The arrangement is made before the step and the draw, so no frame has shown the picture in
    // its default place.
    place(canvas, picture);
    Step();
    Renderer::RenderFrame();
    return sprite;
  }

  TempFolder folder;
};

// A picture that cannot show is neither read nor given to the renderer: a strip of stickers
// scrolled past, or the screens under one that covers them, would otherwise hold every picture.
TEST_F(HiddenPicturesTest, OnlyPicturesThatCanShowAreRead) {
  struct Case {
    const char* name;
    std::function<void(SceneObject*, SceneObject*)> place;
    bool read;
  };
  const auto cover = [](SceneObject* canvas, Color color) {
    // Created after the picture under the same canvas, the cover is drawn over it; anchors at 0
    // and 1 stretch it with the canvas.
    SceneObject* over = World::CreateUIObject("cover", canvas);
    over->Rect().anchorMin = {0, 0};
    over->Rect().anchorMax = {1, 1};
    over->AddComponent<Image>()->color = color;
  };
  const Case cases[] = {
      {"in view", [](SceneObject*, SceneObject*) {}, true},
      {"off the screen",
       [](SceneObject*, SceneObject* p) {
         p->Rect().anchoredPosition = {3000, 0};
       },
       false},
      {"masked away",
       [](SceneObject* canvas, SceneObject* p) {
         // The window spans x -650 to -550, and the picture, moved 600 right of its new parent, is
         // back at the middle of the frame: in view but for the mask.
         SceneObject* window = World::CreateUIObject("window", canvas);
         window->Rect().sizeDelta = {100, 100};
         window->Rect().anchoredPosition = {-600, 0};
         window->AddComponent<Mask>();
         p->SetParent(window, false);
         p->Rect().anchoredPosition = {600, 0};
       },
       false},
      {"faded out", [](SceneObject*, SceneObject* p) { p->AddComponent<CanvasGroup>()->alpha = 0; }, false},
      {"under an opaque cover",
       [&](SceneObject* canvas, SceneObject*) {
         cover(canvas, {0, 0, 1, 1});
       },
       false},
      {"under a clear cover",
       [&](SceneObject* canvas, SceneObject*) {
         cover(canvas, {0, 0, 1, 0.5f});
       },
       true},
  };
  for (const Case& c : cases) {
    Sprite* sprite = DrawnPicture(c.place);
    ASSERT_NE(sprite, nullptr) << c.name;
    // Loading learns only the size, so a sprite that drawing passed over still needs reading.
    EXPECT_EQ(!sprite->NeedsReading(), c.read) << c.name;
  }
}

}  // namespace
}  // namespace engine
