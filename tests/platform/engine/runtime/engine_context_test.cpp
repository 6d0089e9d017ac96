/*
 * Checks what an engine context guarantees at its two ends: the scene is destroyed while the other
 * services still answer, a new context begins with nothing from the last, and using a service
 * without a context stops the program. Tests open a block, build a context in it, and look at the
 * results after the block has closed. Whatever they look at is therefore declared outside the
 * block, so that it outlives the context.
 */
#include "platform/engine/runtime/engine_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/storage/prefs.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

// What a component could still do as its object went with the context.
struct LastWords {
  bool rendererOpen = false;
  bool spriteThere = false;
  bool tweenKilled = false;
  int storedValue = 0;
};

// Tries the services from inside its own destruction and writes the answers to a struct owned by
// the test, since the component itself is gone by the time they are checked.
struct Farewell : Component {
  LastWords* words = nullptr;
  tween::Tween pulse;

  void OnDestroy() override {
    words->rendererOpen = Renderer::IsOpen();
    words->spriteThere = Resources::Load<Sprite>("Sprites/dot") != nullptr;
    // The callback is attached just before the kill, so the flag is set only if the tween can
    // still be killed and reports it.
    pulse.OnKill([this] { words->tweenKilled = true; }).Kill();
    Prefs::SetInt("farewell", 7);
    words->storedValue = Prefs::GetInt("farewell");
    Log::Warning("farewell");
  }
};

void WriteDot(const TempFolder& folder) {
  // 4 by 4 pixels of four bytes, 64 bytes in all.
  const std::vector<uint8_t> white(4 * 4 * 4, 255);
  const std::vector<uint8_t> png = Texture::FromPixels(4, 4, white.data())->EncodePng();
  folder.Write("Sprites/dot.png", std::string(png.begin(), png.end()));
}

// Under the asan preset this also shows the renderer's copies of cached pictures and the
// sound channels going back before their devices close.
TEST(EngineContextTest, TheSceneGoesFirstWhileEverythingItUsesStillWorks) {
  TempFolder folder;
  WriteDot(folder);
  LastWords words;
  std::vector<std::string> logged;
  {
    EngineContext engine;
    Resources::SetContentRoot(folder.path);
    ASSERT_TRUE(Renderer::Init(true, 32, 32, ""));
    // Asks for the renderer's copy now, so that there is one to give back when the context closes.
    ASSERT_NE(Resources::Load<Sprite>("Sprites/dot")->GetTexture()->RendererTexture(), nullptr);
    Log::AddSink([&logged](LogLevel, std::string_view text) { logged.emplace_back(text); });
    SceneObject* object = World::CreateObject("Leaving");
    object->AddComponent<AudioSource>();
    auto* farewell = object->AddComponent<Farewell>();
    // Must be set before the block ends, because OnDestroy writes through it without a check.
    farewell->words = &words;
    float scale = 1;
    farewell->pulse = tween::TweenManager::Instance().To([&scale] { return scale; },
                                                         [&scale](float s) { scale = s; }, 2.0f, 1.0);
  }
  EXPECT_TRUE(words.rendererOpen);
  EXPECT_TRUE(words.spriteThere);
  EXPECT_TRUE(words.tweenKilled);
  EXPECT_EQ(words.storedValue, 7);
  // An exact match: the sink must still hear the component's warning, and teardown must add no
  // line of its own.
  EXPECT_EQ(logged, std::vector<std::string>{"farewell"});
}

TEST(EngineContextTest, EachContextStartsAfresh) {
  Ref<SceneObject> leftBehind;
  {
    EngineContext engine;
    leftBehind = World::CreateObject("Left behind");
    World::RegisterScene("Menu", [] {});
    Prefs::SetInt("Animals", 1);
    // Moves the frame count off zero, so that the check for zero below proves a reset.
    World::Frame(0.5);
  }
  // Built after the first context's block has closed, as two may not exist together.
  EngineContext engine;
  // The Ref outlived its object and must now test false rather than point at it.
  EXPECT_FALSE(leftBehind);
  EXPECT_TRUE(World::Roots().empty());
  EXPECT_FALSE(World::HasScene("Menu"));
  EXPECT_FALSE(Prefs::HasKey("Animals"));
  EXPECT_EQ(Time::FrameCount(), 0);
}

TEST(EngineContextTest, LogSinksGoWithTheirContextAndTheLogWorksWithoutOne) {
  std::vector<std::string> heard;
  {
    EngineContext engine;
    Log::AddSink([&heard](LogLevel, std::string_view text) { heard.emplace_back(text); });
    Log::Warning("inside");
  }
  Log::Warning("after");  // standard error only
  EXPECT_EQ(heard, std::vector<std::string>{"inside"});
}

TEST(EngineContextDeathTest, AFacadeUsedWithNoContextStopsTheProgramNamingTheRule) {
  // The calls are stored as functions so that each can run in its own death test; the first one
  // would otherwise end the program before the rest were tried.
  const std::function<void()> uses[] = {
      [] { World::CreateObject("Orphan"); },   [] { Time::DeltaTime(); },  [] { Prefs::GetInt("Animals"); },
      [] { Resources::ContentRoot(); },        [] { Renderer::IsOpen(); }, [] { AudioSystem::Device(); },
      [] { tween::TweenManager::Instance(); },
  };
  for (const auto& use : uses) EXPECT_DEATH(use(), "no engine context|needs an installed manager");
}

TEST(EngineContextDeathTest, OnlyOneContextAtATime) {
  // The statement runs in a child process, so neither context is left in this one.
  EXPECT_DEATH(
      {
        EngineContext first;
        EngineContext second;
      },
      "one at a time");
}

}  // namespace
}  // namespace engine
