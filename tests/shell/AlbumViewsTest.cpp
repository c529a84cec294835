/*
 * Runs the main window against a temporary settings folder to check the album page's list, tree
 * and combo box. Start writes vz.ini, creates the window and runs its start-up; the tests then
 * look at the views, the options inspector and the lines in vz.log, and Saved returns the settings
 * written on exit. A test that starts twice must free the first window in between.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "controls/fcShapeButton.h"
#include "framework/Keyboard.h"
#include "framework/ShellCtrls.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// The album page's folder views as start-up, the keys and the exit set and save them.
class AlbumViewsTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run side by side out of each other's
  // folders.
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-albumviews-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder / "My Pictures");
  }
  void TearDown() override {
    FreeMainWindow();
    fs::remove_all(Folder);
  }
  // The order matters: the settings file, the folder and the log's path must be in place before
  // DoCreate, which reads the settings and may already write to the history.
  void Start(const std::string& Settings) {
    WriteFile(Folder / "vz.ini", Settings);
    CreateMainWindow();
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    Option("Log File")->SetEditText((Folder / "vz.log").string());
    FormRozaz->DoCreate();
  }
  static TwwInspectorItem* Option(const char* Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }
  int LogLines(const std::string& Part) {
    int count = 0;
    std::istringstream in(ReadFile(Folder / "vz.log"));
    // Adds 0 or 1 for each line, so a line holding Part twice counts once.
    for (std::string line; std::getline(in, line);) count += line.find(Part) != std::string::npos;
    return count;
  }
  std::string Saved() {
    FormRozaz->ActionExitExecute(nullptr);
    return ReadFile(Folder / "vz.ini");
  }

  fs::path Folder;
};

TEST_F(AlbumViewsTest, StartUpSetsTheListsOrderAndViewStyleFromTheOptions) {
  Start("[Options]\r\nAlbumSorted=False\r\nAlbumViewStyle=1\r\n");
  EXPECT_FALSE(FormRozaz->ShellListView1->Sorted());
  EXPECT_EQ(FormRozaz->ShellListView1->ViewStyle(), vsSmallIcon);
  // Values within range are taken without a line in the history.
  EXPECT_EQ(LogLines("Album"), 0);
  const std::string saved = Saved();
  EXPECT_NE(saved.find("AlbumSorted=False"), std::string::npos) << saved;
  EXPECT_NE(saved.find("AlbumViewStyle=1"), std::string::npos) << saved;
}

TEST_F(AlbumViewsTest, AViewStyleOutsideTheFourTakesTheReportWithOneHistoryLine) {
  Start("[Options]\r\nAlbumViewStyle=7\r\n");
  EXPECT_EQ(FormRozaz->ShellListView1->ViewStyle(), vsReport);
  // The option itself is corrected too, from 7 to 3, the number of the report style.
  EXPECT_EQ(Option("AlbumViewStyle")->EditText(), "3");
  EXPECT_EQ(LogLines("\"AlbumViewStyle\""), 1);
}

TEST_F(AlbumViewsTest, CtrlAltLettersSetTheViewStyleOnTheAlbumPageOnly) {
  Start("[Options]\r\n");
  FormRozaz->fcButtonGroupTitlefcShapeBtnAlbum->SetDown(true);
  // The report comes last, so that the check after the loop starts from a style other than the
  // icons.
  const std::pair<uint16_t, TViewStyle> keys[] = {
      {'C', vsIcon}, {'S', vsSmallIcon}, {'L', vsList}, {'P', vsReport}};
  for (auto [key, style] : keys) {
    // The keys go to the options inspector, not to the list they change, so the window has to take
    // them wherever the focus is.
    TestInput::KeyPress(FormRozaz->InspectorOptions, key, {ssCtrl, ssAlt});
    EXPECT_EQ(FormRozaz->ShellListView1->ViewStyle(), style) << static_cast<char>(key);
  }
  // If Alt were not required, 'C' would switch the list to vsIcon here.
  TestInput::KeyPress(FormRozaz->InspectorOptions, 'C', {ssCtrl});
  EXPECT_EQ(FormRozaz->ShellListView1->ViewStyle(), vsReport) << "Ctrl alone does nothing";
}

TEST_F(AlbumViewsTest, TheAlbumFolderIsSavedOnlyOnceTheAlbumWasOpened) {
  const std::string pictures = (Folder / "My Pictures").string();
  Start("[Options]\r\n");
  // The tree's new root carries over to the list and the combo box.
  FormRozaz->ShellTreeView1->SetRoot(pictures);
  EXPECT_EQ(FormRozaz->ShellListView1->Root(), pictures);
  EXPECT_EQ(FormRozaz->ShellComboBox1->Path(), pictures);
  EXPECT_EQ(Saved().find("AlbumPathName=" + pictures), std::string::npos);
  FreeMainWindow();
  // Writes vz.ini afresh, so nothing saved by the first window remains.
  Start("[Options]\r\n");
  FormRozaz->ShellTreeView1->SetRoot(pictures);
  // Set by hand in place of opening the page; it is the only difference from the first run.
  FormRozaz->FAlbumOpened = true;
  EXPECT_NE(Saved().find("AlbumPathName=" + pictures), std::string::npos);
}

TEST_F(AlbumViewsTest, AFolderTheListCannotShowGoesToTheErrorHistory) {
  Start("[Options]\r\n");
  FormRozaz->ShellListView1->SetRoot((Folder / "nowhere").string());
  EXPECT_EQ(FormRozaz->ShellListView1->Count(), 0);
  EXPECT_EQ(LogLines("nowhere"), 1);
}

}  // namespace
