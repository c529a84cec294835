/*
 * Uses the Album and Image pages as a user would, on a picture folder the test writes, and checks
 * layout, folder navigation, sorting, view styles and what is saved on exit. Start brings up the
 * window and OpenAlbum makes the visit that lists the folder, so rows can be clicked only after
 * both. Tree, path combo and list follow one current folder, and FAlbumFile holds the current
 * entry that the Image page shows. Settings are written to vz.ini by the exit action, so tests
 * that look for them in the file run that action first.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/Keyboard.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "framework/TestKeyInput.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBComboDlg.h"
#include "tests/album/AlbumFixture.h"

namespace fs = std::filesystem;

namespace {

using AlbumPageTest = AlbumTest;

TEST_F(AlbumPageTest, ThePathComboSitsOverTheTreeAndThePreviewBesideItsStatistics) {
  PutJpeg("a.jpg", 64, 48);
  Start();
  OpenAlbum();
  // One click fills the picture controls of both pages, so those of the Image page can be measured
  // below without going there.
  ClickRow("a.jpg");
  TShellComboBox* combo = FormRozaz->ShellComboBox1;
  TShellTreeView* tree = FormRozaz->ShellTreeView1;
  EXPECT_EQ(combo->Top(), 0);
  EXPECT_EQ(tree->Top(), combo->Height());
  EXPECT_EQ(tree->Width(), FormRozaz->fcPanelAlbumLeft->Width());
  TControl* preview = FormRozaz->fcImagerAlbumPreview;
  TControl* statistics = FormRozaz->fcPanelStatisticsImage;
  EXPECT_GE(preview->Top(), tree->Top() + tree->Height()) << "under the tree";
  EXPECT_LE(preview->Top() + preview->Height(), FormRozaz->fcPanelAlbumLeft->Height());
  EXPECT_LT(statistics->Left() + statistics->Width(), preview->Left()) << "statistics left of it";
  EXPECT_GE(statistics->Left(), 0);
  // Comparing the middles shows that the statistics are centred on the preview, whatever the
  // heights of the two.
  EXPECT_EQ(statistics->Top() + statistics->Height() / 2, preview->Top() + preview->Height() / 2);
  // On the Image page the picture keeps its size beside its statistics, bottoms level.
  TControl* picture = FormRozaz->fcImagerAlbumImage;
  TControl* imageStatistics = FormRozaz->fcPanelStatisticsImageImage;
  EXPECT_EQ(picture->Width(), 64);
  EXPECT_EQ(imageStatistics->Top() + imageStatistics->Height(), picture->Top() + picture->Height());
  EXPECT_LT(imageStatistics->Left() + imageStatistics->Width(), picture->Left());
}

// The picture's area of the Image page holds no white (an empty imager paints white).
static int WhitePixelsOfThePicturesArea() {
  // The whole panel is grabbed and each white pixel adds one, so a failing check also reports how
  // large the white area is.
  std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz->fcPanelAlbumImage);
  int white = 0;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x) white += shot->Canvas()->Pixels(x, y) == clWhite;
  return white;
}

TEST_F(AlbumPageTest, AnEmptyAlbumShowsNoPictureOnTheImagePageOnAnyVisit) {
  Start();
  // The Image page is opened before the Album page has ever been visited, so no album folder has
  // been set up yet.
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  Settle();
  EXPECT_FALSE(FormRozaz->fcImagerAlbumImage->Visible());
  EXPECT_EQ(WhitePixelsOfThePicturesArea(), 0) << "first visit";
  OpenAlbum();
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  Settle();
  EXPECT_EQ(WhitePixelsOfThePicturesArea(), 0) << "after the Album page";
  // A file that is no picture leaves the area as it was.
  PutBytes("broken.jpg", "not a picture");
  // The file was written while the program ran. ClickRow asserts that its name is listed, so this
  // visit has to pick up the new file.
  OpenAlbum();
  ClickRow("broken.jpg");
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  Settle();
  // At least one line is enough, as the test does not fix how often the file is tried between the
  // click and the page change.
  EXPECT_GE(LogLines("Load album image file failed"), 1);
  EXPECT_EQ(WhitePixelsOfThePicturesArea(), 0) << "after a file that is no picture";
}

TEST_F(AlbumPageTest, TheFirstVisitMakesMyPicturesTheAlbumRootWhenNoneIsSaved) {
  // The fixture has already made this folder, so it is removed to leave the program something to
  // create.
  fs::remove_all(Pictures);
  Start();
  EXPECT_FALSE(fs::exists(Pictures)) << "made on the first visit, not at start-up";
  OpenAlbum();
  EXPECT_TRUE(fs::is_directory(Pictures));
  EXPECT_EQ(FormRozaz->ShellTreeView1->Path(), Pictures.string());
  EXPECT_EQ(FormRozaz->ShellComboBox1->Path(), Pictures.string());
  EXPECT_EQ(List()->Root(), Pictures.string());
  EXPECT_TRUE(FormRozaz->FAlbumOpened);
}

TEST_F(AlbumPageTest, ASavedAlbumFolderIsTheRootAndIsSavedBack) {
  const fs::path saved = Folder / "saved";
  fs::create_directories(saved / "inner");
  // The line is added to the [Options] section that Start writes, so the program reads it as a
  // setting from an earlier run.
  Start("AlbumPathName=" + saved.string() + "\r\n");
  OpenAlbum();
  EXPECT_EQ(List()->Root(), saved.string());
  FormRozaz->ActionExitExecute(nullptr);
  EXPECT_NE(ReadFile(Folder / "vz.ini").find("AlbumPathName=" + saved.string()), std::string::npos);
}

TEST_F(AlbumPageTest, TheToolBarGoesHomeBackAndRefreshes) {
  fs::create_directories(Pictures / "inner");
  Start();
  OpenAlbum();
  // The subfolder is the only entry, so it is row 0.
  const TRect inner = List()->ItemRect(0);
  TestInput::MouseDblClick(List(), inner.Left + 5, (inner.Top + inner.Bottom) / 2);
  EXPECT_EQ(List()->Root(), (Pictures / "inner").string());
  EXPECT_TRUE(FormRozaz->FAlbumFile.empty()) << "a folder opened is no current entry";
  // The file is written behind the list's back, and the row is expected only after the refresh.
  PutJpeg("inner/new.jpg", 8, 8);
  DataModule1->ActionRefresh->Execute();
  EXPECT_EQ(Rows(), std::vector<std::string>{"new.jpg"});
  DataModule1->ActionBack->Execute();
  EXPECT_EQ(List()->Root(), Pictures.string());
  // The tree is moved directly, without the Back or Home action. The action's state must then
  // follow from the current folder, not from which action ran last.
  FormRozaz->ShellTreeView1->SetPath((Pictures / "inner").string());
  // Update is called by hand because the enabled state is worked out there, and the test does not
  // wait for the program's idle time.
  DataModule1->ActionBack->Update();
  EXPECT_TRUE(DataModule1->ActionBack->Enabled()) << "below the root";
  DataModule1->ActionHome->Execute();
  EXPECT_EQ(FormRozaz->ShellTreeView1->Path(), Pictures.string());
  DataModule1->ActionBack->Update();
  EXPECT_FALSE(DataModule1->ActionBack->Enabled()) << "at the root";
}

// In a hint, the text before the bar is the short one for the pop-up and the text after it the
// long one. The comparison is exact, down to the space that ends "Small icon ".
TEST_F(AlbumPageTest, TheActionsCarryTheirCaptionsAndHints) {
  Start();
  const struct {
    TAction* Action;
    const char* Caption;
    const char* Hint;
  } actions[] = {
      {DataModule1->ActionHome, "Home",
       "Home directory|Go to home directory \"My Pictures\". Ctl+Alt+H"},
      {DataModule1->ActionBack, "Back",
       "Back to previous directory|Back to previous directory. Ctl+Alt+B"},
      {DataModule1->ActionRefresh, "Refresh",
       "Refresh table contents|Refresh table contents. Ctl+Alt+R"},
      {DataModule1->ActionDelete, "Delete",
       "Delete file or directory|Delete file or directory. Del"},
      {DataModule1->ActionViewAlbum, "View", "Select view style|Select view style"},
      {DataModule1->ActionIcon, "Icon", "Icon table style  Ctl+Alt+C"},
      {DataModule1->ActionSmallIcon, "Small icon ", "Small icon table style Ctl+Alt+S"},
      {DataModule1->ActionList, "List", "List table style Ctl+Alt+L"},
      {DataModule1->ActionReport, "Report", "Report table style Ctl+Alt+P"},
      {DataModule1->ActionSorted, "Sorted", "Sort table content"},
  };
  for (const auto& a : actions) {
    EXPECT_EQ(a.Action->Caption(), a.Caption) << a.Caption;
    EXPECT_EQ(a.Action->Hint(), a.Hint) << a.Caption;
  }
}

// The styles are one radio group whose tags the module's creation sets; the update marks the
// style the list shows, however it was set.
TEST_F(AlbumPageTest, TheViewStyleActionsSetTheStyleThatIsSavedAndShowTheListsStyle) {
  Start();
  const std::pair<TAction*, TViewStyle> styles[] = {{DataModule1->ActionIcon, vsIcon},
                                                    {DataModule1->ActionSmallIcon, vsSmallIcon},
                                                    {DataModule1->ActionList, vsList},
                                                    {DataModule1->ActionReport, vsReport}};
  for (auto [action, style] : styles) {
    // The tag is the style's own value, which lets the actions share one handler that reads the
    // style from its sender.
    EXPECT_EQ(action->Tag, style);
    action->Execute();
    EXPECT_EQ(List()->ViewStyle(), style);
  }
  DataModule1->ActionSmallIcon->Execute();
  // The style is changed past the actions, so the marks are out of date until the updates below
  // read it from the list.
  List()->SetViewStyle(vsList);
  for (auto [action, style] : styles) action->Update();
  EXPECT_TRUE(DataModule1->ActionList->Checked());
  EXPECT_FALSE(DataModule1->ActionSmallIcon->Checked());
  // The list starts sorted, so running the action once switches sorting off.
  DataModule1->ActionSorted->Execute();
  EXPECT_FALSE(List()->Sorted());
  FormRozaz->ActionExitExecute(nullptr);
  const std::string saved = ReadFile(Folder / "vz.ini");
  // The style is saved as its number, and the vsList set above is 2.
  EXPECT_NE(saved.find("AlbumViewStyle=2"), std::string::npos);
  EXPECT_NE(saved.find("AlbumSorted=False"), std::string::npos);
}

// Sizes compare as the texts they show ("10 KB" before "9 KB"), names ignoring case.
TEST_F(AlbumPageTest, AColumnClickSortsByTheShownTextsIgnoringCase) {
  PutBytes("b.jpg", std::string(9 * 1024, 'x'));
  PutBytes("A.jpg", std::string(10 * 1024, 'x'));
  PutBytes("c.JPG", std::string(100, 'x'));
  Start();
  OpenAlbum();
  // Sorting is switched off first, so the order seen afterwards comes from the column click.
  List()->SetSorted(false);
  FormRozaz->ShellListView1ColumnClick(List(), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A.jpg", "b.jpg", "c.JPG"}));
  std::vector<std::string> sizes;
  FormRozaz->ShellListView1ColumnClick(List(), 1);
  // The name is the row's own text, so the first sub-item belongs to column 1, the size.
  for (int i = 0; i < List()->Count(); ++i) sizes.push_back(List()->Folders(i)->SubItems[0]);
  EXPECT_TRUE(
      std::is_sorted(sizes.begin(), sizes.end(),
                     [](const auto& A, const auto& B) { return AnsiCompareText(A, B) < 0; }))
      << sizes[0] << ", " << sizes[1] << ", " << sizes[2];
  const std::vector<std::string> rows = Rows();
  // As texts, "10 KB" and "9 KB" differ at the first character, and '1' comes before '9'. A sort
  // by bytes would put the 9 KB file first.
  EXPECT_LT(std::find(rows.begin(), rows.end(), "A.jpg"),
            std::find(rows.begin(), rows.end(), "b.jpg"))
      << "10 KB before 9 KB";
}

TEST_F(AlbumPageTest, EnterOrADoubleClickOnAFileShowsItOnTheImagePage) {
  const std::string a = PutJpeg("a.jpg", 16, 16);
  // The two pictures differ in width, so the 24 checked at the end tells that b.jpg is the one
  // shown.
  const std::string b = PutJpeg("b.jpg", 24, 16);
  Start();
  OpenAlbum();
  ClickRow("a.jpg");
  TestInput::KeyDown(List(), VK_RETURN);
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetImage);
  EXPECT_EQ(FormRozaz->FAlbumFile, a);
  FormRozaz->fcImagerAlbumImageDblClick(nullptr);
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetAlbum) << "and back";
  const TRect second = List()->ItemRect(1);
  TestInput::MouseDblClick(List(), second.Left + 5, (second.Top + second.Bottom) / 2);
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetImage);
  EXPECT_EQ(FormRozaz->FAlbumFile, b);
  EXPECT_EQ(FormRozaz->fcImagerAlbumImage->Width(), 24);
}

TEST_F(AlbumPageTest, TheImagePageFirstReachedFromTheAlbumCentresItsHideButtonBelowTheTools) {
  PutJpeg("a.jpg", 16, 16);
  Start();
  OpenAlbum();
  const TRect row = List()->ItemRect(0);
  // The double click leads to the Image page without its title button, so the layout has to be
  // done on this way in as well.
  TestInput::MouseDblClick(List(), row.Left + 5, (row.Top + row.Bottom) / 2);
  Settle();
  ASSERT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetImage);
  TControl* button = FormRozaz->fcImageBtnImageHide;
  TControl* tools = FormRozaz->ActionToolBarImage;
  ASSERT_TRUE(button->Visible());
  // Centres the button in the space under the tool bar. With a panel of 400, tools of 40 and a
  // button of 60, (400 + 40 - 60) / 2 = 190, so the button spans 190 to 250 around 220, the middle
  // of 40 to 400.
  EXPECT_EQ(button->Top(),
            (FormRozaz->fcPanelImage->Height() + tools->Height() - button->Height()) / 2);
  EXPECT_GE(button->Top(), tools->Top() + tools->Height()) << "not hidden under the tool bar";
}

TEST_F(AlbumPageTest, ArrowKeysChooseTheNextEntryAndTypingStopsAtTheLastRow) {
  PutJpeg("a.jpg", 16, 16);
  const std::string b = PutJpeg("b.jpg", 24, 16);
  Start();
  OpenAlbum();
  ClickRow("a.jpg");
  // The key alone must move the selection and load the new entry, as no click follows.
  TestInput::KeyPress(List(), VK_DOWN);
  EXPECT_EQ(FormRozaz->FAlbumFile, b);
  EXPECT_EQ(FormRozaz->fcImagerAlbumPreview->Picture()->Width(), 24);
  char typed = 'x';
  FormRozaz->ShellListView1KeyPress(List(), typed);
  // The handler takes the character by reference, and setting it to 0 swallows the key. That
  // happens on the last row, b.jpg, while on row 0 the character passes through unchanged.
  EXPECT_EQ(typed, 0);
  List()->SetItemIndex(0);
  typed = 'x';
  FormRozaz->ShellListView1KeyPress(List(), typed);
  EXPECT_EQ(typed, 'x');
}

TEST_F(AlbumPageTest, MovingTheSplitterKeepsItsPlaceAndTheEntrySelected) {
  // Written first but listed second: b.jpg is not row 0, so a selection that fell back to the
  // first row would be noticed.
  const std::string b = PutJpeg("b.jpg", 16, 16);
  PutJpeg("a.jpg", 16, 16);
  Start();
  OpenAlbum();
  ClickRow("b.jpg");
  FormRozaz->fcPanelAlbumLeft->SetWidth(300);
  FormRozaz->Splitter2Moved(FormRozaz->Splitter2);
  EXPECT_EQ(FormRozaz->FAlbumSplitterPos, FormRozaz->Splitter2->Left());
  // The splitter stands at the right edge of the left panel, so its position equals the panel's
  // width, and the same number is saved on exit.
  EXPECT_EQ(FormRozaz->Splitter2->Left(), 300);
  EXPECT_EQ(List()->Selected()->PathName, b);
  FormRozaz->ActionExitExecute(nullptr);
  EXPECT_NE(ReadFile(Folder / "vz.ini").find("SplitterAlbum=300"), std::string::npos);
}

// A folder row that names no folder starts its dialog in the album's folder once there is one.
TEST_F(AlbumPageTest, TheFolderPickersAndTheFolderSourceFallBackToTheAlbumsFolder) {
  const fs::path album = Folder / "album";
  fs::create_directories(album);
  // The hard disk folder named here is never created, so DirectoryInUse has to pass it over and
  // return the album's folder.
  Start("AlbumPathName=" + album.string() +
        "\r\nHard disk directory Name=" + (Folder / "gone").string() + "\r\n");
  OpenAlbum();
  EXPECT_EQ(FormRozaz->DirectoryInUse(), album.string());
  for (const char* editor : {"wwDBComboDlgLocallyFile", "wwDBComboDlgMotion"}) {
    auto* dialog = dynamic_cast<TwwDBComboDlg*>(FormRozaz->FindComponent(editor));
    ASSERT_TRUE(dialog);
    // An empty text names no folder, which is the case that calls for the fallback.
    dialog->SetText("");
    std::string shown;
    // The answerer takes the place of the dialog: it notes the folder the dialog would start in
    // and cancels, so no choice is stored.
    SetDialogAnswerer([&](const TDialogRequest& R) {
      shown = *R.Value;
      return IDCANCEL;
    });
    dialog->OnCustomDlg(dialog);
    // The answerer refers to the local variable shown, so it must be removed before this round of
    // the loop ends.
    SetDialogAnswerer(nullptr);
    EXPECT_EQ(shown, album.string()) << editor;
  }
}

}  // namespace

// The first click in the list after a folder was chosen in the tree is the list's: a double
// click on a file of the folder opens it on the Image page.
TEST_F(AlbumPageTest, AfterAFolderClickedInTheTreeADoubleClickOpensAFileOfIt) {
  PutJpeg("a.jpg", 16, 16);
  std::filesystem::create_directories(Pictures / "sub");
  const std::string inside = PutJpeg("sub/c.jpg", 24, 16);
  Start();
  OpenAlbum();
  ClickRow("a.jpg");  // a file chosen: the folder's click then lays the page out anew
  Settle();
  TShellTreeView* tree = FormRozaz->ShellTreeView1;
  // The album holds one folder besides the picture, so the first child of the root is that folder.
  HTREEITEM sub = tree->GetChild(tree->GetRoot());
  ASSERT_NE(sub, nullptr);
  TRect node;
  ASSERT_TRUE(tree->GetItemRect(sub, true, node));
  // A quick click, as the windowing system reports it: the release waits in the queue while
  // the press lists the folder.
  TestInput::QueueMouseClick(tree, node.Left + 3, (node.Top + node.Bottom) / 2);
  // Settling lets the queued release arrive and the list fill before the rows are read.
  Settle();
  ASSERT_EQ(Rows(), std::vector<std::string>{"c.jpg"});
  TestInput::AdvanceTime(1000);  // not a double click with the tree's click
  const TRect row = List()->ItemRect(0);
  TestInput::MouseDblClick(List(), row.Left + 5, (row.Top + row.Bottom) / 2);
  Settle();
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetImage);
  // The entry must be the file inside the subfolder, which shows that the list took both clicks
  // for itself and none was lost to the tree.
  EXPECT_EQ(FormRozaz->FAlbumFile, inside);
}
