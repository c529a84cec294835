/*
 * Checks setting the desktop's wallpaper, reading it back and storing its path. The first fixture
 * installs a recording setter, which the tests can make refuse or go missing, and points the XDG
 * folders at a temporary one, so the registry store and the wallpaper folder stay apart from the
 * user's. The second talks to the real GSettings code over its memory backend and skips its tests
 * where the schema is not installed.
 */
#include "platform/Wallpaper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "framework/Exceptions.h"
#include "platform/GSettingsWallpaper.h"
#include "platform/Registry.h"
#include "tests/RecordingWallpaper.h"

namespace fs = std::filesystem;

namespace {

class WallpaperTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("vadoze-wallpaper-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id could still hold a stored path.
    fs::remove_all(Folder);
    ::setenv("XDG_CONFIG_HOME", (Folder / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Folder / "data").c_str(), 1);
    InstallWallpaperSetter(Desktop);
  }
  void TearDown() override {
    // The installed setter outlives the fixture, so it is taken out again.
    InstallWallpaperSetter(nullptr);
    fs::remove_all(Folder);
  }

  static std::string StoredPath() {
    TRegistry registry;
    registry.OpenKey(kDesktopKey, false);
    return registry.ValueExists("Wallpaper") ? registry.ReadString("Wallpaper") : "<none>";
  }

  fs::path Folder;
  std::shared_ptr<TRecordingWallpaper> Desktop = std::make_shared<TRecordingWallpaper>();
};

TEST_F(WallpaperTest, TheTwoRegistryValuesNameEachStyle) {
  // Tile "1" wins over either style, as in "2" with "1"; an empty style or an unlisted one such as
  // "6" gives centred.
  struct {
    const char* Style;
    const char* Tile;
    TWallpaperStyle Expected;
  } cases[] = {{"0", "0", wsCentered}, {"2", "0", wsStretched}, {"0", "1", wsTiled},
               {"2", "1", wsTiled},    {"", "", wsCentered},    {"6", "0", wsCentered}};
  for (const auto& c : cases)
    EXPECT_EQ(WallpaperStyleOf(c.Style, c.Tile), c.Expected) << c.Style << "/" << c.Tile;
  // The values written for a style must read back as that same style.
  for (TWallpaperStyle style : {wsCentered, wsStretched, wsTiled})
    EXPECT_EQ(WallpaperStyleOf(WallpaperStyleValue(style), TileWallpaperValue(style)), style);
}

TEST_F(WallpaperTest, TheDesktopTakesThePictureAndTheStoreKeepsItsPath) {
  EXPECT_TRUE(SetWallpaper("/pictures/a.bmp", wsTiled));
  ASSERT_EQ(Desktop->Records.size(), 1u);
  EXPECT_EQ(Desktop->Records[0].Path, "/pictures/a.bmp");
  EXPECT_EQ(Desktop->Records[0].Style, wsTiled);
  EXPECT_EQ(StoredPath(), "/pictures/a.bmp");

  std::string path;
  // Differs from the expected style, so a result that is never filled in would fail.
  TWallpaperStyle style = wsCentered;
  ASSERT_TRUE(DesktopWallpaper(path, style));
  EXPECT_EQ(path, "/pictures/a.bmp");
  EXPECT_EQ(style, wsTiled);
}

TEST_F(WallpaperTest, WithoutADesktopOrWhenItRefusesNothingIsSetNorStored) {
  Desktop->Refuse = true;
  EXPECT_FALSE(SetWallpaper("/pictures/a.bmp", wsCentered));
  // Cleared so that the second failure comes from the missing desktop alone.
  Desktop->Refuse = false;
  Desktop->Missing = true;
  EXPECT_FALSE(SetWallpaper("/pictures/a.bmp", wsCentered));
  std::string path;
  TWallpaperStyle style;
  EXPECT_FALSE(DesktopWallpaper(path, style));
  EXPECT_TRUE(Desktop->Records.empty());
  EXPECT_EQ(StoredPath(), "<none>");
}

TEST_F(WallpaperTest, AStoreThatCannotBeWrittenDoesNotUndoTheDesktopsWallpaper) {
  fs::create_directories(fs::path(TRegistry::StoreFileName()));  // a folder in the file's place
  // The answer follows the desktop: a store that can't be written neither throws nor turns it into
  // false.
  EXPECT_TRUE(SetWallpaper("/pictures/a.bmp", wsStretched));
  EXPECT_EQ(Desktop->Records.size(), 1u);
}

TEST_F(WallpaperTest, TheFileFolderIsTheProgramsFolderInTheUsersDataFolder) {
  // SetUp removed the whole folder, so its existence below shows that the call creates it.
  const std::string folder = WallpaperFolder();
  EXPECT_EQ(folder, (Folder / "data" / "vadoze").string());
  EXPECT_TRUE(fs::is_directory(folder));
  ::setenv("XDG_DATA_HOME", "/proc/no-such-folder", 1);
  // No folder can be made under /proc, even by root.
  EXPECT_THROW(WallpaperFolder(), EFCreateError);
}

// The real desktop setting, kept in memory for this process only.
class GSettingsWallpaperTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    if (!Gnome.SchemaInstalled()) GTEST_SKIP() << "no desktop background schema here";
  }
  TGSettingsWallpaper Gnome{"org.gnome.desktop.background", "picture-uri", true, {"GNOME"}};
};

TEST_F(GSettingsWallpaperTest, PictureAndOptionReadBackAsSet) {
  for (TWallpaperStyle style : {wsCentered, wsStretched, wsTiled}) {
    // A blank can't stand bare in a URI, so the path must survive being escaped and unescaped.
    ASSERT_TRUE(Gnome.Set("/tmp/with blank/vz_wallpaper.bmp", style));
    std::string path;
    TWallpaperStyle read = wsCentered;
    ASSERT_TRUE(Gnome.Current(path, read));
    EXPECT_EQ(path, "/tmp/with blank/vz_wallpaper.bmp");
    EXPECT_EQ(read, style);
  }
}

TEST_F(GSettingsWallpaperTest, TheSettingIsOfferedOnlyToTheDesktopsThatReadIt) {
  ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
  // The variable is a list parted by colons; one matching entry is enough.
  EXPECT_TRUE(Gnome.Available());
  ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
  EXPECT_FALSE(Gnome.Available());
  ::unsetenv("XDG_CURRENT_DESKTOP");
  EXPECT_FALSE(Gnome.Available());
  // GIO ends the program when settings are opened for an unknown schema, so Set has to find out
  // first and return false.
  TGSettingsWallpaper missing{"org.example.no.such.schema", "picture-uri", true, {"GNOME"}};
  EXPECT_FALSE(missing.SchemaInstalled());
  EXPECT_FALSE(missing.Set("/tmp/a.bmp", wsCentered));
}

}  // namespace
