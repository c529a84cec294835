// Save as of the Image page's entry (Alt+S), the dialog and the overwrite question answered
// by the test.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "album/ImagePagePicture.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/Keyboard.h"
#include "framework/Stream.h"
#include "framework/TestKeyInput.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/JPEGImage.h"
#include "tests/album/AlbumFixture.h"
#include "tests/album/AlbumMovieFixture.h"

namespace fs = std::filesystem;

namespace {

// Chosen, Filter and OverwriteAnswer are what the test's user will answer, so a test sets them
// before SaveAs. Proposed, StartFolder and Questions hold what the program asked, and are read
// afterwards. Questions grows over the whole test and is not emptied between saves.
class ImagePageSaveTest : public AlbumTest {
 protected:
  void SetUp() override {
    AlbumTest::SetUp();
    // One callback answers both kinds of request. Everything that is not a file dialog counts as a
    // question: its text is kept and OverwriteAnswer returned. A file dialog is always confirmed
    // with IDOK.
    SetDialogAnswerer([this](const TDialogRequest& Request) {
      if (Request.Kind != dkFileDialog) {
        Questions.push_back(Request.Text);
        return OverwriteAnswer;
      }
      auto* dialog = dynamic_cast<TOpenDialog*>(Request.Dialog);
      // The proposed name has to be read before Chosen is put in the same string, or Proposed
      // would hold the test's own answer.
      Proposed = *Request.Value;
      StartFolder = dialog->InitialDir();
      dialog->SetFilterIndex(Filter);
      *Request.Value = Chosen;
      return IDOK;
    });
  }
  void TearDown() override {
    // The answerer captures this test object, so it is taken out before the object goes away.
    SetDialogAnswerer({});
    AlbumTest::TearDown();
  }

  // The Image page showing the red picture Name, its colours inverted by the album effects.
  void ShowInverted(const std::string& Name) {
    // The colour is given as blue, green, red, so this is pure red. Inverted, its red channel
    // falls from 255 to 0, which is what RedOfCentre and ShowsInverted look for.
    Entry = PutJpeg(Name, 40, 30, {0, 0, 255});
    Start();
    FormRozaz->FAlbumFile = Entry;
    FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
    FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
    Album("Image Effects Inverted")->SetChecked(true);
    Album("Enable Image Effects")->SetChecked(true);
    // The handler is called by hand once both boxes are ticked, so it finds the inversion chosen
    // and the effects enabled together.
    FormRozaz->InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
  }
  static TwwInspectorItem* Album(const char* Key) {
    return FormRozaz->InspectorImageEffects->FindItemByTagString(Key);
  }
  static void SaveAs() { TestInput::KeyPress(FormRozaz->ShellListView1, 'S', {ssAlt}); }
  // The picture in File, a JPEG or a BMP whatever its name.
  static TColor RedOfCentre(const std::string& File) {
    TBitmap picture;
    // The first two bytes decide, not the extension, because one case stores a BMP under a .jpg
    // name.
    if (ReadFile(File).substr(0, 2) == "BM") {
      picture.LoadFromFile(File);
    } else {
      TJPEGImage jpeg;
      jpeg.LoadFromFile(File);
      picture.Assign(&jpeg);
    }
    // A TColor keeps red in its lowest byte. Pixel (20, 15) is the middle of the 40 x 30 picture.
    return picture.Canvas()->Pixels(20, 15) & 0xFF;
  }
  static bool ShowsInverted() {
    // Reads what the imager displays, not the file. The limit of 15 in place of 0 leaves room for
    // the loss of JPEG coding.
    return FormRozaz->fcImagerAlbumImage->WorkBitmap()->RowTable()[15][20].Red < 15;
  }

  std::string Entry;
  std::string Chosen;
  // The filter index counts from 1. In the cases below, 1 gives a JPEG and 2 a BMP.
  int Filter = 1;
  int OverwriteAnswer = IDOK;
  std::string Proposed;
  std::string StartFolder;
  std::vector<std::string> Questions;
};

TEST_F(ImagePageSaveTest, ThePictureIsWrittenAsShownInTheChosenTypeAndShownAgainWithoutEffects) {
  // Chosen is the name typed in the dialog, Written the path where the file must turn up, and
  // Magic the first two bytes it must have: FF D8 opens a JPEG, BM a Windows bitmap.
  struct TCase {
    int Filter;
    std::string Chosen;
    std::string Written;
    const char* Magic;
  };
  ShowInverted("holiday.2020.jpg");
  fs::create_directories(Pictures / "my.pictures");
  const std::string p = Pictures.string() + "/";
  // A bare name gets the extension of the chosen type: copy with filter 2 becomes copy.bmp.
  // bitmap.jpg with filter 2 keeps its name but holds BMP data. In the last case only the folder
  // has a dot, and the path is expected unchanged.
  const TCase cases[] = {
      {1, p + "copy", p + "copy.jpg", "\xFF\xD8"},
      {2, p + "copy", p + "copy.bmp", "BM"},
      {2, p + "bitmap.jpg", p + "bitmap.jpg", "BM"},  // the chosen name is kept
      {1, p + "my.pictures/shot", p + "my.pictures/shot", "\xFF\xD8"},
  };
  for (const TCase& c : cases) {
    // A save moves the entry to the new file and switches the effects off, so each round first
    // goes back to the original picture and enables the effects again.
    FormRozaz->FAlbumFile = Entry;
    FormRozaz->FReselectAlbumFile = true;
    FormRozaz->ShellListView1Click(nullptr);
    FormRozaz->FReselectAlbumFile = false;
    Album("Enable Image Effects")->SetChecked(true);
    FormRozaz->InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
    // If the page did not show the inverted picture here, the check of the saved colour below
    // would say nothing about the effects.
    ASSERT_TRUE(ShowsInverted());
    Filter = c.Filter;
    Chosen = c.Chosen;
    SaveAs();
    // The name is cut at its first dot, not its last: holiday.2020.jpg is proposed as holiday. The
    // start folder keeps its closing slash.
    EXPECT_EQ(Proposed, "holiday");
    EXPECT_EQ(StartFolder, p);
    ASSERT_TRUE(fs::exists(c.Written)) << c.Written;
    EXPECT_EQ(ReadFile(c.Written).substr(0, 2), c.Magic) << c.Written;
    EXPECT_LT(RedOfCentre(c.Written), 15) << "saved with the effects: " << c.Written;
    EXPECT_FALSE(Album("Enable Image Effects")->IsChecked()) << c.Written;
    // The entry is the new name in the old folder.
    EXPECT_EQ(FormRozaz->FAlbumFile, p + fs::path(c.Written).filename().string());
  }
  // None of the four targets exists when it is written, since copy.jpg and copy.bmp are different
  // files, so the overwrite question must not come up.
  EXPECT_TRUE(Questions.empty());
}

// The saved file, which carries the effects, shows as it is, not with the effects once more.
TEST_F(ImagePageSaveTest, TheSavedPictureShowsAsSaved) {
  ShowInverted("shot.jpg");
  Chosen = (Pictures / "copy.jpg").string();
  SaveAs();
  EXPECT_EQ(FormRozaz->FAlbumFile, Chosen);
  // The red of 255 was saved as about 0. Inverting it a second time would show about 255 again,
  // and ShowsInverted would be false.
  EXPECT_TRUE(ShowsInverted());
}

// Halves of the spin editor's value go to the even quality.
TEST_F(ImagePageSaveTest, AJpegTakesTheRoundedJpegQuality) {
  ShowInverted("shot.jpg");
  TBitmap shown;
  ShownImagePicture(FormRozaz, shown);
  // Builds the expected file in memory from the picture on show, so that the saved file can be
  // compared byte for byte.
  auto encoded = [&shown](int Quality) {
    TJPEGImage jpeg;
    jpeg.Assign(&shown);
    jpeg.SetCompressionQuality(Quality);
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
  };
  // If both qualities gave the same bytes, the comparison at the end could not tell 50 from 51.
  ASSERT_NE(encoded(50), encoded(51));
  auto* quality = dynamic_cast<TwwDBSpinEdit*>(FormRozaz->FindComponent("wwDBSpinEditJPEGQuality"));
  // 50.5 lies exactly between two whole qualities. Rounding halves to even gives 50, rounding them
  // up would give 51.
  quality->SetValue(50.5);
  Chosen = (Pictures / "q.jpg").string();
  SaveAs();
  EXPECT_EQ(ReadFile(Pictures / "q.jpg"), encoded(50));
}

TEST_F(ImagePageSaveTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  ShowInverted("shot.jpg");
  const std::string old = PutBytes("old.jpg", "old picture");
  Chosen = old;
  OverwriteAnswer = IDCANCEL;
  SaveAs();
  // Comparing the whole list also proves that the question came once.
  ASSERT_EQ(Questions, std::vector<std::string>{"Are you sure you wish to overwrite this file?"});
  EXPECT_EQ(ReadFile(old), "old picture");
  // A refused overwrite is no save: the old bytes stay, and the page goes on showing the picture
  // with its effects.
  EXPECT_TRUE(Album("Enable Image Effects")->IsChecked());
  EXPECT_TRUE(ShowsInverted());

  // The same save again, now agreed to. The old bytes give way to a JPEG, the effects go off and
  // the entry moves to the replaced file.
  OverwriteAnswer = IDOK;
  FormRozaz->FAlbumFile = Entry;
  SaveAs();
  EXPECT_EQ(ReadFile(old).substr(0, 2), "\xFF\xD8");
  EXPECT_FALSE(Album("Enable Image Effects")->IsChecked());
  EXPECT_EQ(FormRozaz->FAlbumFile, old);
}

// A write that fails leaves the file of the chosen name as it was and says why, once.
TEST_F(ImagePageSaveTest, AFailedWriteKeepsTheOldFileAndIsReported) {
  ShowInverted("shot.jpg");
  // Renaming over a folder that holds something fails for every user.
  fs::create_directories(Pictures / "taken.jpg");
  WriteFile(Pictures / "taken.jpg" / "inside", "kept");
  std::vector<fs::path> targets = {Pictures / "taken.jpg"};
  if (::geteuid() != 0) {  // a folder without write rights stops everyone but root
    fs::create_directories(Pictures / "locked");
    WriteFile(Pictures / "locked" / "old.jpg", "old picture");
    // Without the write right the folder can still be listed and its file read, but no file can be
    // created, renamed or removed in it.
    fs::permissions(Pictures / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    targets.push_back(Pictures / "locked" / "old.jpg");
  }
  for (const fs::path& target : targets) {
    // Counted anew for each target, so that before + 1 means exactly one new log line naming this
    // file.
    const int before = LogLines(target.string());
    Chosen = target.string();
    SaveAs();
    EXPECT_EQ(LogLines(target.string()), before + 1) << target;
    // The effects and the entry stay as they were after a failure, which is why the next target
    // needs no new setup.
    EXPECT_TRUE(Album("Enable Image Effects")->IsChecked()) << target;
    EXPECT_EQ(FormRozaz->FAlbumFile, Entry) << target;
  }
  EXPECT_EQ(ReadFile(Pictures / "taken.jpg" / "inside"), "kept");
  EXPECT_EQ(fs::directory_iterator(Pictures / "taken.jpg")->path().filename(), "inside");
  if (targets.size() > 1) {
    EXPECT_EQ(ReadFile(Pictures / "locked" / "old.jpg"), "old picture");
    // The rights come back so that the folder's contents can be deleted when the test's files are
    // cleared away.
    fs::permissions(Pictures / "locked", fs::perms::owner_all);
  }
}

class ImagePageMovieSaveTest : public AlbumMovieTest {
 protected:
  void SetUp() override {
    AlbumMovieTest::SetUp();
    // Every request gets the same answer here, the name frame without an extension. The program
    // has to add the .jpg that the test looks for.
    SetDialogAnswerer([this](const TDialogRequest& Request) {
      Proposed = *Request.Value;
      *Request.Value = (Pictures / "frame").string();
      return IDOK;
    });
  }
  void TearDown() override {
    SetDialogAnswerer({});
    AlbumMovieTest::TearDown();
  }
  std::string Proposed;
};

TEST_F(ImagePageMovieSaveTest, AMovieSavesTheFrameWhereItPlayed) {
  ASSERT_TRUE(PlayOnImagePage("video01.avi", 30));
  const std::string path = FormRozaz->FAlbumFile;
  TMediaPlayer* player = FormRozaz->MediaPlayerImage;
  // Taken before the save, because the movie may play on until the action stops it. The still can
  // therefore be this frame or a later one.
  const int before = player->Position();
  DataModule1->ActionSaveImage->Execute();
  EXPECT_EQ(Proposed, "video01");
  TBitmap* still = Still(FormRozaz->fcImagerImageStop);
  bool played = false;
  // Compares the still with each frame from that position up to 29, the last of the 30, and is
  // content with one match.
  for (int frame = before; frame < 30; ++frame) played |= IsReaderFrame(still, path, frame);
  EXPECT_TRUE(played) << "the still is the frame where the movie was";
  const std::string saved = (Pictures / "frame.jpg").string();
  ASSERT_TRUE(std::filesystem::exists(saved));
  TJPEGImage jpeg;
  jpeg.LoadFromFile(saved);
  TBitmap written;
  written.Assign(&jpeg);
  EXPECT_EQ(written.Width(), 64);
  EXPECT_EQ(written.Height(), 48);
  const TColor a = written.Canvas()->Pixels(30, 20), b = still->Canvas()->Pixels(30, 20);
  // The shifts 0, 8 and 16 pick red, green and blue out of a TColor. JPEG loss may move a channel
  // by up to 12.
  for (int shift : {0, 8, 16})
    EXPECT_NEAR((a >> shift) & 0xFF, (b >> shift) & 0xFF, 12) << "channel at bit " << shift;
}

}  // namespace
