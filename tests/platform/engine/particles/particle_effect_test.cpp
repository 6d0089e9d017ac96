/*
 * Loads particle effects from JSON files in a temporary content root and checks the settings read,
 * the objects built from them and the errors for malformed input. The fixture first writes a real
 * sprite image there, which the sparkle description refers to by path. A loaded effect hands its
 * settings to a template, and instantiating that gives a particle system that waits for Play().
 */
#include "platform/engine/particles/particle_effect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources/resources.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The ranges have different ends, so a bound that is swapped or read twice shows up. The burst at
// time 0 is also what the template test counts.
constexpr const char* kSparkle = R"({"sprite": "Sprites/UI/sparkle.png", "duration": 0.6, "looping": true,
  "lifetime": [0.35, 0.6], "speed": [1.2, 2.4], "size": [0.12, 0.24], "sizeEnd": 0.2, "direction": 45,
  "spread": 360, "gravity": 2.5, "rate": 7, "bursts": [{"time": 0, "count": 14}, {"time": 0.3, "count": 2}],
  "colorStart": [1, 0.95, 0.55, 1], "colorEnd": [1, 0.7, 0.3, 0], "rotationSpeed": [-180, 90],
  "shapeRadius": 0.1, "maxParticles": 20})";

class ParticleEffectTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Four pixels of four bytes, all 255: an opaque white square.
    const std::vector<uint8_t> white(2 * 2 * 4, 255);
    const std::vector<uint8_t> png = Texture::FromPixels(2, 2, white.data())->EncodePng();
    folder.Write("Sprites/UI/sparkle.png", std::string(png.begin(), png.end()));
    Resources::SetContentRoot(folder.path);
  }

  TempFolder folder;
};

TEST_F(ParticleEffectTest, ReadsEverySetting) {
  folder.Write("Templates/AnimalsPointSparkle.particle.json", kSparkle);
  ParticleEffect* effect = Resources::Load<ParticleEffect>("Templates/AnimalsPointSparkle.particle.json");
  ASSERT_NE(effect, nullptr);
  // The name is the file name without its folder and without the whole ".particle.json" ending.
  EXPECT_EQ(effect->name, "AnimalsPointSparkle");
  const ParticleSettings& s = effect->settings;
  // Loading the same path again must give the same sprite object. The null check after it matters,
  // since two failed loads would also compare equal.
  EXPECT_EQ(s.sprite, Resources::Load<Sprite>("Sprites/UI/sparkle.png"));
  EXPECT_NE(s.sprite, nullptr);
  EXPECT_FLOAT_EQ(s.duration, 0.6f);
  EXPECT_TRUE(s.looping);
  EXPECT_FLOAT_EQ(s.lifetime.min, 0.35f);
  EXPECT_FLOAT_EQ(s.lifetime.max, 0.6f);
  EXPECT_FLOAT_EQ(s.speed.max, 2.4f);
  EXPECT_FLOAT_EQ(s.size.min, 0.12f);
  EXPECT_FLOAT_EQ(s.sizeEnd, 0.2f);
  EXPECT_FLOAT_EQ(s.direction, 45);
  EXPECT_FLOAT_EQ(s.spread, 360);
  EXPECT_FLOAT_EQ(s.gravity, 2.5f);
  EXPECT_FLOAT_EQ(s.rate, 7);
  ASSERT_EQ(s.bursts.size(), 2u);
  EXPECT_FLOAT_EQ(s.bursts[1].time, 0.3f);
  EXPECT_EQ(s.bursts[1].count, 2);
  EXPECT_EQ(s.colorStart, (Color{1, 0.95f, 0.55f, 1}));
  EXPECT_EQ(s.colorEnd, (Color{1, 0.7f, 0.3f, 0}));
  EXPECT_FLOAT_EQ(s.rotationSpeed.min, -180);
  EXPECT_FLOAT_EQ(s.rotationSpeed.max, 90);
  EXPECT_FLOAT_EQ(s.shapeRadius, 0.1f);
  EXPECT_EQ(s.maxParticles, 20);
}

TEST_F(ParticleEffectTest, ItsTemplateBuildsAStoppedSystemUnderTheParent) {
  folder.Write("Templates/Stars.particle.json", kSparkle);
  // Loaded without the ending here and with it in the test above; both forms must find the file.
  ParticleEffect* effect = Resources::Load<ParticleEffect>("Templates/Stars");
  ASSERT_NE(effect, nullptr);
  SceneObject* point = World::CreateUIObject("Point");
  SceneObject* made = World::Instantiate(effect->AsTemplate(), point);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), point);
  EXPECT_EQ(made->name, "Stars");
  auto* system = made->GetComponent<ParticleSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->settings.maxParticles, 20);
  EXPECT_EQ(system->settings.sprite, effect->settings.sprite);
  // Lets a frame pass, so that a system starting by itself would be caught.
  Step();
  EXPECT_FALSE(system->IsPlaying()) << "the game plays effects when it means to";
  system->Play();
  // Play() emits the burst at time 0 at once. The burst at 0.3 and the steady rate need time to
  // pass, and the limit of 20 does not cut the 14.
  EXPECT_EQ(system->ParticleCount(), 14);
}

TEST_F(ParticleEffectTest, ABrokenFileLogsAnErrorNamingItAndLoadsNothing) {
  // In order: cut-off JSON, a range with one end, a colour without alpha, a count that is text,
  // bursts that are no list, a negative limit, text for a flag, and a list where an object
  // belongs.
  const std::string cases[] = {
      R"({"duration": 1,)",           R"({"lifetime": [1]})",
      R"({"colorStart": [1, 1, 1]})", R"({"bursts": [{"time": 0, "count": "many"}]})",
      R"({"bursts": {"time": 0}})",   R"({"maxParticles": -1})",
      R"({"looping": "yes"})",        R"([1, 2])",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Drops what the previous case left loaded, so that the rewritten file is really read.
    Resources::UnloadAll();
    folder.Write("Templates/Broken.particle.json", text);
    // Made anew for each case, so the count of one error below belongs to this text alone.
    LogCapture log;
    EXPECT_EQ(Resources::Load<ParticleEffect>("Templates/Broken"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Broken.particle.json"));
  }
}

}  // namespace
}  // namespace engine
