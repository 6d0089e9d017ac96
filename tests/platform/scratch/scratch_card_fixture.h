#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/scratch/erase_progress.h"
#include "platform/scratch/scratch_card.h"
#include "platform/scratch/scratch_card_manager.h"
#include "tests/support/world_fixture.h"

namespace scratch {

/// A card of 400 x 200 canvas units in the middle of the screen, under a step object as
/// the game lays it out, covered by a 200 x 100 grey picture (two canvas units to a
/// cover pixel), with a reporter that keeps every progress report.
class ScratchCardTest : public engine::WorldTest {
 protected:
  static constexpr engine::Vec2 kCardSize{400, 200};
  static constexpr int kCoverWidth = 200, kCoverHeight = 100;

  void SetUp() override {
    WorldTest::SetUp();
    reports.clear();
    cover = FlatSprite(kCoverWidth, kCoverHeight, {128, 128, 128, 255});
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0,
                                                                                                   1};
    canvas = engine::World::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    step = engine::World::CreateUIObject("Step", canvas);
    cardObject = MakeCard(step);
    card = cardObject->GetComponent<ScratchCard>();
    progress = cardObject->GetComponent<EraseProgress>();
    progress->Listen(progress->OnProgress, [this](float share) { reports.push_back(share); });
    manager = engine::World::CreateObject("Set-up")->AddComponent<ScratchCardManager>();
    manager->SetCard(card);
    manager->SetScratchSurfaceSprite(cover.get());
  }

  static std::unique_ptr<engine::Sprite> FlatSprite(int width, int height, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
    return engine::Sprite::Create(engine::Texture::FromPixels(width, height, pixels.data()));
  }

  static engine::SceneObject* MakeCard(engine::SceneObject* parent) {
    engine::SceneObject* object = engine::World::CreateUIObject("Card", parent);
    object->Rect().sizeDelta = kCardSize;
    object->AddComponent<engine::Image>();
    object->AddComponent<ScratchCard>();
    object->AddComponent<EraseProgress>();
    return object;
  }

  // Where a point of the card (its local units, origin at its centre) is on the screen.
  engine::Vec2 ScreenPoint(engine::Vec2 local) const {
    engine::Vec2 world = cardObject->WorldMatrix().Apply(local);
    return engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
  }
  void Press(engine::Vec2 local) {
    engine::Input::FeedPointerDown(ScreenPoint(local));
    Step();
  }
  void MoveTo(engine::Vec2 local) {
    engine::Input::FeedPointerMove(ScreenPoint(local));
    Step();
  }
  void Release(engine::Vec2 local) {
    engine::Input::FeedPointerUp(ScreenPoint(local));
    Step();
  }
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
    Release(to);
  }

  // Cover alpha left at a point of the card, read from the mask (two canvas units a pixel).
  int CoverAlphaAt(engine::Vec2 local) const {
    const ScratchMask* mask = card->Mask();
    int x = static_cast<int>((local.x + kCardSize.x / 2) / 2),
        y = static_cast<int>((kCardSize.y / 2 - local.y) / 2);
    return mask->Rgba()[(static_cast<size_t>(y) * mask->Width() + x) * 4 + 3];
  }

  std::unique_ptr<engine::Sprite> cover;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* step = nullptr;
  engine::SceneObject* cardObject = nullptr;
  ScratchCard* card = nullptr;
  EraseProgress* progress = nullptr;
  ScratchCardManager* manager = nullptr;
  std::vector<float> reports;
};

}  // namespace scratch
