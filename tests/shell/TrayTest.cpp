/*
 * Drives the tray icon, its popup menu and the autostart option on a created main window, then
 * checks the form's flags, the preview timer and what reaches the disk. Options go in through the
 * inspector as text followed by a change event, while tray actions are called on DataModule1
 * directly. A dialog answerer plays the user: it records the requests and picks the menu entry a
 * test has chosen. The config folder is set before the window is created and deleted after it is
 * freed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Menus.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/Autostart.h"
#include "platform/Registry.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class TrayTest : public ::testing::Test {
 protected:
  // The environment variable is set before CreateMainWindow, so that anything the window takes
  // from the config home comes from the test's folder. The process id and test name keep parallel
  // runs apart.
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-tray-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    ::setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
    CreateMainWindow();
    // A menu is answered with the chosen entry's command, or 0 for none. The pause flag is sampled
    // in here because the menu has already lifted its pause when Popup returns.
    Previous = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Asked.push_back(Request);
      if (Request.Kind != dkPopupMenu) return IDOK;
      PausedWhileMenuOpen = FormRozaz->FPreviewPaused;
      return MenuChoice ? static_cast<int>(MenuChoice->Command()) : 0;
    });
  }
  // The answerer captures this fixture, so it is taken out before the window is freed and the
  // fixture dies.
  void TearDown() override {
    SetDialogAnswerer(Previous);
    FreeMainWindow();
    fs::remove_all(Folder);
  }
  void SetOption(const char* Key, bool On) {
    FormRozaz->InspectorOptions->FindItemByTagString(Key)->SetEditText(On ? "True" : "False");
  }
  // Commits the option the way the inspector does: value first, then its change event.
  void Commit(const char* Key, bool On) {
    SetOption(Key, On);
    TwwInspectorItem* item = FormRozaz->InspectorOptions->FindItemByTagString(Key);
    ASSERT_TRUE(item->OnItemChanged);
    item->OnItemChanged(FormRozaz->InspectorOptions, item, On ? "True" : "False");
  }
  bool RunValueExists() {
    TRegistry run;
    run.RootKey = HKEY_LOCAL_MACHINE;
    return run.OpenKey(kRunKey, false) && run.ValueExists("Quellor VadOze");
  }

  fs::path Folder;
  TDialogAnswerer Previous;
  std::vector<TDialogRequest> Asked;
  TMenuItem* MenuChoice = nullptr;  // the tray menu's answer; none dismisses it
  bool PausedWhileMenuOpen = false;
};

// Each pass stores one hide value, switches the icon on and expects the tray to have taken that
// value, then commits the opposite to show that the hide option also acts by itself.
TEST_F(TrayTest, IconOptionWithoutANotificationAreaFailsQuietlyAndTakesHideFromItsOption) {
  TTrayIcon* tray = DataModule1->TrayIcon;
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    SetOption("Hide minimized window", hide);
    EXPECT_NO_THROW(Commit("Show VadOze icon in system tray", true));
    EXPECT_FALSE(tray->Visible());
    EXPECT_EQ(tray->Hide(), hide);
    Commit("Hide minimized window", !hide);
    EXPECT_EQ(tray->Hide(), !hide);
  }
  EXPECT_TRUE(Asked.empty());
}

TEST_F(TrayTest, MinimizeStopsTheFrameCycleUnlessMotionWatchesAConnectedDriver) {
  const struct {
    bool Motion, Connected, PreviewKeepsRunning;
  } table[] = {
      {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.Motion) + std::to_string(row.Connected));
    SetOption("Enable motion detection", row.Motion);
    FormRozaz->FDriverConnected = row.Connected;
    // The row before left the window minimised and perhaps the timer stopped, so both are put back
    // for the rows to start alike.
    FormRozaz->FMinimized = false;
    DataModule1->TimerPreview->SetEnabled(true);
    DataModule1->TrayIcon->Minimize();
    EXPECT_TRUE(FormRozaz->FMinimized);
    EXPECT_EQ(DataModule1->TimerPreview->Enabled(), row.PreviewKeepsRunning);
  }
}

TEST_F(TrayTest, RestoreShowsTheWindowForGoodAndRestartsThePreviewOfAConnectedDriver) {
  DataModule1->TrayIcon->Minimize();
  EXPECT_FALSE(FormRozaz->FWindowShown);  // no focus changes before the first restore
  // The unconnected pass comes first and ends with the timer off, so the connected pass shows it
  // being turned on again.
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected);
    FormRozaz->FDriverConnected = connected;
    DataModule1->TrayIcon->Minimize();
    DataModule1->TrayIcon->Restore();
    EXPECT_FALSE(FormRozaz->FMinimized);
    EXPECT_TRUE(FormRozaz->FWindowShown);
    EXPECT_TRUE(FormRozaz->Visible());
    EXPECT_EQ(DataModule1->TimerPreview->Enabled(), connected);
  }
}

TEST_F(TrayTest, TheMenuPausesThePreviewWhileOpenAndClosingItByAnyWayResumesIt) {
  TPopupMenu* menu = DataModule1->PopupMenuTray;
  // The cast gives both entries one type, without which the loop's initializer list cannot be
  // deduced.
  for (TMenuItem* choice : {static_cast<TMenuItem*>(nullptr), DataModule1->MenuItemOpen}) {
    SCOPED_TRACE(choice ? "Open" : "dismissed");
    MenuChoice = choice;
    // Cleared so that the first round's sample cannot satisfy the second.
    PausedWhileMenuOpen = false;
    FormRozaz->FMinimized = true;
    menu->Popup(0, 0);
    EXPECT_TRUE(PausedWhileMenuOpen);
    EXPECT_FALSE(FormRozaz->FPreviewPaused);
  }
  // The chosen "Open" clicks once the menu's event is over.
  EXPECT_TRUE(TestInput::WaitUntil([] { return !FormRozaz->FMinimized; }));
  EXPECT_TRUE(FormRozaz->FWindowShown);
  EXPECT_TRUE(FormRozaz->Visible());
}

// With no MenuChoice the menu is dismissed, and closing it must put back the pause it found
// instead of clearing the flag.
TEST_F(TrayTest, APauseHeldBeforeTheMenuOpenedOutlastsItsDismissal) {
  FormRozaz->FPreviewPaused = true;  // say an upload is running
  DataModule1->PopupMenuTray->Popup(0, 0);
  EXPECT_TRUE(FormRozaz->FPreviewPaused);
}

TEST_F(TrayTest, ExitRequestsTheExit) {
  EXPECT_EQ(DataModule1->MenuItemExit->Hint(), "Application Close");
  FormRozaz->FSettingsFolder = Folder.string() + "/";
  DataModule1->MenuItemExit->Click();
  EXPECT_TRUE(FormRozaz->FComposing);  // the exit path ran: the cycles are blocked
  EXPECT_TRUE(fs::exists(Folder / "vz.ini"));
  EXPECT_FALSE(FormRozaz->Visible());
}

// One option drives two records, the Run value and the autostart entry file, which must appear and
// vanish together. The quotes keep a path with spaces in one piece.
TEST_F(TrayTest, AutostartOnWritesTheQuotedProgramPathAndOffRemovesIt) {
  Commit("Start with Windows", true);
  TRegistry run;
  run.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(run.OpenKey(kRunKey, false));
  EXPECT_EQ(run.ReadString("Quellor VadOze"), "\"" + Application->ExeName() + "\"");
  EXPECT_TRUE(fs::exists(AutostartEntryFileName("Quellor VadOze")));

  Commit("Start with Windows", false);
  EXPECT_FALSE(RunValueExists());
  EXPECT_FALSE(fs::exists(AutostartEntryFileName("Quellor VadOze")));
  Commit("Start with Windows", false);  // off again: nothing to remove, nothing said
  EXPECT_FALSE(RunValueExists());
  EXPECT_TRUE(Asked.empty());
}

TEST_F(TrayTest, AutostartWriteFailureIsShownAndWrittenToTheHistory) {
  const fs::path log = Folder / "history.log";
  FormRozaz->InspectorOptions->FindItemByTagString("Log File")->SetEditText(log.string());
  // An entry file that cannot be written: a folder stands in its place.
  fs::create_directories(AutostartEntryFileName("Quellor VadOze"));
  Commit("Start with Windows", true);
  // Fatal on a wrong count, because the lines below index the first request.
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Kind, dkMessageBox);
  EXPECT_EQ(Asked[0].Caption, "Quellor VadOze");
  EXPECT_EQ(Asked[0].Flags, MB_OK);
  std::ifstream in(log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("  " + Asked[0].Text + "\r\n"), std::string::npos);
  // An empty text would let the search above match any line that ends in two spaces.
  EXPECT_FALSE(Asked[0].Text.empty());
}

}  // namespace
