// Deleting the album's current entry: Image page, Album tool bar and the list's Del key.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "imaging/fcImager.h"
#include "tests/album/AlbumFixture.h"

namespace fs = std::filesystem;

namespace {

// Each question asked is kept in Questions and answered with Answer, so a test plays the user by
// changing Answer before it acts.
class ImagePageDeleteTest : public AlbumTest {
 protected:
  void SetUp() override {
    AlbumTest::SetUp();
    SetDialogAnswerer([this](const TDialogRequest& Request) {
      Questions.push_back(Request.Text);
      return Answer;
    });
  }
  void TearDown() override {
    // The answerer holds a pointer to this fixture, so it is taken away before the fixture goes.
    SetDialogAnswerer({});
    AlbumTest::TearDown();
  }
  static std::string SelectedName() {
    const TShellFolder* row = List()->Selected();
    return row ? row->DisplayName : "";
  }
  // ASSERT_TRUE leaves only this function: on failure the calling test is marked failed but runs
  // on.
  static void FocusList() {
    List()->SetFocus();
    ASSERT_TRUE(List()->Focused());
  }
  static std::string StatusLine() {
    return FormRozaz->fcStatusBar1->Panels()->PanelByName("Panel0")->Text();
  }

  int Answer = IDOK;
  std::vector<std::string> Questions;
};

const char* const Question = "This action will delete the current file. Are you sure?";

// The tool bar's delete chooses the entry after the deleted one, the one before it at the end.
TEST_F(ImagePageDeleteTest, TheAlbumDeleteMovesOnToANeighbourOrHidesEveryPreview) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) PutJpeg(name, 8, 8);
  Start();
  OpenAlbum();
  struct TCase {
    const char* Deleted;
    const char* Selected;
  };
  // The order covers the three cases: a.jpg has a follower, b.jpg; c.jpg is then last, so the
  // choice falls back to b.jpg; b.jpg is then alone and leaves nothing selected.
  for (const TCase& c : {TCase{"a.jpg", "b.jpg"}, TCase{"c.jpg", "b.jpg"}, TCase{"b.jpg", ""}}) {
    ClickRow(c.Deleted);
    FocusList();
    DataModule1->ActionDelete->Execute();
    EXPECT_FALSE(fs::exists(Pictures / c.Deleted)) << c.Deleted;
    EXPECT_EQ(SelectedName(), c.Selected) << c.Deleted;
    // An empty name must give an empty entry. Joining it to Pictures would give the folder's own
    // path instead.
    EXPECT_EQ(FormRozaz->FAlbumFile, *c.Selected ? (Pictures / c.Selected).string() : "");
  }
  EXPECT_EQ(Questions.size(), 3u);
  EXPECT_TRUE(Rows().empty());
  for (TControl* preview : std::initializer_list<TControl*>{
           FormRozaz->fcImagerAlbumPreview, FormRozaz->fcImagerAlbumImage,
           FormRozaz->fcPanelStatisticsImage, FormRozaz->fcPanelStatisticsImageImage})
    EXPECT_FALSE(preview->Visible()) << preview->Name();
}

TEST_F(ImagePageDeleteTest, CancelAndFoldersDeleteNothing) {
  PutJpeg("a.jpg", 8, 8);
  fs::create_directories(Pictures / "sub");
  Start();
  OpenAlbum();
  // Cancel is tried three ways: the action, the Del key on the Album page and the Del key on the
  // Image page. Each must ask exactly once.
  Answer = IDCANCEL;
  ClickRow("a.jpg");
  FocusList();
  DataModule1->ActionDelete->Execute();
  TestInput::KeyPress(List(), VK_DELETE);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  TestInput::KeyPress(List(), VK_DELETE);
  EXPECT_EQ(Questions, std::vector<std::string>(3, Question));
  EXPECT_TRUE(fs::exists(Pictures / "a.jpg"));

  Answer = IDOK;
  Questions.clear();
  // Back to the Album page, since the Image page lists no folders to click.
  OpenAlbum();
  ClickRow("sub");
  FocusList();
  DataModule1->ActionDelete->Execute();
  TestInput::KeyPress(List(), VK_DELETE);
  EXPECT_TRUE(fs::is_directory(Pictures / "sub"));
  EXPECT_FALSE(DataModule1->ActionDelete->Enabled()) << "a folder row disables it";
  // For a folder not even the question appears, although Answer would now agree to it.
  EXPECT_TRUE(Questions.empty());
}

TEST_F(ImagePageDeleteTest, TheDelKeyDeletesTheFileOnEitherPage) {
  for (const char* name : {"a.jpg", "b.jpg"}) PutJpeg(name, 8, 8);
  Start();
  OpenAlbum();
  ClickRow("a.jpg");
  FocusList();
  TestInput::KeyPress(List(), VK_DELETE);
  EXPECT_FALSE(fs::exists(Pictures / "a.jpg"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"b.jpg"}) << "the list is read again";

  // The entry is set directly, so that the Image page opens on b.jpg without a click on its row.
  FormRozaz->FAlbumFile = (Pictures / "b.jpg").string();
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  TestInput::KeyPress(List(), VK_DELETE);
  EXPECT_FALSE(fs::exists(Pictures / "b.jpg"));
  EXPECT_EQ(Questions, std::vector<std::string>(2, Question));
}

// The file system's refusal shows in the status line and the error history; the row stays.
TEST_F(ImagePageDeleteTest, ARefusedDeleteIsReportedAndTheFileStays) {
  Start();
  // The entry is set by hand to a path outside the album, which makes this half work for every
  // user, root included.
  FormRozaz->FAlbumFile = "/proc/version";  // no user may delete it
  DataModule1->ActionDeleteImage->Execute();
  EXPECT_EQ(LogLines("Delete album file failed: /proc/version"), 1);
  EXPECT_NE(StatusLine().find("Delete album file failed: /proc/version"), std::string::npos);
  if (::geteuid() == 0) return;  // root deletes from any folder
  // The file has to be written before the folder loses its write permission.
  PutJpeg("kept.jpg", 8, 8);
  // Deleting a file needs write permission on its folder, not on the file. Read and execute are
  // kept so that the list can still be read and the picture opened.
  fs::permissions(Pictures, fs::perms::owner_read | fs::perms::owner_exec);
  OpenAlbum();
  ClickRow("kept.jpg");
  FocusList();
  TestInput::KeyPress(List(), VK_DELETE);
  // The permissions are given back before the checks, so the folder can be cleaned up whatever
  // their outcome.
  fs::permissions(Pictures, fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(Pictures / "kept.jpg"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"kept.jpg"});
  // The log holds both refusals: the one for /proc/version and the one for kept.jpg.
  EXPECT_EQ(LogLines("Delete album file failed"), 2);
}

}  // namespace
