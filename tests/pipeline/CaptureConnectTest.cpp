// The capture driver at the main window: the driver list, the first-run choice, connect and
// disconnect with what they switch, the size the driver answers, and the frames of a preview
// tick.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/PageControl.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBComboBox.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureWindow.h"
#include "tests/pipeline/CaptureFixture.h"

namespace {

using CaptureConnectTest = CaptureFixture;

std::vector<std::string> Entries(TwwDBComboBox* Combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < Combo->Items()->Count(); ++i) entries.push_back(Combo->Items()->Strings(i));
  return entries;
}

TEST_F(CaptureConnectTest, EachEntryIsTheDriversNameABlankAndItsVersion) {
  EXPECT_EQ(Entries(Combo()),
            (std::vector<std::string>{"no driver", "Test Pattern 1.0", "Scripted 2.0"}));
  // Connecting reads no frame by itself; the first read comes with the preview tick. A read
  // counted by the script also proves which driver was opened, because the test pattern would
  // leave the count at 0.
  Choose(2);
  EXPECT_TRUE(Form->FDriverConnected);
  EXPECT_EQ(Script->Reads, 0);
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(Script->Reads, 1);  // entry 2 is driver index 1, the scripted one
}

// What a connect and a disconnect leave switched on and off.
struct TEndState {
  // The expected states below are filled in by position, so a field added or moved here must be
  // moved in each of those lists and in EndState as well. Many neighbours are bools, and a swap
  // would still compile.
  bool Connected, Preview, Movie, Motion;
  TColor MotionColor;
  bool MotionGroup, VideoOptions, DialogsShown, CompressionShown, Window;
};

// Folds the window's state into one value. DialogsShown is true as soon as one of the three setup
// actions is visible, so it does not tell which. VideoOptions needs its action both enabled and
// visible.
TEndState EndState(TFormRozaz* Form, TDataModule1* Module) {
  bool dialogs = false;
  for (TAction* action :
       {Module->ActionFormatSetup, Module->ActionSourceSetup, Module->ActionVideoOutput})
    dialogs = dialogs || action->Visible();
  return {Form->FDriverConnected,
          Module->TimerPreview->Enabled(),
          Module->ActionMovie->Enabled(),
          Form->fcShapeBtnMotion->Enabled(),
          Form->fcShapeBtnMotion->Color(),
          Form->InspectorOptions->FindItemByTagString("Motion detection")->Visible(),
          Module->ActionVideoOptions->Enabled() && Module->ActionVideoOptions->Visible(),
          dialogs,
          Module->ActionVideoCompression->Visible(),
          Form->FCaptureWnd != nullptr};
}

// Compares field by field instead of as a whole, so a failure names the field that differs, and
// Case tells which step of the test it belongs to.
void ExpectEndState(TFormRozaz* Form, TDataModule1* Module, const TEndState& E, const char* Case) {
  const TEndState a = EndState(Form, Module);
  EXPECT_EQ(a.Connected, E.Connected) << Case;
  EXPECT_EQ(a.Preview, E.Preview) << Case;
  EXPECT_EQ(a.Movie, E.Movie) << Case;
  EXPECT_EQ(a.Motion, E.Motion) << Case;
  EXPECT_EQ(a.MotionColor, E.MotionColor) << Case;
  EXPECT_EQ(a.MotionGroup, E.MotionGroup) << Case;
  EXPECT_EQ(a.VideoOptions, E.VideoOptions) << Case;
  EXPECT_EQ(a.DialogsShown, E.DialogsShown) << Case;
  EXPECT_EQ(a.CompressionShown, E.CompressionShown) << Case;
  EXPECT_EQ(a.Window, E.Window) << Case;
}

TEST_F(CaptureConnectTest, ConnectAndDisconnectSwitchTheDriversControls) {
  // The test pattern offers the format and source dialogs; a disconnect leaves them shown.
  const TEndState connected{true, true, true, true, 0xC0DCC0, true, true, true, true, true};
  // A disconnect switches off the preview, movie and motion controls, but the setup dialogs, the
  // compression action and the capture window stay.
  const TEndState disconnected{false, false, false, false, 0xDDDDDD,
                               false, false, true,  true,  true};
  // The state after a refused open: unlike after a disconnect, the dialogs and the compression
  // action are hidden and there is no capture window.
  const TEndState noDriver{false, false, false, false, 0xDDDDDD, false, false, false, false, false};

  Choose(1);
  ExpectEndState(Form, Module, connected, "test pattern");
  Form->ImageLastShot->SetVisible(true);
  Form->DisconnectCaptureDriver();
  ExpectEndState(Form, Module, disconnected, "disconnected");
  EXPECT_FALSE(Form->ImageLastShot->Visible());
  EXPECT_TRUE(Form->ImageMain->Visible());
  // A second disconnect must be harmless and leave the same state as the first.
  Form->DisconnectCaptureDriver();
  ExpectEndState(Form, Module, disconnected, "disconnected twice");

  Choose(1);
  Form->FCurrentFrame->Clear();
  Choose(0);
  // Choosing entry 0 after a connect hides the dialogs and the compression action too, yet the
  // capture window still exists. That last field is the only difference from noDriver.
  ExpectEndState(Form, Module,
                 {false, false, false, false, 0xDDDDDD, false, false, false, false, true},
                 "no driver");
  EXPECT_TRUE(NoVideoShown());

  Choose(1);
  Form->FCurrentFrame->Clear();
  // The refusal is set while the test pattern is connected, so the failed switch must also give up
  // the old connection and not fall back to it.
  Script->RefuseOpen = true;
  Choose(2);
  ExpectEndState(Form, Module, noDriver, "refused");
  EXPECT_TRUE(NoVideoShown());
  EXPECT_NE(ErrorHistory().find("Scripted driver refuses to open"), std::string::npos);
}

TEST_F(CaptureConnectTest, TheButtonsToggleKeepsTheConnectedActionsHidden) {
  Module->ActionButtons->SetChecked(true);
  // As the toggle leaves them.
  Module->ActionVideoOptions->SetVisible(false);
  Module->ActionMovie->SetVisible(false);
  Choose(1);
  // Connecting enables the action but must not show it again: enabled and visible are separate,
  // and visibility belongs to the toggle here.
  EXPECT_TRUE(Module->ActionVideoOptions->Enabled());
  EXPECT_FALSE(Module->ActionVideoOptions->Visible());
  EXPECT_FALSE(Module->ActionMovie->Visible());
}

TEST_F(CaptureConnectTest, AConnectDuringAConnectChangesNothing) {
  // Open is held up so that a second connect can start inside the first. The main thread is then
  // busy in Choose, so a helper thread waits for the stall and queues the nested attempt, which
  // runs when the outer connect processes messages. The nested attempt selects the test pattern,
  // and only afterwards releases Open.
  Script->StallIn(TDriverScript::TStall::Open);
  bool nestedRan = false;
  TThread::Queue(nullptr, [] {});  // the connect processes messages while Open stalls
  std::thread releaser([&] {
    TestInput::WaitUntil([&] { return Script->Stalled(); });
    TThread::Queue(nullptr, [&] {
      Combo()->SetItemIndex(1);
      Form->ConnectCaptureDriver();
      nestedRan = true;
      Script->Release();
    });
  });
  Choose(2);
  // The helper uses this test's locals by reference, so it must have ended before they go out of
  // scope.
  releaser.join();
  EXPECT_TRUE(nestedRan);
  EXPECT_TRUE(Form->FDriverConnected);
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(Script->Reads, 1);  // still the scripted driver
}

TEST_F(CaptureConnectTest, ADriverAnsweringAnotherSizeSetsTheVideoSizeWithoutAChangeEvent) {
  Script->AnswerWidth = 160;
  Script->AnswerHeight = 120;
  for (const bool gamer : {false, true}) {
    SetCheck("Gamer View Enable", gamer);
    const char* key = gamer ? "Video Window Size Gamer" : "Video Window Size";
    TwwInspectorItem* size = Form->InspectorOptions->FindItemByTagString(key);
    int changes = 0;
    // The counter is installed before the option is set and the driver chosen, so a change event
    // from either would be counted.
    size->OnItemChanged = [&](TwwDataInspector*, TwwInspectorItem*, std::string) { ++changes; };
    SetOption(key, "320 x 240");
    // Both the row and the form start at 320 x 240 in each round, so 160 x 120 can only come from
    // the driver's answer, also in the second round, where the driver was already connected.
    Form->FVideoWidth = 320;
    Form->FVideoHeight = 240;
    Choose(2);
    EXPECT_EQ(Form->FVideoWidth, 160) << key;
    EXPECT_EQ(Form->FVideoHeight, 120) << key;
    EXPECT_EQ(size->EditText(), "160 x 120") << key;
    EXPECT_EQ(changes, 0) << key;
    EXPECT_EQ(Form->fcPanel1->Width(), 160) << key;
    EXPECT_EQ(Form->fcPanel1->Height(), 120) << key;
  }
}

// The size action asks the connected driver for the next size; the size it answers is the one
// shown, and the panels are laid out for it alone, never for the size asked.
TEST_F(CaptureConnectTest, TheSizeActionTakesTheDriversAnswerAndLaysThePanelsOutOnce) {
  SetOption("Video Window Size", "320 x 240");
  Choose(2);
  ASSERT_TRUE(Form->FDriverConnected);
  // The answer is set only after the connect, so it meets the size action's request and not the
  // one made while connecting.
  Script->AnswerWidth = 160;
  Script->AnswerHeight = 120;
  std::vector<std::pair<int, int>> panelSizes;
  // Records each size the panel passes through, not just the last, so a short-lived layout at 352
  // x 288 would be caught by the loop below.
  Form->fcPanel1->OnResize = [&](TObject*) {
    panelSizes.emplace_back(Form->fcPanel1->Width(), Form->fcPanel1->Height());
  };
  Module->ActionVideoWindowSize->Execute();  // asks for "352 x 288"
  // The handler refers to the local panelSizes, so it is taken off before the test ends and the
  // panel outlives it.
  Form->fcPanel1->OnResize = nullptr;
  EXPECT_EQ(Form->Options().Text("Video Window Size"), "160 x 120");
  EXPECT_EQ(Form->FVideoWidth, 160);
  EXPECT_EQ(Form->FVideoHeight, 120);
  ASSERT_FALSE(panelSizes.empty());
  EXPECT_EQ(panelSizes.back(), std::make_pair(160, 120));
  for (const auto& [width, height] : panelSizes) EXPECT_TRUE(width != 352 && height != 288);
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(Current().Width(), 160);
}

// A size picked in the option row (of the view in force) is asked of the driver as the size
// action's is: the next composed frame, the one every consumer gets, has it.
TEST_F(CaptureConnectTest, ASizePickedInTheOptionRowIsTheSizeOfTheNextFrame) {
  for (const bool gamer : {false, true}) {
    // The check box decides which of the two size rows is in force, so each round works on the row
    // of its own view.
    SetCheck("Gamer View Enable", gamer);
    const char* key = gamer ? "Video Window Size Gamer" : "Video Window Size";
    SetOption(key, "320 x 240");
    Choose(2);
    ASSERT_TRUE(Form->FDriverConnected);
    TwwInspectorItem* size = Form->InspectorOptions->FindItemByTagString(key);
    SetOption(key, "640 x 480");
    // SetOption changes the text without raising the change event, as the count of 0 in the test
    // of the driver's answer shows. The handler is therefore called by hand, as a pick in the row
    // would do.
    size->OnItemChanged(Form->InspectorOptions, size, "640 x 480");
    Module->TimerPreviewTimer(Module->TimerPreview);
    EXPECT_EQ(Current().Width(), 640) << key;
    EXPECT_EQ(Current().Height(), 480) << key;
    EXPECT_EQ(Form->fcPanel1->Width(), 640) << key;
  }
}

// The grabbed frame is the test pattern's first, stored top row first in the picture.
TEST_F(CaptureConnectTest, OnePreviewTickGrabsAndComposesOneFrame) {
  Choose(1);
  ClockReads = 0;
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(ClockReads, 1);
  ASSERT_EQ(Current().Width(), 320);
  ASSERT_EQ(Current().Height(), 240);
  // Mismatches are counted and checked once, so a wrong picture gives one failure and not up to
  // 76,800 of them.
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      wrong += PixelAt(Current(), x, y) != TTestPatternDriver::Pixel(x, y, 320, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(PixelAt(Current(), 0, 0), (TBgr{0, 0, 0}));  // the counter strip: frame 0's bit 0
  // In the bottom row green carries the row number 239, and red is 5 ^ 239 = 234.
  EXPECT_EQ(PixelAt(Current(), 5, 239), (TBgr{5, 239, 5 ^ 239}));
  EXPECT_TRUE(Module->TimerPreview->Enabled());
}

// No driver was ever chosen: the first that connects is taken, and the user is shown where.
TEST_F(CaptureConnectTest, TheFirstRunTakesTheFirstDriverThatConnects) {
  // The scripted driver is listed first here and refuses to open, so the connect has to go on to
  // the next one. With "no driver" at index 0 and the scripted one at 1, the test pattern is index
  // 2, the value expected below.
  Script->RefuseOpen = true;
  SetCaptureDrivers(std::make_unique<TCaptureDriverList>(std::vector<TCaptureDriverList::TEntry>{
      {"Scripted", "2.0", [this] { return std::make_unique<TScriptedDriver>(Script); }},
      {"Test Pattern", "1.0", [] { return std::make_unique<TTestPatternDriver>(); }}}));
  Combo()->Items()->Clear();
  Combo()->Items()->Add("no driver");
  Form->FillDriverList();
  // Starts on another page with every row open, so the page, button and group checks at the end
  // cannot pass just because nothing moved.
  Form->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  Form->PageControl1->SetActivePage(Form->TabSheetImage);
  Form->fcImageBtnExpand->Tag = 0;
  Form->fcImageBtnExpandClick(nullptr);  // every row open
  // Index -1 means that no entry is selected, which differs from index 0, the deliberate choice of
  // "no driver".
  Combo()->SetItemIndex(-1);
  SetOption("Select driver", "");
  Form->ConnectCaptureDriver();
  EXPECT_TRUE(Form->FDriverConnected);
  EXPECT_EQ(Combo()->ItemIndex(), 2);
  EXPECT_TRUE(Combo()->ReadOnly());
  EXPECT_EQ(Form->InspectorOptions->FindItemByTagString("Select driver")->EditText(),
            "Test Pattern 1.0");
  EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheetVadOze);
  EXPECT_TRUE(Form->fcButtonGroupTitlefcShapeBtnVadOze->Down());
  EXPECT_TRUE(Form->fcOutlookBar1fcShapeBtnVadoze->Down());
  TwwDataInspector* options = Form->InspectorOptions;
  // The inspector is scrolled until the "Video Device" group is its top row, and the loop below
  // checks that this group alone is left open.
  EXPECT_EQ(options->GetItemByRow(options->TopRow()), options->FindItemByTagString("Video Device"));
  for (int i = 0; i < options->Items()->Count(); ++i) {
    TwwInspectorItem* group = options->Items()->Items(i);
    EXPECT_EQ(group->Expanded(), group->TagString() == "Video Device") << group->TagString();
  }
}

// This test has no fixture, so it creates and frees the main window itself. The driver list is set
// before the combo box is filled, because the entries come from the list in force at that moment.
TEST(CaptureDriverListTest, AMachineWithoutCamerasListsTheTestPatternOnly) {
  CreateMainWindow();
  SetCaptureDrivers(std::make_unique<TCaptureDriverList>("/nonexistent-device-folder"));
  FormRozaz->FillDriverList();
  auto* combo = dynamic_cast<TwwDBComboBox*>(FormRozaz->FindComponent("wwDBComboBoxSelectDriver"));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"no driver", "Test Pattern 1.0"}));
  SetCaptureDrivers(nullptr);
  FreeMainWindow();
}

}  // namespace
