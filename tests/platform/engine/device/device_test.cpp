/*
 * Checks the hash, the device's id, model and system name, and the application's folders, against
 * files in a temporary folder that stands in for the system root. Tests write the system files
 * first and then set the root, again after each change, so that the next query works from the new
 * files. The id comes from a machine id where one exists and otherwise from a seed kept in the
 * data folder, which ties the device tests to the application's data path.
 */
#include "platform/engine/device/device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/engine/device/application.h"
#include "platform/engine/device/sha256.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

struct HashCase {
  std::string message;
  const char* digest;
};

// A message of 55 bytes plus one marker byte and an 8-byte length fills a 64-byte block exactly.
// At 56 bytes the length spills into a second block, and at 64 the padding takes a block of its
// own.
TEST(Sha256, MatchesKnownDigests) {
  // The published test vectors, plus lengths on each side of the padding boundaries.
  const HashCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const HashCase& c : cases)
    EXPECT_EQ(Sha256::HexHash(c.message), c.digest) << "length " << c.message.size();
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetPersistentDataPath(folder.path / "data");
    Device::SetSystemRoot(folder.path / "system");
  }

  void System(const std::string& relative, std::string_view text) {
    folder.Write("system/" + relative, text);
  }

  /// The id as a fresh run would work it out.
  std::string IdOnNextRun() {
    // Setting the root again, even to the same folder, makes the id be worked out anew from the
    // files as they are now.
    Device::SetSystemRoot(folder.path / "system");
    return Device::UniqueId();
  }

  // Declared before the engine, so it is destroyed after it and the files outlive the engine.
  TempFolder folder;
  EngineContext engine;
  const std::string machineId = "0123456789abcdef0123456789abcdef";
};

TEST_F(DeviceTest, UniqueIdIsAStableSaltedHashOfTheMachineId) {
  System("etc/machine-id", machineId + "\n");
  std::string id = Device::UniqueId();

  EXPECT_THAT(id, MatchesRegex("[0-9a-f]{64}"));
  // The id must give away neither the machine id nor its plain hash, which could be recomputed by
  // whoever knows the machine id.
  EXPECT_THAT(id, Not(HasSubstr(machineId)));
  EXPECT_NE(id, Sha256::HexHash(machineId));
  EXPECT_EQ(IdOnNextRun(), id);

  System("etc/machine-id", "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(IdOnNextRun(), id);
}

TEST_F(DeviceTest, UniqueIdFallsBackToTheDbusMachineId) {
  System("etc/machine-id", machineId);
  std::string fromEtc = Device::UniqueId();

  // During first boot the file holds a placeholder; it is no id.
  System("etc/machine-id", "uninitialized\n");
  // Same machine id in the other file, so the same device id is expected: which file supplied it
  // must not enter the hash.
  System("var/lib/dbus/machine-id", machineId);
  EXPECT_EQ(IdOnNextRun(), fromEtc);
}

TEST_F(DeviceTest, WithoutAMachineIdARandomIdIsKeptInTheDataFolder) {
  // No system file has been written here, so neither machine id file exists and the seed has to be
  // made.
  std::string id = Device::UniqueId();
  EXPECT_THAT(id, MatchesRegex("[0-9a-f]{64}"));
  EXPECT_TRUE(std::filesystem::exists(folder.path / "data" / "device_seed"));
  EXPECT_EQ(IdOnNextRun(), id);

  // A new data folder holds no seed yet, so another random one is made and the id changes.
  Application::SetPersistentDataPath(folder.path / "other install");
  EXPECT_NE(IdOnNextRun(), id);
}

// An absent productName means no file at all, which is a different case from a file holding just a
// line break.
struct ModelCase {
  std::optional<std::string> productName;
  const char* model;
};

TEST_F(DeviceTest, ModelComesFromTheProductNameOrIsDesktopPc) {
  const ModelCase cases[] = {
      {"  Lenovo ThinkCentre M70q\n", "Lenovo ThinkCentre M70q"},
      {"To Be Filled By O.E.M.\n", "Desktop PC"},
      {"\n", "Desktop PC"},
      {std::nullopt, "Desktop PC"},
  };
  for (const ModelCase& c : cases) {
    // Takes away the previous case's file, without which the case with no file would read an old
    // name. On the first pass there is nothing to remove, which is no error.
    std::filesystem::remove(folder.path / "system/sys/class/dmi/id/product_name");
    if (c.productName) System("sys/class/dmi/id/product_name", *c.productName);
    Device::SetSystemRoot(folder.path / "system");
    EXPECT_EQ(Device::Model(), c.model) << c.productName.value_or("(no file)");
  }
}

// Just a prefix is compared, because the kernel release that follows depends on the machine
// running the test.
struct OsReleaseCase {
  const char* path;
  const char* text;
  const char* prefix;
};

TEST_F(DeviceTest, OperatingSystemIsThePrettyNameAndTheKernelRelease) {
  // Covers double quotes, single quotes, escaped quotes inside the name, no quotes, and no
  // PRETTY_NAME at all, where the text begins directly with "Linux ".
  const OsReleaseCase cases[] = {
      {"etc/os-release",
       "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm), Linux "},
      {"usr/lib/os-release", "PRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40, Linux "},
      {"etc/os-release", "PRETTY_NAME=\"Say \\\"hi\\\" OS\"\n", "Say \"hi\" OS, Linux "},
      {"etc/os-release", "PRETTY_NAME=Plain\n", "Plain, Linux "},
      {"etc/os-release", "ID=nameless\n", "Linux "},
  };
  for (const OsReleaseCase& c : cases) {
    // Clears the whole tree because the cases use two different paths; a leftover etc/os-release
    // could otherwise answer for the usr/lib case.
    std::filesystem::remove_all(folder.path / "system");
    System(c.path, c.text);
    Device::SetSystemRoot(folder.path / "system");
    EXPECT_THAT(Device::OperatingSystem(), StartsWith(c.prefix)) << c.text;
    // With the prefix "Linux ", 6 characters long, the result must have at least 7, so something
    // has to follow it.
    EXPECT_GT(Device::OperatingSystem().size(), std::string_view(c.prefix).size())
        << "kernel release missing";
  }
}

class ApplicationTest : public ::testing::Test {
 protected:
  /// Sets an environment variable for one test and puts the old value back afterwards.
  class ScopedEnv {
   public:
    ScopedEnv(const char* name, const std::string& value) : name(name) {
      // Copied into a string, since the pointer from getenv may no longer hold the old value after
      // setenv. An unset variable leaves the optional empty, which keeps it apart from one set to
      // an empty string.
      if (const char* old = std::getenv(name)) previous = old;
      setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
      if (previous) {
        setenv(name, previous->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }

   private:
    // Kept as a bare pointer for the destructor, so the name must outlive this object; the tests
    // pass literals.
    const char* name;
    std::optional<std::string> previous;
  };

  TempFolder folder;
  EngineContext engine;
};

TEST_F(ApplicationTest, PersistentDataPathIsTheGivenFolderCreatedOnFirstUse) {
  // Appending "" adds a trailing separator. Paths with and without one compare unequal, so the
  // check below also shows that it is dropped.
  Application::SetPersistentDataPath(folder.path / "data" / "");
  EXPECT_FALSE(std::filesystem::exists(folder.path / "data"));
  EXPECT_EQ(Application::PersistentDataPath(), folder.path / "data");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path / "data"));
}

TEST_F(ApplicationTest, DefaultPersistentDataPathFollowsXdgDataHome) {
  // Points HOME into the temporary folder, so that the fallback below creates its folders there
  // and not in the real home.
  ScopedEnv home("HOME", (folder.path / "home").string());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (folder.path / "xdg").string());
    // An empty path asks for the default. It is set again after each change of the environment, so
    // that the default is worked out from the new values.
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::PersistentDataPath(), folder.path / "xdg" / "pimbo");
  }
  // A relative XDG_DATA_HOME is not to be used.
  ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
  Application::SetPersistentDataPath({});
  EXPECT_EQ(Application::PersistentDataPath(), folder.path / "home" / ".local" / "share" / "pimbo");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path / "home" / ".local" / "share" / "pimbo"));
}

TEST_F(ApplicationTest, DataPathIsTheFolderAboveTheContentRoot) {
  EXPECT_EQ(Application::DataPath(), std::filesystem::path());
  // With the trailing separator, a plain parent_path() would give "share/content" and not "share".
  Resources::SetContentRoot(folder.path / "share" / "content" / "");
  EXPECT_EQ(Application::DataPath(), folder.path / "share");
  EXPECT_FALSE(Application::IsAndroid());
}

}  // namespace
}  // namespace engine
