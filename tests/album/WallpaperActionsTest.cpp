/*
 * Runs the actions that make the shown picture the desktop wallpaper, and the one that brings the
 * user's own back. A set action writes the picture to a BMP file, stores style, tile and path in
 * the registry and hands path and style to the desktop, which here only records them. Before the
 * first change the user's values are copied under names ending in VZ, and the restore action
 * relies on these copies. The tests therefore compare three places: the registry, the file and the
 * desktop's records.
 */
#include <filesystem>
#include <fstream>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "platform/Registry.h"
#include "tests/album/PrintWallpaperFixture.h"

namespace fs = std::filesystem;

namespace {

class WallpaperActionsTest : public PrintWallpaperTest {
 protected:
  void SetUp() override {
    PrintWallpaperTest::SetUp();
    // The user's own wallpaper before the program touches it.
    TRegistry registry;
    // Passing false means the key is not created, so it has to be there already when the test
    // begins.
    ASSERT_TRUE(registry.OpenKey(kDesktopKey, false));
    // Style 2 with tile 0 stands for stretched, as the restore test shows. The path differs from
    // the program's own file, so the two cannot be mixed up.
    registry.WriteString("WallpaperStyle", "2");
    registry.WriteString("TileWallpaper", "0");
    registry.WriteString("Wallpaper", "/home/ann/own.png");
  }

  static void Run(TAction* Action) { Action->OnExecute(Action); }

  static std::string Value(const char* Name) {
    TRegistry registry;
    registry.OpenKey(kDesktopKey, false);
    return registry.ValueExists(Name) ? registry.ReadString(Name) : "<none>";
  }
  // The data folder is the one the fixture puts in XDG_DATA_HOME, so the user's real files are not
  // touched.
  fs::path File() const { return LogFolder / "data" / "vadoze" / "vz_wallpaper.bmp"; }
};

TEST_F(WallpaperActionsTest, EachSetActionStoresItsValuesAndShowsThePictureFile) {
  // Style and Tile are the strings expected in the registry, Shown the style the desktop must be
  // given. Centered and tiled share style 0 and differ only in the tile value.
  const struct {
    TAction* Action;
    const char* Caption;
    const char* Style;
    const char* Tile;
    TWallpaperStyle Shown;
  } cases[] = {{Module->ActionWallpaperCenter, "Centered", "0", "0", wsCentered},
               {Module->ActionWallpaperStretch, "Stretched ", "2", "0", wsStretched},
               {Module->ActionWallpaperCopying, "Tiled", "0", "1", wsTiled}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(c.Action->Caption(), c.Caption);
    Run(c.Action);
    EXPECT_EQ(Value("WallpaperStyle"), c.Style);
    EXPECT_EQ(Value("TileWallpaper"), c.Tile);
    EXPECT_EQ(Value("Wallpaper"), File().string());
    ASSERT_FALSE(Desktop->Records.empty());
    EXPECT_EQ(Desktop->Records.back().Path, File().string());
    EXPECT_EQ(Desktop->Records.back().Style, c.Shown);
  }
  // The copies still hold the user's wallpaper after three set actions in a row.
  EXPECT_EQ(Value("WallpaperStyleVZ"), "2");
  // If each action made the copies afresh, the second would save the program's own file and style
  // over the user's.
  EXPECT_EQ(Value("TileWallpaperVZ"), "0");
  EXPECT_EQ(Value("WallpaperVZ"), "/home/ann/own.png");
  EXPECT_TRUE(Boxes.empty());
}

// The wallpaper is the picture at its own size with the album effects, however it is shown.
TEST_F(WallpaperActionsTest, TheFileIsTheProcessedPictureAtItsOwnSize) {
  // Zoomed by 10 %, the page shows 352 x 264, yet the file must have the picture's own 320 x 240.
  ShowZoomed(352, 264);
  Form->fcImagerAlbumImage->BitmapOptions()->SetInverted(true);
  Run(Module->ActionWallpaperStretch);
  TBitmap file;
  file.LoadFromFile(File().string());
  EXPECT_EQ(file.Width(), 320);
  EXPECT_EQ(file.Height(), 240);
  // Each channel is 0xFF less the original: 0x80 gives 0x7F, 0x40 gives 0xBF and 0x20 gives 0xDF.
  // A BMP loses nothing, so the match is exact.
  const TBgr inverted{0x7F, 0xBF, 0xDF};
  EXPECT_EQ(PixelAt(file, 10, 10), inverted);
  // The page goes on showing the zoomed picture.
  EXPECT_FALSE(Form->fcImagerAlbumImage->PreProcess());
  // Making the file must not leave its own size behind in the imager.
  EXPECT_EQ(Form->fcImagerAlbumImage->WorkBitmap()->Width(), 352);
}

TEST_F(WallpaperActionsTest, RestoreBringsBackTheWallpaperFromBeforeTheFirstSetAction) {
  Run(Module->ActionWallpaperCenter);
  // A second set action comes before the restore, so that restoring the wallpaper just before it,
  // the centered one, would fail the test.
  Run(Module->ActionWallpaperCopying);
  Run(Module->ActionWallpaperReturn);
  EXPECT_EQ(Value("WallpaperStyle"), "2");
  EXPECT_EQ(Value("TileWallpaper"), "0");
  EXPECT_EQ(Value("Wallpaper"), "/home/ann/own.png");
  // One record for each of the three actions. The last has the user's path, and the stored style 2
  // comes out as stretched.
  ASSERT_EQ(Desktop->Records.size(), 3u);
  EXPECT_EQ(Desktop->Records[2].Path, "/home/ann/own.png");
  EXPECT_EQ(Desktop->Records[2].Style, wsStretched);
}

TEST_F(WallpaperActionsTest, RestoreBeforeAnySetActionChangesNothing) {
  // No set action has run, so there are no copies to go back to. The user learns this from the
  // status line, and the desktop is not called.
  Run(Module->ActionWallpaperReturn);
  EXPECT_TRUE(Desktop->Records.empty());
  EXPECT_EQ(Value("Wallpaper"), "/home/ann/own.png");
  EXPECT_EQ(Value("WallpaperStyle"), "2");
  EXPECT_NE(StatusLine().find("There is no saved wallpaper to restore"), std::string::npos);
}

TEST_F(WallpaperActionsTest, AStoreThatCannotBeWrittenIsReportedAndTheWallpaperStillSet) {
  // The store file has to go first, because a folder cannot be created where a file of that name
  // exists.
  fs::remove(TRegistry::StoreFileName());
  fs::create_directories(TRegistry::StoreFileName());  // a folder in the store's place
  Run(Module->ActionWallpaperCenter);
  // One box for the whole action, with its text in the error history too. The picture file and the
  // desktop's record show that the action went on after the failure.
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Quellor VadOze");
  EXPECT_FALSE(Boxes[0].Text.empty());
  EXPECT_NE(ErrorHistory().find(Boxes[0].Text), std::string::npos);
  ASSERT_EQ(Desktop->Records.size(), 1u);
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(WallpaperActionsTest, WithoutADesktopSettingTheUserIsTold) {
  // Makes the recording desktop act as one without a wallpaper setting. The file and the registry
  // values are written all the same, and only the last step is reported.
  Desktop->Missing = true;
  Run(Module->ActionWallpaperCenter);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(Value("WallpaperStyle"), "0");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Quellor VadOze");
  EXPECT_NE(Boxes[0].Text.find("The desktop offers no wallpaper setting"), std::string::npos);
  EXPECT_NE(ErrorHistory().find("The desktop offers no wallpaper setting"), std::string::npos);
}

TEST_F(WallpaperActionsTest, TheImagePageKeysRunTheActions) {
  const fs::path entry = LogFolder / "entry.jpg";
  std::ofstream(entry) << "x";
  Form->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  Form->FAlbumFile = entry.string();
  // T stretches, D tiles, R centers and O restores. O has to come last, since it needs the copies
  // made by a set action before it.
  const struct {
    uint16_t Key;
    const char* Path;
    TWallpaperStyle Shown;
  } cases[] = {{'T', "vz", wsStretched},
               {'D', "vz", wsTiled},
               {'R', "vz", wsCentered},
               {'O', "/home/ann/own.png", wsStretched}};
  for (const auto& c : cases) {
    uint16_t key = c.Key;
    Form->FormKeyDown(Form, key, TShiftState{ssAlt});
    EXPECT_EQ(key, 0);
    ASSERT_FALSE(Desktop->Records.empty());
    // The file's path is known only at run time, so vz stands for it in the table.
    const std::string expected = c.Path == std::string("vz") ? File().string() : c.Path;
    EXPECT_EQ(Desktop->Records.back().Path, expected) << char(c.Key);
    EXPECT_EQ(Desktop->Records.back().Style, c.Shown) << char(c.Key);
  }
}

}  // namespace
