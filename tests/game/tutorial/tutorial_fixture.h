#pragma once

#include <gtest/gtest.h>

#include "game/common/packaged_templates.h"
#include "game/scenes/tutorial/tutorial_canvas_layout.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/world_fixture.h"

namespace JVT::Tutorial {

/// The tutorial manager made from its real screen template and the built content (the hand,
/// the arrow, the shipped "Tutorial setting"), under a camera, on the simulated clock.
class TutorialTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    tween::TweenManager::Instance().KillAll();
    engine::MainLoop::InstallSystems();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    engine::Screen::SetSize(1920, 1080);
    Common::PackagedTemplates::Clear();
    TutorialCanvasLayout::Register();
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    manager = TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
    Step();
  }
  void TearDown() override {
    tween::TweenManager::Instance().KillAll();
    engine::Time::SetTimeScale(1);
    Common::PackagedTemplates::Clear();
    WorldTest::TearDown();
  }

  /// A press and its release, a frame each, where nothing else listens.
  static void Touch() {
    engine::Input::FeedPointerDown({5, 5});
    Step();
    engine::Input::FeedPointerUp({5, 5});
    Step();
  }
  /// Steps frame by frame until the hand shows, at most `seconds`: true when it did.
  bool StepUntilHandShows(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !HandShown(); ++i) Step();
    return HandShown();
  }
  engine::SceneObject* Hand() const { return manager->pointerTrans.Get(); }
  engine::SceneObject* Arrow() const { return manager->spinArrowTrans.Get(); }
  bool HandShown() const { return Hand()->ActiveSelf(); }

  TutorialManager* manager = nullptr;
};

}  // namespace JVT::Tutorial
