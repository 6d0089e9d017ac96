/*
 * Starts up to two animations of one sheet and keeps their handles so that a key press can stop
 * them. A target that is not set is skipped.
 */
#include "game/animation/test_animation_sheet.h"

#include <string>

#include "game/animation/animation_sheet_manager.h"
#include "game/animation/sprite_sheet_so.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"

namespace AnimationSheet {

void TestAnimationSheet::OnStart() {
  if (textureSheet == nullptr) {
    engine::Log::Warning("TestAnimationSheet: no sheet to play");
    return;
  }
  if (image) {
    // Ten turns are five trips there and back, at 0.04 s a frame.
    imageCorou = AnimationSheetManager::PlayAnimationFPS(
        image.Get(), textureSheet->listSprites, 25, this,
        [](int frame) { engine::Log::Debug("frame: " + std::to_string(frame)); },
        [] { engine::Log::Debug("On done"); }, false, 10, LoopType::Yoyo);
  }
  if (spriteRend) {
    spriteRendCorou =
        AnimationSheetManager::PlayAnimationFPS(spriteRend.Get(), textureSheet->listSprites, 25, this);
  }
}

void TestAnimationSheet::OnUpdate() {
  if (!engine::Input::KeyDown("space")) return;
  // Both handles are passed on without a check, because StopAnimation ignores one that was never
  // filled.
  AnimationSheetManager::StopAnimation(this, imageCorou);
  AnimationSheetManager::StopAnimation(this, spriteRendCorou);
}

}  // namespace AnimationSheet
