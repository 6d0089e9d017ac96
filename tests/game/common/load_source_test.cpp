/*
 * Checks one typed lookup, LoadObject, against settings parsed from JSON, templates found by their
 * registered name, and a sprite path. The fixture points the resource root at its own temporary
 * folder before a test and empties the template registry after it, so tests don't see each other's
 * assets. A settings type takes part by offering ReadSettings, whose result decides between an
 * object and null.
 */
#include "game/common/load_source.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/temp_folder.h"

namespace JVT::Common {
namespace {

struct GreetingSettings {
  std::string greeting;
  // The order matters: indexing a const json by an absent key is undefined, and get<std::string>
  // throws on a number. With {"greeting": 7} this returns false before greeting is touched.
  bool ReadSettings(const nlohmann::json& json) {
    if (!json.contains("greeting") || !json["greeting"].is_string()) return false;
    greeting = json["greeting"].get<std::string>();
    return true;
  }
};

class LoadSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetContentRoot(folder.path); }
  void TearDown() override { PackagedTemplates::Clear(); }

  engine::TempFolder folder;
  engine::EngineContext engine;
};

TEST_F(LoadSourceTest, SettingsAssetReadsItsFile) {
  folder.Write("Settings/Greeting.json", R"({"greeting": "hello"})");
  std::unique_ptr<GreetingSettings> settings = LoadSource::LoadObject<GreetingSettings>("Greeting");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->greeting, "hello");
}

TEST_F(LoadSourceTest, SettingsTheTypeRejectsGiveNull) {
  folder.Write("Settings/Greeting.json", R"({"greeting": 7})");
  EXPECT_EQ(LoadSource::LoadObject<GreetingSettings>("Greeting"), nullptr);
}

TEST_F(LoadSourceTest, RegisteredTemplateIsFoundByName) {
  PackagedTemplates::Register({"Tutorial Canvas", [](engine::SceneObject* parent) { return parent; }});
  const engine::Template* found = LoadSource::LoadObject<engine::Template>("Tutorial Canvas");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "Tutorial Canvas");
}

TEST_F(LoadSourceTest, MissingAssetsGiveNullAndSayNothing) {
  LogCapture log;
  EXPECT_EQ(LoadSource::LoadObject<GreetingSettings>("No such settings"), nullptr);
  EXPECT_EQ(LoadSource::LoadObject<engine::Template>("No such screen"), nullptr);
  EXPECT_EQ(LoadSource::LoadObject<engine::Sprite>("Sprites/No such sprite"), nullptr);
  // The streamed part is evaluated only on failure, when lines has at least one element, so
  // front() is valid there.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

}  // namespace
}  // namespace JVT::Common
