/*
 * Drives the main window through its closes and exits and checks what they leave behind: vz.ini,
 * the error history, the busy flags and the tray or task bar state. The fixture gives a test its
 * own folder, points the window's settings and history there, and remembers the history so far, so
 * that LogWritten returns just what was added. A test sets options, calls an exit path and reads
 * the file back through Settings. Since an exit leaves its flags set on the window, tests that
 * loop over a table call TearDown and SetUp between rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/fcShapeButton.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Messages.h"
#include "framework/TestInput.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/ErrorHistory.h"
#include "shell/FormRozaz.h"
#include "shell/SettingsFile.h"
#include "tests/TestFiles.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// The folder is made before the window and removed after it, so what the window writes during its
// life has a place to go.
class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-shutdown-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    CreateMainWindow();
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    // A history of this test's own: other tests write the program folder's at the same time.
    LogPath = (Folder / "vz.log").string();
    SetOption("Log File", LogPath);
    // Read after the option is set and before the test acts, so that the length of this text marks
    // where the test's own entries begin.
    LogBefore = ReadFile(LogPath);
  }
  void TearDown() override {
    FreeMainWindow();
    fs::remove_all(Folder);
  }
  void SetOption(const char* Key, const std::string& Text) {
    FormRozaz->InspectorOptions->FindItemByTagString(Key)->SetEditText(Text);
  }
  // What this run appended to the error history.
  std::string LogWritten() { return ReadFile(LogPath).substr(LogBefore.size()); }
  std::string Settings() { return ReadFile(Folder / "vz.ini"); }
  // The window as the application's main form, as the program makes it.
  void BecomeMainForm() {
    // The window SetUp made was not created through the application, so it is replaced. The new
    // one knows nothing of the test's folder or history, hence the two settings are made again.
    delete FormRozaz;
    Application->CreateForm(FormRozaz);
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    SetOption("Log File", LogPath);
    FormRozaz->Show();
    TestInput::WaitUntilShown(FormRozaz);
  }
  // Lets posted messages run, so that a close or a change of window state has taken effect before
  // it is checked.
  static void Settle() { TestInput::WaitUntilIdle(); }
  TwwDBComboBox* Combo(const char* Name) {
    // Gives null both for an unknown name and for a component of another type; callers assert on
    // it before use.
    return dynamic_cast<TwwDBComboBox*>(FormRozaz->FindComponent(Name));
  }

  fs::path Folder;
  std::string LogPath;
  std::string LogBefore;
};

TEST_F(ShutdownTest, ClosingWithoutExitHidesToTheTrayAndKeepsRunning) {
  // As the main form, a close that is not refused would end the message loop.
  delete FormRozaz;
  Application->CreateForm(FormRozaz);
  FormRozaz->FSettingsFolder = Folder.string() + "/";
  // Without these two preconditions, finding the application still running at the end would prove
  // nothing.
  ASSERT_EQ(Application->MainForm(), FormRozaz);
  ASSERT_FALSE(Application->Terminated());
  // The button is put down by hand and its handler called directly; the handler must let the
  // button up again for the next click.
  FormRozaz->fcShapeBtnExit->SetDown(true);
  FormRozaz->fcShapeBtnExit->OnClick(FormRozaz->fcShapeBtnExit);
  EXPECT_TRUE(FormRozaz->FMinimized);
  EXPECT_FALSE(FormRozaz->fcShapeBtnExit->Down());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_FALSE(fs::exists(Folder / "vz.ini"));
  // The next test finds these flags set after a real exit, so one set here would mean that part of
  // the shutdown had run.
  EXPECT_FALSE(FormRozaz->FComposing || FormRozaz->FFtpBusy || FormRozaz->FSaveBusy ||
               FormRozaz->FMotionBusy || FormRozaz->FConnectBusy || FormRozaz->FLiveCheckBusy);
  EXPECT_EQ(LogWritten(), "");
}

TEST_F(ShutdownTest, EveryExitPathSavesTheViewStateAndEndsTheRun) {
  // The handlers are called directly, with no sender, so they must not depend on one.
  const std::function<void()> exits[] = {
      [] { FormRozaz->Close1Click(nullptr); },
      [] { FormRozaz->ActionExitExecute(nullptr); },
      // A session end whose flag says it was cancelled ends the program all the same.
      [] { FormRozaz->Perform(WM_ENDSESSION, 0, 0); },
  };
  for (const auto& exit : exits) {
    // The first round also discards the window from the fixture's own SetUp, so that the three
    // exits start alike; the last window is left to the final TearDown.
    TearDown();
    SetUp();
    // The numbers all differ, so a value saved under the wrong key shows up: the video width 352,
    // for example, must come back as PanelWidth and not as FormWidth.
    FormRozaz->SetBounds(37, 41, 700, 500);
    FormRozaz->FVideoWidth = 352;
    FormRozaz->FVideoHeight = 288;
    FormRozaz->InspectorOptions->SetCaptionWidth(150);
    SetOption("Vadoze Relay IP Address", "10.1.2.3:81");
    exit();
    const std::string ini = Settings();
    for (const char* line :
         {"FormLeft=37", "FormTop=41", "FormWidth=700", "FormHeight=500", "PanelWidth=352",
          "PanelHeight=288", "CaptionWidthOptions=150", "[Relay]"})
      EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
    // Matches the value after the equals sign without fixing the key it is stored under.
    EXPECT_NE(ini.find("=10.1.2.3:81"), std::string::npos) << ini;
    EXPECT_FALSE(FormRozaz->FExitRequested);  // a further close only hides
    EXPECT_TRUE(FormRozaz->FComposing && FormRozaz->FFtpBusy && FormRozaz->FSaveBusy &&
                FormRozaz->FMotionBusy && FormRozaz->FConnectBusy && FormRozaz->FLiveCheckBusy &&
                FormRozaz->FPreviewPaused);
    const std::string log = LogWritten();
    // Guards the subtraction below: with fewer than 6 characters the unsigned result would wrap
    // and substr would throw. The ending is two spaces and two CR LF pairs, 2 + 4 = 6.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log.substr(log.size() - 6), "  \r\n\r\n") << log;
  }
}

TEST_F(ShutdownTest, TheGamerViewSavesOnlyItsPositionAndKeepsTheNormalGeometry) {
  SetOption("Gamer View Enable", "True");
  // These options hold the normal view's geometry. The window itself stands at 70, 80 and is 300
  // wide, so the file must show 70 and 80 under the gamer keys while 640 and 5 stay as they were.
  SetOption("FormWidth", "640");
  SetOption("FormLeft", "5");
  FormRozaz->SetBounds(70, 80, 300, 200);
  FormRozaz->Close1Click(nullptr);
  const std::string ini = Settings();
  for (const char* line : {"FormLeftGamer=70", "FormTopGamer=80", "FormWidth=640", "FormLeft=5"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(ShutdownTest, ExitFromTheTrayWhileTheWindowIsHiddenStillSaves) {
  FormRozaz->Show();
  // Set by hand, so that the exit meets a window that was shown and then hidden, not one that has
  // yet to appear.
  FormRozaz->FWindowShown = true;
  FormRozaz->Hide();
  FormRozaz->Close1Click(nullptr);
  EXPECT_NE(Settings().find("FormWidth="), std::string::npos);
  EXPECT_TRUE(FormRozaz->FComposing);
}

// The box that tells the user is answered here, as a user would, so that on a desktop the
// test does not wait on it.
TEST_F(ShutdownTest, AFailedSaveIsReportedAndTheShutdownGoesOn) {
  // This folder is not created, so the settings file cannot be either. The history keeps its own
  // path in Folder, where the failure can still be read.
  FormRozaz->FSettingsFolder = (Folder / "missing").string() + "/";
  int asked = 0;
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest&) {
    ++asked;
    return IDOK;
  });
  FormRozaz->Close1Click(nullptr);
  // The answerer refers to a local counter, so the previous one goes back before the test returns.
  SetDialogAnswerer(previous);
  EXPECT_EQ(asked, 1);
  const std::string log = LogWritten();
  EXPECT_NE(log.find("Cannot create file"), std::string::npos) << log;
  EXPECT_NE(log.find("vz.ini"), std::string::npos) << log;
  // The same ending as after a successful exit, so the history was closed in the usual way despite
  // the error.
  EXPECT_EQ(log.substr(log.size() - 6), "  \r\n\r\n") << log;
  EXPECT_TRUE(FormRozaz->FComposing);
}

// Settings that cannot be written (here a folder stands where the file goes, which even a
// superuser cannot replace) are lost with the exit: the user is told in a message box, on
// standard error and in the history, and the exit completes.
TEST_F(ShutdownTest, SettingsThatCannotBeSavedAreReportedToTheUserAndTheExitCompletes) {
  fs::create_directories(Folder / "vz.ini");
  std::vector<TDialogRequest> asked;
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
    // The request is copied so that its caption and text can be examined after the box is gone.
    asked.push_back(Request);
    return IDOK;
  });
  // The capture spans just the exit, so the text compared below comes from it.
  testing::internal::CaptureStderr();
  FormRozaz->Close1Click(nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  SetDialogAnswerer(previous);
  // Fatal, since the checks below index the first request.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Caption, "Quellor VadOze");
  EXPECT_NE(asked[0].Text.find((Folder / "vz.ini").string()), std::string::npos) << asked[0].Text;
  EXPECT_NE(asked[0].Text.find("not a regular file"), std::string::npos) << asked[0].Text;
  EXPECT_NE(errors.find(asked[0].Text), std::string::npos) << errors;
  EXPECT_NE(LogWritten().find("vz.ini"), std::string::npos);
  EXPECT_TRUE(FormRozaz->FComposing) << "the rest of the shutdown ran";
  // The obstacle must survive: a failed save may not clear away what stands in its place.
  EXPECT_TRUE(fs::is_directory(Folder / "vz.ini"));
}

// The off-screen desktop has no notification area; this icon acts as if it had one.
class TAvailableTrayIcon : public TTrayIcon {
 public:
  using TTrayIcon::TTrayIcon;

 protected:
  bool TrayAvailable() const override { return true; }
};

TEST_F(ShutdownTest, ClosingWithoutATrayIconMinimisesToTheTaskBar) {
  BecomeMainForm();
  SetOption("Hide minimized window", "True");
  DataModule1->TrayIcon->SetHide(true);
  // With no icon to click, a hidden window could not be brought back, so the close has to minimise
  // it even though hiding is switched on.
  ASSERT_FALSE(DataModule1->TrayIcon->Visible());
  FormRozaz->Close();
  Settle();
  EXPECT_TRUE(FormRozaz->Visible()) << "still on the task bar";
  EXPECT_EQ(FormRozaz->WindowState(), wsMinimized);
  EXPECT_TRUE(FormRozaz->FMinimized);
  EXPECT_TRUE(DataModule1->TrayIcon->Hide()) << "the option is kept";
  FormRozaz->SetWindowState(wsNormal);  // back from the task bar
  Settle();
  EXPECT_FALSE(FormRozaz->FMinimized);
}

TEST_F(ShutdownTest, ClosingWithTheTrayIconShowingHidesTheWindow) {
  auto* tray = new TAvailableTrayIcon(DataModule1);
  // The handlers are taken over before the design icon is deleted, and the global pointer is moved
  // before BecomeMainForm makes the window that will use it.
  tray->OnMinimize = DataModule1->TrayIcon->OnMinimize;
  tray->OnRestore = DataModule1->TrayIcon->OnRestore;
  delete DataModule1->TrayIcon;
  DataModule1->TrayIcon = tray;
  BecomeMainForm();
  SetOption("Show VadOze icon in system tray", "True");
  SetOption("Hide minimized window", "True");
  // The row's change handler is called directly to make the option take effect; the assertion
  // after it confirms that the icon came up.
  FormRozaz->InspectorOptionsItems0Items2ItemChanged(nullptr, nullptr, "0");
  ASSERT_TRUE(tray->Visible());
  FormRozaz->Close();
  Settle();
  EXPECT_FALSE(FormRozaz->Visible());
  EXPECT_TRUE(FormRozaz->FMinimized);
}

TEST_F(ShutdownTest, ATypedTimeFormatIsKeptOnceForTheNextStart) {
  // The second format differs only in case from one already listed.
  const struct {
    const char* Typed;
    bool Listed;
  } table[] = {{"hh:nn", false}, {"HH:NN", true}};
  // Both rows must end with one added entry. For "hh:nn" the exit adds the typed text; for "HH:NN"
  // the list already has "hh:nn", so the count stays at designCount + 1 and the listed spelling is
  // kept.
  for (const auto& row : table) {
    SCOPED_TRACE(row.Typed);
    TearDown();
    SetUp();
    TwwDBComboBox* combo = Combo("wwDBComboBoxTimeFormat");
    ASSERT_NE(combo, nullptr);
    const int designCount = combo->Items()->Count();
    if (row.Listed) combo->Items()->Add("hh:nn");
    combo->SetText(row.Typed);
    FormRozaz->ActionExitExecute(nullptr);

    // Remakes only the window. TearDown would also delete the folder, and with it the file the
    // next start has to read.
    FreeMainWindow();
    CreateMainWindow();
    TSettingsFile(Folder.string() + "/", FormRozaz->InspectorImageEffects->Tree(),
                  FormRozaz->InspectorOptions->Tree())
        .LoadOptions("vz.ini");
    TStrings* kept =
        FormRozaz->InspectorOptions->FindItemByTagString("Time Format")->PickList()->Items();
    EXPECT_EQ(kept->Count(), designCount + 1);
    // New entries go to the end, so with designCount entries from the design the kept format sits
    // at index designCount.
    EXPECT_EQ(kept->IndexOf("hh:nn"), designCount);
    EXPECT_EQ(kept->Strings(designCount), "hh:nn");
  }
}

TEST_F(ShutdownTest, TheServerAddressIsSavedAsTheIndexOfItsCombo) {
  const struct {
    int Index;
    const char* Line;
  } table[] = {{-1, "IndexIpAddresses=-1"}, {0, "IndexIpAddresses=0"}, {1, "IndexIpAddresses=1"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.Line);
    TearDown();
    SetUp();
    TwwDBComboBox* combo = Combo("wwDBComboBoxIPAddresses");
    ASSERT_NE(combo, nullptr);
    // Added behind the design's entry, this address gets index 1. Index -1 means that nothing is
    // selected, and it is written as it is instead of being raised to 0.
    combo->Items()->Add("10.0.0.7");
    combo->SetItemIndex(row.Index);
    FormRozaz->ActionExitExecute(nullptr);
    EXPECT_NE(Settings().find(row.Line), std::string::npos) << Settings();
  }
}

}  // namespace
