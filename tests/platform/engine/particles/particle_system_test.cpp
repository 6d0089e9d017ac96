/*
 * Simulates particle systems over stepped frames and checks emission, lifetime, gravity,
 * collision, pooling and repeatability, then renders one particle and reads its pixels back. Tests
 * set up a system that emits nothing by default, change its settings, call Play() and step time
 * before they look at the particles. Bursts at time 0 come out inside Play() itself, while the
 * rest needs frames to pass. The drawing tests reuse that fixture and add a renderer, a camera and
 * a sprite.
 */
#include "platform/engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/runtime/main_loop.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public WorldTest {
 protected:
  // Still particles that live long, so counts show emission alone.
  ParticleSystem* MakeSystem(SceneObject* parent = nullptr) {
    // The system comes back idle and without a steady rate, so a test adds the bursts or rate it
    // needs before it calls Play().
    SceneObject* object = World::CreateObject("Effect", parent);
    auto* system = object->AddComponent<ParticleSystem>();
    system->settings.speed = {0, 0};
    system->settings.lifetime = {10, 10};
    system->settings.rate = 0;
    return system;
  }
};

TEST_F(ParticleSystemTest, ABurstComesOutAtPlayAndLifetimeEndsIt) {
  ParticleSystem* system = MakeSystem();
  system->settings.bursts = {{0, 12}};
  system->settings.lifetime = {0.5f, 0.5f};
  system->settings.duration = 0.2f;
  Step();
  EXPECT_FALSE(system->IsPlaying()) << "nothing plays until asked";

  Time::SetTimeScale(0.5f);  // lives are counted in game time
  system->Play();
  EXPECT_EQ(system->ParticleCount(), 12);
  // Real seconds at half speed: 0.8 is 0.4 of game time, past the 0.2 cycle but short of the 0.5
  // lifetime. Another 0.4 makes 0.6, and the particles are gone.
  StepSeconds(0.8);
  EXPECT_EQ(system->ParticleCount(), 12);
  EXPECT_FALSE(system->IsEmitting()) << "the cycle is over";
  EXPECT_TRUE(system->IsPlaying()) << "while particles live";
  StepSeconds(0.4);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsPlaying());

  system->Play();
  EXPECT_EQ(system->ParticleCount(), 12) << "playing again starts the cycle over";
}

TEST_F(ParticleSystemTest, EmitsTheExpectedCountOverSimulatedTime) {
  struct Case {
    const char* what;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    double seconds;
    int expected;
  };
  // The longest run is 2 seconds and particles live 10, so none dies and the count equals all that
  // came out. In the repeating case, cycles begin at 0, 0.5 and 1.0 (3 each) and the second burst
  // falls at 0.25 and 0.75 (1 each), making 11 by 1.1 seconds.
  const Case cases[] = {
      {"10 per second for a second", 10, {}, 5, false, 1.0, 10},
      {"30 per second for half a second", 30, {}, 5, false, 0.5, 15},
      {"emission ends with a cycle that does not loop", 10, {}, 0.5f, false, 2.0, 5},
      {"a looping cycle keeps emitting", 10, {}, 0.5f, true, 2.0, 20},
      {"bursts repeat each cycle (3 + 1, 3 + 1, 3)", 0, {{0, 3}, {0.25f, 1}}, 0.5f, true, 1.1, 11},
      {"a burst after the cycle's end never comes", 0, {{0.6f, 5}}, 0.5f, false, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from a fresh engine, so nothing carries over. The system has to be made
    // after this, not before.
    RestartEngine();
    ParticleSystem* system = MakeSystem();
    system->settings.rate = c.rate;
    system->settings.bursts = c.bursts;
    system->settings.duration = c.duration;
    system->settings.looping = c.looping;
    system->Play();
    StepSeconds(c.seconds);
    EXPECT_EQ(system->ParticleCount(), c.expected);
  }
}

TEST_F(ParticleSystemTest, GravityPullsDownUntilTheCollisionPlaneStopsThem) {
  SceneObject* ground = World::CreateObject("Ground");
  ground->SetPosition({0, -1, 0});
  ParticleSystem* system = MakeSystem();
  system->settings.bursts = {{0, 5}};
  system->settings.gravity = 10;
  system->settings.shapeRadius = 0.3f;
  system->settings.lifetime = {2, 2};
  system->AddCollisionPlane(ground);
  system->Play();

  // In 0.25 seconds the fall is about 10 * 0.25^2 / 2 = 0.31. Particles start at most 0.3 from the
  // centre, so the highest ends near 0, under the bound of 0.1, and the lowest near -0.6, still
  // above the plane at -1.
  StepSeconds(0.25);
  for (const auto& p : system->Particles()) {
    EXPECT_LT(p.velocity.y, 0);
    EXPECT_LT(p.position.y, 0.3f - 0.2f) << "fallen about g t^2 / 2";
    EXPECT_GT(p.position.y, -1);
  }
  // After 1.25 seconds a free fall would be about 7.8 units, so all five must have met the plane.
  // The last second then takes them past their lifetime of 2.
  StepSeconds(1.0);
  ASSERT_EQ(system->ParticleCount(), 5) << "landed particles stay until their lifetime ends";
  for (const auto& p : system->Particles()) {
    EXPECT_FLOAT_EQ(p.position.y, -1);
    EXPECT_EQ(p.velocity, (Vec2{0, 0}));
  }
  StepSeconds(1.0);
  EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsTheLivingParticlesFinishAndClearRemovesThem) {
  ParticleSystem* system = MakeSystem();
  system->settings.rate = 60;
  system->settings.lifetime = {1, 1};
  system->settings.looping = true;
  system->Play();
  StepSeconds(0.5);
  int alive = system->ParticleCount();
  // About 30 are expected from 60 per second over half a second. The loose bound just makes sure
  // that the comparison after Stop() is not between two empty systems.
  ASSERT_GT(alive, 20);

  system->Stop();
  // The oldest particle has used about half of its 1 second, so within five frames none may
  // vanish.
  Step(5);
  EXPECT_EQ(system->ParticleCount(), alive) << "no more come out, none is cut short";
  EXPECT_TRUE(system->IsPlaying());
  StepSeconds(1.0);
  EXPECT_FALSE(system->IsPlaying());

  system->Play();
  StepSeconds(0.5);
  // With true, the living particles are removed at once instead of being left to finish.
  system->Stop(true);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, ThePoolHoldsAtMostMaxParticlesAndStaysPut) {
  ParticleSystem* system = MakeSystem();
  system->settings.maxParticles = 5;
  system->settings.bursts = {{0, 20}};
  system->settings.rate = 100;
  system->settings.looping = true;
  system->Play();
  // Taken after Play(), with the pool already in use. The burst asks for 20 and the rate for 100 a
  // second against a limit of 5, so a pool that grew would move and change this address.
  const ParticleSystem::Particle* storage = system->Particles().data();
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    ASSERT_EQ(system->ParticleCount(), 5);
  }
  EXPECT_EQ(system->Particles().data(), storage) << "the pool was allocated again";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto run = [this] {
    RestartEngine();
    // Seeded after the restart and before the system exists, so both runs draw the same numbers
    // from the same point on.
    Random::Seed(42);
    ParticleSystem* system = MakeSystem();
    system->settings.bursts = {{0, 8}};
    system->settings.speed = {1, 3};
    system->settings.spread = 360;
    system->settings.shapeRadius = 0.5f;
    system->settings.gravity = 2;
    system->Play();
    StepSeconds(0.5);
    std::vector<Vec2> positions;
    for (const auto& p : system->Particles()) positions.push_back(p.position);
    return positions;
  };
  std::vector<Vec2> first = run();
  // Two empty results would also be equal, so the size is checked first. The positions themselves
  // are compared exactly, without a tolerance.
  EXPECT_EQ(first.size(), 8u);
  EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, ParticlesStayWhereTheyCameOutWhenTheObjectMoves) {
  ParticleSystem* system = MakeSystem();
  system->settings.bursts = {{0, 1}};
  system->Owner()->SetPosition({1, 2, 0});
  system->Play();
  // The particle has already come out at (1, 2), so moving the object must not drag it along:
  // positions are kept in world units, not relative to the owner.
  system->Owner()->SetPosition({-3, 0, 0});
  Step(3);
  ASSERT_EQ(system->ParticleCount(), 1);
  EXPECT_EQ(system->Particles()[0].position, (Vec2{1, 2}));
}

// Draws one still, red, 1-unit particle at (2, 1) and reads the frame back.
class ParticleDrawTest : public ParticleSystemTest, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;  // 9 pixels per world unit

  void SetUp() override {
    ParticleSystemTest::SetUp();
    ASSERT_TRUE(Renderer::Init(true, kWidth, kHeight, ""));
    MainLoop::InstallSystems();
    // At 9 pixels per unit the 90 rows show 10 world units. The black background makes a pixel
    // without a particle easy to tell from a red one.
    World::CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    // White, so that the particle's own colour decides what is seen. The system is handed a bare
    // pointer, so the fixture keeps the sprite alive.
    sprite = Sprite::Create(Texture::FromPixels(4, 4, white.data()));
  }

  // Pixel of a world point on the 160 x 90 frame.
  static std::vector<int> PixelAt(const Texture& frame, Vec2 world) {
    // World y points up and rows count down, hence the minus. The point (2, 1) becomes x = 80 + 18
    // = 98 and y = 45 - 9 = 36.
    int x = static_cast<int>(kWidth / 2 + world.x * 9), y = static_cast<int>(kHeight / 2 - world.y * 9);
    const uint8_t* p = frame.Pixels() + (static_cast<size_t>(y) * frame.Width() + x) * 4;
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<Sprite> sprite;
  TempFolder folder;
};

TEST_P(ParticleDrawTest, APlayingSystemDrawsItsParticlesWhereTheyAre) {
  bool underCanvas = GetParam();
  SceneObject* object = nullptr;
  if (underCanvas) {
    SceneObject* canvas = World::CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    object = World::CreateUIObject("Effect", canvas);
  } else {
    object = World::CreateObject("Effect");
  }
  // Sets the world position, so the same pixels are expected with and without a canvas above.
  object->SetPosition({2, 1, 0});
  auto* system = object->AddComponent<ParticleSystem>();
  system->settings.sprite = sprite.get();
  system->settings.speed = {0, 0};
  system->settings.size = {1, 1};
  system->settings.lifetime = {5, 5};
  system->settings.rate = 0;
  system->settings.bursts = {{0, 1}};
  // Start and end colour are the same, so the age of the particle cannot change the pixel.
  system->settings.colorStart = system->settings.colorEnd = {1, 0, 0, 1};
  system->Play();
  Step();

  const auto file = folder.path / "frame.png";
  ASSERT_TRUE(Renderer::SaveLastFrame(file));
  auto frame = Texture::FromFile(file);
  ASSERT_NE(frame, nullptr);
  const std::vector<int> red{255, 0, 0}, black{0, 0, 0};
  EXPECT_EQ(PixelAt(*frame, {2, 1}), red);
  // The particle reaches 0.5 units from its centre each way. An offset of 0.35 is still inside,
  // while 0.8 in the next check is outside.
  EXPECT_EQ(PixelAt(*frame, {2.35f, 1.35f}), red) << "a whole world unit wide, whatever the parent's scale";
  EXPECT_EQ(PixelAt(*frame, {2.8f, 1}), black);
  EXPECT_EQ(PixelAt(*frame, {-2, -1}), black);
}

INSTANTIATE_TEST_SUITE_P(WorldAndCanvas, ParticleDrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& test) {
                           return test.param ? "UnderACanvas" : "InTheWorld";
                         });

}  // namespace
}  // namespace engine
