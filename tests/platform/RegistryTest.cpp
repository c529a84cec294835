/*
 * Checks a registry whose keys and binary values are kept in an ini file below the user's
 * configuration folder. The fixture points XDG_CONFIG_HOME at an emptied folder, named after the
 * process and the test, before a TRegistry is made, so a test sees neither another's values nor
 * the user's own. The tests then open keys below a root, write and read values, and check what
 * missing or malformed ones give.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Exceptions.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace {

// Each test keeps its store in a folder of its own.
class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-registry-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    ::setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(Folder); }
  fs::path Folder;
};

TEST_F(RegistryTest, StoreLiesInTheUsersConfigurationFolder) {
  EXPECT_EQ(TRegistry::StoreFileName(), (Folder / "vadoze" / "registry.ini").string());
}

TEST_F(RegistryTest, BinaryValueSurvivesIntoAnotherRegistryObject) {
  // The length is given because the data holds a zero byte: 3 + 2 + 3 + 1 + 5 = 14. Without it the
  // string would end after "two".
  const std::string data("one\r\ntwo\0three", 14);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quellor\\History", true));
    registry.WriteBinaryData("Hosts", data.data(), static_cast<int>(data.size()));
  }
  // The writing object is gone by now, so the value has to come from the store. The key also opens
  // without its leading backslash, and "hosts" finds "Hosts".
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Quellor\\History", false));
  ASSERT_EQ(registry.GetDataSize("hosts"), 14);
  std::string read(14, '\0');
  EXPECT_EQ(registry.ReadBinaryData("Hosts", read.data(), 14), 14);
  EXPECT_EQ(read, data);
}

TEST_F(RegistryTest, MissingKeysAndValues) {
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKey("Software\\Nowhere", false));
  ASSERT_TRUE(registry.OpenKey("Software\\Nowhere", true));
  // Asking for the size of a missing value answers -1, while reading it raises.
  EXPECT_EQ(registry.GetDataSize("Missing"), -1);
  EXPECT_FALSE(registry.ValueExists("Missing"));
  char byte = 0;
  EXPECT_THROW(registry.ReadBinaryData("Missing", &byte, 1), ERegistryException);
}

TEST_F(RegistryTest, TheDesktopKeyOfTheUserExistsInAFreshStore) {
  TRegistry registry;
  EXPECT_TRUE(registry.OpenKey("\\Control Panel\\Desktop", false));
  registry.RootKey = HKEY_LOCAL_MACHINE;
  EXPECT_FALSE(registry.OpenKey("\\Control Panel\\Desktop", false));
}

TEST_F(RegistryTest, RootsAreSeparate) {
  TRegistry user;
  user.OpenKey("Software\\Shared", true);
  user.WriteBinaryData("Value", "x", 1);
  TRegistry machine;
  machine.RootKey = HKEY_LOCAL_MACHINE;
  EXPECT_FALSE(machine.OpenKey("Software\\Shared", false));
}

TEST_F(RegistryTest, AValueThatIsNotBinaryIsRefused) {
  fs::create_directories(Folder / "vadoze");
  // "Text" has no hex: prefix, and "Odd" has three digits, which do not make whole bytes.
  std::ofstream(Folder / "vadoze" / "registry.ini")
      << "[HKEY_CURRENT_USER\\Key]\nText=hello\nOdd=hex:ABC\n";
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Key", false));
  EXPECT_THROW(registry.GetDataSize("Text"), ERegistryException);
  EXPECT_THROW(registry.GetDataSize("Odd"), ERegistryException);
}

TEST_F(RegistryTest, WritingWithoutAnOpenKeyRaises) {
  TRegistry registry;
  EXPECT_THROW(registry.WriteBinaryData("Value", "x", 1), ERegistryException);
}

}  // namespace
