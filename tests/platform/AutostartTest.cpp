/*
 * Checks that a program's value under the machine's Run key is mirrored by a desktop entry in the
 * user's autostart folder. The fixture points XDG_CONFIG_HOME at a folder of its own before a key
 * is opened, so the real configuration stays untouched. The tests write, read and delete values
 * through TRegistry and compare the outcome with the files on disk, including lines that are
 * refused and a folder that can't be made.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/Exceptions.h"
#include "platform/Autostart.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Each test keeps the user's configuration folder in a folder of its own.
class AutostartTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart when several run at once.
    Folder =
        fs::temp_directory_path() / ("vadoze-autostart-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    ::setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
    // The mirroring belongs to this root; the same key path under a default TRegistry makes no
    // entry.
    Run.RootKey = HKEY_LOCAL_MACHINE;
  }
  void TearDown() override { fs::remove_all(Folder); }
  static std::string Read(const fs::path& File) {
    // A file that can't be opened reads as an empty text, so a missing entry fails the comparison
    // with the expected one.
    std::ifstream in(File);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path Folder;
  TRegistry Run;
};

TEST_F(AutostartTest, TheRunValueAndTheDesktopEntryComeAndGoTogether) {
  ASSERT_TRUE(Run.OpenKey(kRunKey, false)) << "the Run key exists without being made";
  Run.WriteString("Quellor VadOze", "\"/opt/web cam/vadoze\"");
  EXPECT_EQ(Run.ReadString("Quellor VadOze"), "\"/opt/web cam/vadoze\"");
  // The space in the value's name becomes a hyphen in the file name, but stays in the entry's Name
  // line.
  fs::path entry = Folder / "autostart" / "Quellor-VadOze.desktop";
  EXPECT_EQ(AutostartEntryFileName("Quellor VadOze"), entry.string());
  EXPECT_EQ(Read(entry),
            "[Desktop Entry]\nType=Application\nName=Quellor VadOze\n"
            "Exec=\"/opt/web cam/vadoze\"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");

  // A second object, given the path without its leading backslash and with a trailing one, must
  // reach the same key and value.
  TRegistry again;
  again.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(again.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Run\\", false));
  EXPECT_TRUE(again.DeleteValue("Quellor VadOze"));
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(again.ValueExists("Quellor VadOze"));
  EXPECT_FALSE(again.DeleteValue("Quellor VadOze")) << "a missing value is no error";
}

TEST_F(AutostartTest, ExecLinesQuoteAndEscapeWhatTheDesktopWouldReadOtherwise) {
  struct Case {
    std::string CommandLine, Exec;
  };
  // Arguments come out quoted one by one and a percent sign is doubled. Escapes are applied twice,
  // once for the quoted argument and once for the string in the file: a dollar sign gets two
  // backslashes before it, and a single backslash becomes four.
  for (const Case& c : {
           Case{"\"/usr/bin/vadoze\"", "\"/usr/bin/vadoze\""},
           Case{"\"/home/me/my cam/vadoze\" -min", "\"/home/me/my cam/vadoze\" \"-min\""},
           Case{"\"/home/$USER/100%/vadoze\"", "\"/home/\\\\$USER/100%%/vadoze\""},
           Case{"\"/a\\b`c\"", "\"/a\\\\\\\\b\\\\`c\""},
       }) {
    EXPECT_EQ(AutostartExecLine(c.CommandLine), c.Exec) << c.CommandLine;
  }
}

TEST_F(AutostartTest, ALineBreakIsRefusedAndLeavesNothingBehind) {
  ASSERT_TRUE(Run.OpenKey(kRunKey, false));
  // The refusal must come before anything is stored: neither the value nor the entry may remain.
  EXPECT_THROW(Run.WriteString("Quellor VadOze", "\"/tmp/a\nb\""), EFCreateError);
  EXPECT_FALSE(Run.ValueExists("Quellor VadOze"));
  EXPECT_FALSE(fs::exists(AutostartEntryFileName("Quellor VadOze")));
}

TEST_F(AutostartTest, WithoutAWritableAutostartFolderTheRunKeyDoesNotOpen) {
  fs::create_directories(Folder);
  // A plain file takes the name of the folder, so the folder can't be created, whatever rights the
  // test runs with.
  std::ofstream(Folder / "autostart") << "in the way";
  EXPECT_FALSE(Run.OpenKey(kRunKey, false));
  EXPECT_FALSE(Run.OpenKey(kRunKey, true));
}

TEST_F(AutostartTest, OtherKeysKeepStringsWithoutAnyEntry) {
  TRegistry user;
  ASSERT_TRUE(user.OpenKey(kRunKey, true));  // the user's Run key is just a key
  user.WriteString("Quellor VadOze", "hex:00");
  EXPECT_EQ(user.ReadString("Quellor VadOze"), "hex:00") << "a string is never taken as binary";
  EXPECT_EQ(user.GetDataSize("Missing"), -1);
  EXPECT_FALSE(fs::exists(Folder / "autostart"));
  user.WriteBinaryData("Blob", "x", 1);
  // Both a value of another type and a missing one throw, rather than reading as an empty string.
  EXPECT_THROW(user.ReadString("Blob"), ERegistryException);
  EXPECT_THROW(user.ReadString("Missing"), ERegistryException);
}

}  // namespace
