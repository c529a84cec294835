/*
 * Checks what the album shows when the user picks an entry in its file list. The tests put
 * pictures, movies and folders into Pictures, start the window with optional ini lines, and pick
 * rows with ClickRow, with a raw mouse click or through the saved entry. Then they read the state
 * the selection leaves behind: FAlbumFile, the labels, the two imagers, the statistics panels and
 * the enabled actions. Files are written before Start, so the list finds them when it is first
 * read.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "imaging/fcImager.h"
#include "platform/IniFile.h"
#include "tests/album/AlbumFixture.h"

namespace fs = std::filesystem;

namespace {

using AlbumSelectionTest = AlbumTest;

std::string Caption(TfcLabel* Label) { return Label->Caption(); }

TEST_F(AlbumSelectionTest, TheListHoldsPicturesAndMoviesInAnyCaseAndFoldersOnTheAlbumPageOnly) {
  PutJpeg("a.JPG", 8, 8);
  PutJpeg("b.jpg", 8, 8);
  PutBmp("c.Bmp", 8, 8);
  // The movie has no content and is still expected in the list, so listing goes by the extension
  // and does not open the file.
  PutBytes("d.avi", "");
  PutJpeg("e.jpeg", 8, 8);
  PutBytes("f.png", "");
  fs::create_directories(Pictures / "sub");
  Start();
  OpenAlbum();
  // The folder comes before the files. Neither e.jpeg nor f.png is listed: of the JPEG extensions
  // only .jpg counts, in any case.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub", "a.JPG", "b.jpg", "c.Bmp", "d.avi"}));
  ClickRow("b.jpg");
  // The click handler is called directly, so the down state a mouse click would give the button is
  // set by hand first.
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetImage);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.JPG", "b.jpg", "c.Bmp", "d.avi"}));
  // b.jpg was the third of five rows on the Album page but is the second of four files, so
  // counting the folder would give "3 from 5".
  EXPECT_EQ(Caption(FormRozaz->fcLabelImageCount), "2 from 4") << "files only are counted";
}

TEST_F(AlbumSelectionTest, AChosenPictureIsPreviewedAndDescribed) {
  PutBmp("first.bmp", 16, 16);
  const std::string second = PutJpeg("second.jpg", 320, 240, {0, 0, 255});
  // The size is read back from the disk, because the length of an encoded JPEG cannot be told from
  // its dimensions.
  const auto bytes = fs::file_size(second);
  Start();
  OpenAlbum();
  ClickRow("second.jpg");
  EXPECT_EQ(FormRozaz->FAlbumFile, second);
  EXPECT_TRUE(FormRozaz->fcImagerAlbumPreview->Visible());
  EXPECT_EQ(FormRozaz->fcImagerAlbumPreview->Picture()->Width(), 320);
  ASSERT_EQ(FormRozaz->fcImagerAlbumImage->Width(), 320);
  ASSERT_EQ(FormRozaz->fcImagerAlbumImage->Height(), 240);
  for (TfcLabel* size : {FormRozaz->fcLabelSize, FormRozaz->fcLabelImageSize})
    EXPECT_EQ(Caption(size), "320x240");
  // Kilobytes are rounded up: 2049 bytes give (2049 + 1023) / 1024 = 3 Kb, and a file of exactly
  // 2048 bytes gives 2.
  const std::string kb = std::to_string((bytes + 1023) / 1024) + " Kb";
  EXPECT_EQ(Caption(FormRozaz->fcLabelKB), kb);
  EXPECT_EQ(Caption(FormRozaz->fcLabelImageKB), kb);
  EXPECT_EQ(Caption(FormRozaz->fcLabelImageCount), "2 from 2");
  // The name goes to the movie labels too, although the entry is a picture and the movie
  // statistics panel stays hidden.
  for (TfcLabel* name : {FormRozaz->fcLabelName, FormRozaz->fcLabelImageName,
                         FormRozaz->fcLabelAVIName, FormRozaz->fcLabelAVIImageName})
    EXPECT_EQ(Caption(name), "second.jpg");
  EXPECT_TRUE(FormRozaz->fcPanelStatisticsImage->Visible());
  EXPECT_FALSE(FormRozaz->fcPanelStatisticsAVI->Visible());
  EXPECT_TRUE(DataModule1->ActionDelete->Enabled());
  EXPECT_TRUE(DataModule1->ActionImageEffects->Enabled());
  // RowTable is indexed by row, then column, so [120][160] is the middle of the 320x240 picture.
  // The limits of 240 and 15 leave room for JPEG loss but fail if red and blue are swapped.
  const TfcPixel centre = FormRozaz->fcImagerAlbumImage->WorkBitmap()->RowTable()[120][160];
  EXPECT_GT(centre.Red, 240) << "the picture's own red";
  EXPECT_LT(centre.Blue, 15);
}

// The list of another folder does not hold the picture previewed: the preview and its name
// go with it.
TEST_F(AlbumSelectionTest, AnotherFolderTakesThePreviewOfThePictureBefore) {
  PutJpeg("shown.jpg", 32, 24);
  fs::create_directories(Pictures / "other");
  Start();
  OpenAlbum();
  ClickRow("shown.jpg");
  // Without this check the test would also pass if the preview had never been shown at all.
  ASSERT_TRUE(FormRozaz->fcImagerAlbumPreview->Visible());
  FormRozaz->ShellTreeView1->SetPath((Pictures / "other").string());
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(FormRozaz->fcImagerAlbumPreview->Visible());
  EXPECT_FALSE(FormRozaz->fcPanelStatisticsImage->Visible());
  EXPECT_EQ(Caption(FormRozaz->fcLabelName), "");
  EXPECT_FALSE(DataModule1->ActionDelete->Enabled());
}

// The blend picture is emptied for each new picture and loaded again by the album's blend row.
TEST_F(AlbumSelectionTest, TheAlbumBlendIsLoadedAgainForEachPicture) {
  PutJpeg("one.jpg", 32, 24);
  PutJpeg("two.jpg", 32, 24);
  const std::string blend = PutBmp("blend.bmp", 8, 8, clWhite);
  Start();
  // The three rows are set before any picture is chosen, so both selections below run with the
  // blend switched on.
  TwwDataInspector* album = FormRozaz->InspectorImageEffects;
  album->FindItemByTagString("Enable Image Effects")->SetEditText("True");
  album->FindItemByTagString("Image Effects Alpha Blend")->SetEditText("True");
  album->FindItemByTagString("Alpha Blend Bitmap")->SetEditText(blend);
  OpenAlbum();
  // Two pictures are needed: a blend loaded only once could still pass for one.jpg but would be
  // missing at two.jpg.
  for (const char* name : {"one.jpg", "two.jpg"}) {
    ClickRow(name);
    EXPECT_EQ(FormRozaz->fcImagerAlbumImage->BitmapOptions()->AlphaBlend()->Bitmap()->Width(), 8)
        << name;
  }
}

// A file that does not decode, or a header promising a picture too large to reserve, is
// refused before anything is shown; the picture before stays.
TEST_F(AlbumSelectionTest, APictureThatCannotBeLoadedIsReportedAndThePreviousOneStays) {
  PutJpeg("a-good.jpg", 40, 30);
  // A baseline header of 60000 x 60000 with no picture data after it.
  const std::string huge = std::string(
                               "\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03"
                               "\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                               21) +
                           std::string(64, '\0');
  // Three different failures: text under a .jpg name, a header asking for 3.6 billion pixels, and
  // an empty .bmp. The header above is built with an explicit length of 21, since a plain C string
  // would end at its first zero byte.
  const std::pair<const char*, std::string> bad[] = {
      {"b-garbage.jpg", "not a picture at all"},
      {"c-huge.jpg", huge},
      {"d-empty.bmp", ""},
  };
  for (const auto& [name, bytes] : bad) PutBytes(name, bytes);
  Start();
  OpenAlbum();
  ClickRow("a-good.jpg");
  // LogLines counts over the whole log, so the expected number grows by one with each bad file. A
  // failure logged twice, or not at all, breaks the match.
  int failures = 0;
  for (const auto& [name, bytes] : bad) {
    ClickRow(name);
    EXPECT_EQ(LogLines("Load album image file failed"), ++failures) << name;
    // 40 is the width of a-good.jpg. It must survive all three failures in a row, not just the
    // first.
    EXPECT_EQ(FormRozaz->fcImagerAlbumPreview->Picture()->Width(), 40) << name;
    EXPECT_EQ(FormRozaz->fcImagerAlbumImage->Picture()->Width(), 40) << name;
    EXPECT_TRUE(FormRozaz->fcImagerAlbumImage->Visible()) << name;
    EXPECT_EQ(Caption(FormRozaz->fcLabelSize), "40x30") << name;
  }
}

TEST_F(AlbumSelectionTest, AFolderEmptiesTheNamesAndHidesThePreviews) {
  PutJpeg("a.jpg", 16, 16);
  fs::create_directories(Pictures / "folder");
  Start();
  OpenAlbum();
  ClickRow("a.jpg");
  ClickRow("folder");
  for (TfcLabel* name : {FormRozaz->fcLabelName, FormRozaz->fcLabelImageName,
                         FormRozaz->fcLabelAVIName, FormRozaz->fcLabelAVIImageName})
    EXPECT_EQ(Caption(name), "");
  // The list type is spelled out because the pointers are of different classes, and a bare braced
  // list could not deduce a common one.
  for (TControl* preview : std::initializer_list<TControl*>{
           FormRozaz->fcImagerAlbumPreview, FormRozaz->fcImagerAlbumImage,
           FormRozaz->fcPanelStatisticsImage, FormRozaz->fcPanelStatisticsImageImage})
    EXPECT_FALSE(preview->Visible()) << preview->Name();
  EXPECT_FALSE(DataModule1->ActionDelete->Enabled());
  EXPECT_FALSE(DataModule1->ActionImageEffects->Enabled());
  // The folder still becomes the current entry, even though its name is not shown and nothing can
  // be done with it.
  EXPECT_EQ(FormRozaz->FAlbumFile, (Pictures / "folder").string());
}

// Nothing chosen: the Image page's options panel is parked with its width kept, and the
// current entry and its statistics stay as they were.
TEST_F(AlbumSelectionTest, AClickOnEmptySpaceParksTheImageOptionsPanelAndNothingElse) {
  const std::string picture = PutJpeg("a.jpg", 16, 16);
  Start("PanelImageWidth=230\r\n");
  OpenAlbum();
  ClickRow("a.jpg");
  // The panel is made 200 wide after starting with 230, so the check below can tell the width at
  // the moment of parking from the one loaded at start.
  FormRozaz->fcPanelImage->SetWidth(200);
  // The list has a single row, and a point 40 pixels below its bottom edge hits none, which clears
  // the selection.
  TestInput::MouseClick(List(), 20, List()->ItemRect(0).Bottom + 40);
  EXPECT_EQ(List()->ItemIndex(), -1);
  EXPECT_EQ(Option("PanelImageWidth")->EditText(), "200");
  // Parked means 1 pixel wide, not 0; the splitter and the hide button are hidden separately.
  EXPECT_EQ(FormRozaz->fcPanelImage->Width(), 1);
  EXPECT_FALSE(FormRozaz->Splitter3->Visible());
  EXPECT_FALSE(FormRozaz->fcImageBtnImageHide->Visible());
  EXPECT_EQ(FormRozaz->FAlbumFile, picture);
  EXPECT_EQ(Caption(FormRozaz->fcLabelName), "a.jpg");
  EXPECT_TRUE(FormRozaz->fcImagerAlbumPreview->Visible());
  ClickRow("a.jpg");
  EXPECT_EQ(FormRozaz->fcPanelImage->Width(), 200) << "a picture brings the panel back";
  EXPECT_TRUE(FormRozaz->Splitter3->Visible());
}

// Started on the Album page with nothing chosen, the Image page's options panel is parked 1
// pixel wide: its caption column shows the least width meanwhile, but keeps the width set.
TEST_F(AlbumSelectionTest, AParkedImageOptionsPanelKeepsTheCaptionWidthSet) {
  PutJpeg("a.jpg", 16, 16);
  // The first pass closes the window while the panel is still parked, the second after a picture
  // has brought it back. Both must save the same 129.
  for (bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "a picture picked" : "nothing picked");
    Start("TitleActiveButton=1\r\nCaptionWidthImage=129\r\n");
    ASSERT_EQ(FormRozaz->fcPanelImage->Width(), 1);
    if (pick) {
      ClickRow("a.jpg");
      ASSERT_GT(FormRozaz->fcPanelImage->Width(), 1);
      EXPECT_EQ(FormRozaz->InspectorImageEffects->CaptionWidth(), 129) << "shown whole again";
    }
    FormRozaz->Close1Click(nullptr);
    // The value is read from the ini file after closing, since a narrowed column width written
    // there would be lost for the next start.
    EXPECT_EQ(TIniFile((Folder / "vz.ini").string()).ReadString("Options", "CaptionWidthImage", ""),
              "129");
    // The fixture is renewed by hand so that the second pass starts a new window. The last round
    // also ends with SetUp, which leaves the framework's own closing TearDown something to undo.
    TearDown();
    SetUp();
    PutJpeg("a.jpg", 16, 16);
  }
}

TEST_F(AlbumSelectionTest, TheSavedEntryIsShownAgainAtStartUp) {
  PutJpeg("a.jpg", 16, 16);
  const std::string second = PutJpeg("b.jpg", 48, 32);
  // The saved entry alone must select the row: neither OpenAlbum nor ClickRow is called here.
  Start("TitleActiveButton=1\r\nSelectedPathName=" + second + "\r\n");
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetAlbum);
  // The rows are a.jpg and b.jpg, so index 1 is the saved one and not merely the first row.
  EXPECT_EQ(List()->ItemIndex(), 1);
  EXPECT_EQ(FormRozaz->fcImagerAlbumPreview->Picture()->Width(), 48);
  EXPECT_EQ(Caption(FormRozaz->fcLabelName), "b.jpg");
  // The wish to select the saved entry again is used up by now.
  EXPECT_FALSE(FormRozaz->FReselectAlbumFile);
}

}  // namespace
