// The full-screen view through the real main window, started as the program starts: the
// form's life, the video size it puts in force and takes back, its keys and its menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "controls/fcImageButton.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "platform/DesktopActivity.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "tests/TestFiles.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class TIdleDesktop : public TDesktopActivity {
 public:
  bool Read(TDesktopInput& Input) override {
    Input = TDesktopInput{};
    return true;
  }
};

class FullScreenTest : public StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    Previous = SetDialogAnswerer([this](const TDialogRequest& Request) {
      return Request.Kind == dkPopupMenu && MenuChoice ? static_cast<int>(MenuChoice->Command())
                                                       : 0;
    });
  }
  void TearDown() override {
    SetDialogAnswerer(Previous);
    SetDesktopActivityFactory({});
    // The form belongs to the application, which outlives the test.
    if (DataModule1) delete DataModule1->FFullScreenForm;
    StartedWindowTest::TearDown();
  }
  static TForm* FullScreenForm() { return DataModule1->FFullScreenForm; }
  static TAction* Action() { return DataModule1->ActionFullScreen; }
  // As Ctrl+J in the main window: the action flips, then runs.
  static void Toggle() {
    Action()->SetChecked(!Action()->Checked());
    FormRozaz->ActionFullScreenExecute(nullptr);
    Settle();
  }
  // A window manager maps the full-screen form a moment after it is shown; a click before
  // that finds no window.
  static void RightClickFullScreen() {
    TestInput::WaitUntilShown(FullScreenForm());
    TestInput::MouseClick(FullScreenForm(), 50, 50, mbRight);
    Settle();
  }

  TMenuItem* MenuChoice = nullptr;
  TDialogAnswerer Previous;
};

TEST_F(FullScreenTest, TheFormCoversTheScreenExactlyWhileTheViewIsOn) {
  Start();
  const int formsBefore = Screen->FormCount();
  Toggle();
  TForm* form = FullScreenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_EQ(form->FormStyle(), fsStayOnTop);
  EXPECT_EQ(form->BoundsRect(), Rect(0, 0, Screen->Width(), Screen->Height()));
  EXPECT_TRUE(form->Visible());
  EXPECT_NE(FormRozaz->FFullScreenDC, nullptr);
  EXPECT_TRUE(DataModule1->TimerPreview->Enabled());
  EXPECT_EQ(Text("Full Screen Enable"), "True");

  Option("Video Device")->SetExpanded(true);
  Toggle();
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_EQ(FormRozaz->FFullScreenDC, nullptr);
  EXPECT_EQ(Screen->FormCount(), formsBefore);
  EXPECT_EQ(Text("Full Screen Enable"), "False");
  // Leaving on the live page brings the view's own options into sight.
  EXPECT_TRUE(Option("Full Screen")->Expanded());
  EXPECT_FALSE(Option("Video Device")->Expanded());
}

TEST_F(FullScreenTest, TheDesktopSourceHasNoFullScreenView) {
  Start("Video Source=Desktop\r\n");
  TestInput::KeyPress(FormRozaz, 'J', {ssCtrl});
  Settle();
  FormRozaz->InspectorOptionsItems13Items0ItemChanged(nullptr, nullptr, "0");
  DataModule1->TimerScreenSaver15->OnTimer(nullptr);
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_FALSE(Action()->Checked());
  EXPECT_EQ(Text("Full Screen Enable"), "False");
}

// "Best" puts its size in force for the view and the size before it back afterwards; in the
// gamer view that is the gamer size, and the gamer view's stay-on-top comes back.
TEST_F(FullScreenTest, TheBestSizeIsInForceOnlyWhileTheViewIsOn) {
  const struct {
    const char* Settings;
    const char* SizeKey;
    const char* Before;
    const char* During;
  } table[] = {
      {"Full Screen Size=352 x 288\r\nVideo Window Size=320 x 240\r\n", "Video Window Size",
       "320 x 240", "352 x 288"},
      {"Full Screen Size=Current\r\nVideo Window Size=320 x 240\r\n", "Video Window Size",
       "320 x 240", "320 x 240"},
      {"Full Screen Size=352 x 288\r\nGamer View Enable=True\r\nAlways on top Gamer=True\r\n"
       "Video Window Size Gamer=176 x 144\r\nVideo Window Size=640 x 480\r\n",
       "Video Window Size Gamer", "176 x 144", "352 x 288"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Settings);
    Start(row.Settings);
    const bool gamer = Option("Gamer View Enable")->IsChecked();
    Toggle();
    EXPECT_EQ(Text(row.SizeKey), row.During);
    EXPECT_EQ(Text("After Full Screen"), row.Before);
    EXPECT_EQ(
        std::to_string(FormRozaz->FVideoWidth) + " x " + std::to_string(FormRozaz->FVideoHeight),
        row.During);
    EXPECT_EQ(FormRozaz->FormStyle(), fsNormal);
    if (gamer) {
      EXPECT_EQ(Text("Video Window Size"), "640 x 480");
    }
    Toggle();
    EXPECT_EQ(Text(row.SizeKey), row.Before);
    EXPECT_EQ(FormRozaz->FVideoWidth, std::stoi(row.Before));
    EXPECT_EQ(FormRozaz->FormStyle(), gamer ? fsStayOnTop : fsNormal);
    EXPECT_FALSE(FormRozaz->FPreviewPaused || FormRozaz->FViewSwitching);
    TearDown();
    SetUp();
  }
}

TEST_F(FullScreenTest, KeysOnTheFormLeaveTheViewOnce) {
  const struct {
    uint16_t Key;
    TShiftState Shift;
    bool ActionEnabled;
    bool Leaves;
  } table[] = {
      {VK_ESCAPE, {}, true, true}, {VK_ESCAPE, {}, false, false}, {VK_F4, {ssAlt}, false, true},
      {VK_F4, {}, true, false},    {'J', {ssCtrl}, false, true},  {'J', {}, true, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.Key) + (row.ActionEnabled ? " enabled" : " disabled"));
    Start();
    Toggle();
    ASSERT_NE(FullScreenForm(), nullptr);
    Action()->SetEnabled(row.ActionEnabled);
    TestInput::KeyPress(FullScreenForm(), row.Key, row.Shift);
    Settle();
    EXPECT_EQ(FullScreenForm() == nullptr, row.Leaves);
    EXPECT_EQ(Action()->Checked(), !row.Leaves);
    TearDown();
    SetUp();
  }
}

TEST_F(FullScreenTest, TheMenuPausesThePictureAndAClickOnTheFormResumesIt) {
  Start();
  Toggle();
  RightClickFullScreen();  // dismissed
  EXPECT_TRUE(FormRozaz->FPreviewPaused);
  TestInput::MouseClick(FullScreenForm(), 50, 50);
  Settle();
  EXPECT_FALSE(FormRozaz->FPreviewPaused);

  MenuChoice = DataModule1->NormalView;
  RightClickFullScreen();
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_FALSE(Action()->Checked());
  EXPECT_FALSE(FormRozaz->FPreviewPaused);
}

TEST_F(FullScreenTest, MinimizeHidesTheMainWindowAndTheViewStays) {
  Start();
  Toggle();
  MenuChoice = DataModule1->Minimize;
  RightClickFullScreen();
  EXPECT_TRUE(FormRozaz->FMinimized);
  ASSERT_NE(FullScreenForm(), nullptr);
  EXPECT_TRUE(FullScreenForm()->Visible());
  EXPECT_FALSE(FormRozaz->FPreviewPaused);
}

TEST_F(FullScreenTest, ExitFromTheMenuEndsTheRunWithTheViewSaved) {
  Start();
  Toggle();
  MenuChoice = DataModule1->Exit;
  RightClickFullScreen();
  EXPECT_TRUE(FormRozaz->FShutDown);
  const std::string ini = ReadFile(Folder / "vz.ini");
  EXPECT_NE(ini.find("Full Screen Enable=True"), std::string::npos) << ini;
  EXPECT_EQ(FormRozaz->FFullScreenDC, nullptr);
}

TEST_F(FullScreenTest, TheImageEffectsItemFollowsTheToggleAndResumesThePicture) {
  Start("Enable Image Effects=False\r\n");
  Toggle();
  MenuChoice = DataModule1->ImageEffects;
  RightClickFullScreen();
  EXPECT_EQ(Text("Enable Image Effects"), "True");
  EXPECT_TRUE(DataModule1->ActionEffects->Checked());
  EXPECT_FALSE(FormRozaz->FPreviewPaused);
  EXPECT_NE(FullScreenForm(), nullptr);
}

// Entered from the tray the form waits hidden until the window comes back; in screen-saver
// mode it shows at once. Either way it has no cursor and no input of its own.
TEST_F(FullScreenTest, FromTheTrayOrAsScreenSaverTheFormTakesNoInput) {
  const struct {
    bool Tray;
    bool ScreenSaver;
    bool Shown;
  } table[] = {{true, false, false}, {false, true, true}, {true, true, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.Tray) + std::to_string(row.ScreenSaver));
    // A desktop at rest: the mode keeps the view.
    SetDesktopActivityFactory([] { return std::make_unique<TIdleDesktop>(); });
    Start(row.ScreenSaver ? "Screensaver Mode=True\r\n" : "");
    if (row.Tray) FormRozaz->Close();
    Toggle();
    TForm* form = FullScreenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Visible(), row.Shown);
    EXPECT_EQ(form->Cursor(), crNone);
    EXPECT_FALSE(form->KeyPreview || form->OnKeyDown || form->OnClick || form->PopupMenu());
    if (row.Tray) {
      DataModule1->TrayIcon->Restore();
      Settle();
      EXPECT_TRUE(form->Visible());
    }
    TearDown();
    SetUp();
  }
}

TEST_F(FullScreenTest, LeavingInTheTrayStopsTheFrameTimer) {
  Start();
  Toggle();
  FormRozaz->Close();
  Toggle();
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_FALSE(DataModule1->TimerPreview->Enabled());
}

TEST_F(FullScreenTest, TheSavedViewComesBackAtStartUp) {
  Start("Full Screen Enable=True\r\n");
  ASSERT_NE(FullScreenForm(), nullptr);
  EXPECT_TRUE(Action()->Checked());
  EXPECT_TRUE(FullScreenForm()->Visible());
}

// A call while one runs (as from a key that the size change's messages let through) does
// nothing, and a form freed by someone else is forgotten at once.
TEST_F(FullScreenTest, TheViewOutlivesNestedCallsAndAFormFreedElsewhere) {
  Start();
  DataModule1->FFullScreenBusy = true;
  Toggle();
  EXPECT_EQ(FullScreenForm(), nullptr);
  DataModule1->FFullScreenBusy = false;
  Action()->SetChecked(false);

  Toggle();
  ASSERT_NE(FullScreenForm(), nullptr);
  delete FullScreenForm();
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_EQ(FormRozaz->FFullScreenDC, nullptr);
  FormRozaz->RefreshImageMain(true);  // draws nowhere
  Toggle();
  EXPECT_FALSE(Action()->Checked());
}

}  // namespace
