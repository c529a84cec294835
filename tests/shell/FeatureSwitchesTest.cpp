#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcImageButton.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/Canvas.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/SoundDevice.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/SoundFixture.h"

namespace {

constexpr TColor kLime = 0x00FF00;
constexpr TColor kOff = 0xC0DCC0;
constexpr TColor kUnavailable = 0xDDDDDD;
constexpr TColor kBusy = 0x00FFFF;

class FeatureSwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateMainWindow(); }
  void TearDown() override { FreeMainWindow(); }

  TwwInspectorItem* Option(const std::string& Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }
  void SetOption(const std::string& Key, bool On) { Option(Key)->SetChecked(On); }
  // Index in the window of the control among its siblings: the higher, the more in front.
  static int ZOrder(TControl* Control) {
    TWinControl* parent = Control->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (parent->Controls(i) == Control) return i;
    return -1;
  }
  // The window shown so low that the options tree holds four rows or fewer: every group can
  // then be scrolled to the top. (In a taller one the collapsed groups all fit.)
  void ShowShortOptionsTree() {
    ShowMainWindow();
    for (int height = 514; height > 150 && FormRozaz->InspectorOptions->VisibleRowCount() > 4;
         height -= 5)
      FormRozaz->SetClientHeight(height);
    TestInput::WaitUntilIdle();
    ASSERT_LE(FormRozaz->InspectorOptions->VisibleRowCount(), 4);
    ASSERT_GE(FormRozaz->InspectorOptions->VisibleRowCount(), 3);
  }
};

TEST_F(FeatureSwitchesTest, FtpSwitchFollowsEnableFtpAndFtpInterval) {
  const struct {
    bool Enable, Interval, TimerBefore;
    bool Timer, BusyAfter;
    TColor Color;
  } table[] = {
      {true, true, false, true, false, kLime},
      {true, false, false, false, true, kBusy},  // timer and colour as they were
      {true, false, true, true, true, kBusy},
      {false, true, true, false, true, kOff},
      {false, false, false, false, true, kOff},
  };
  TTimer* timer = DataModule1->TimerFTP;
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.Enable) + std::to_string(row.Interval) +
                 std::to_string(row.TimerBefore));
    SetOption("EnableFTP", row.Enable);
    SetOption("FTP Interval", row.Interval);
    timer->SetEnabled(row.TimerBefore);
    FormRozaz->FFtpBusy = true;
    FormRozaz->fcShapeBtnFtp->SetColor(kBusy);
    FormRozaz->fcShapeBtnFtp->SetDown(!row.Enable);
    // An upload has left its bar in front of the normal one.
    FormRozaz->fcStatusBarFTP->SetVisible(true);
    FormRozaz->fcStatusBarFTP->SetEnabled(true);
    FormRozaz->fcStatusBarFTP->BringToFront();

    FormRozaz->InspectorOptionsItems6Items0ItemChanged(nullptr, nullptr, "0");

    EXPECT_EQ(timer->Enabled(), row.Timer);
    EXPECT_EQ(FormRozaz->FFtpBusy, row.BusyAfter);
    EXPECT_EQ(FormRozaz->fcShapeBtnFtp->Color(), row.Color);
    EXPECT_EQ(FormRozaz->fcShapeBtnFtp->Down(), row.Enable);
    EXPECT_EQ(FormRozaz->fcStatusBarFTP->Visible(), row.Enable);
    EXPECT_EQ(FormRozaz->fcStatusBarFTP->Enabled(), row.Enable);
    EXPECT_EQ(ZOrder(FormRozaz->fcStatusBar1) > ZOrder(FormRozaz->fcStatusBarFTP), !row.Enable);
  }
}

TEST_F(FeatureSwitchesTest, SavePictureSwitchIsLimeWheneverOnAndNeverStopsTheTimerForTheInterval) {
  const struct {
    bool Enable, Interval, TimerBefore;
    bool Timer;
    TColor Color;
  } table[] = {
      {true, true, false, true, kLime},  {true, false, false, false, kLime},
      {true, false, true, true, kLime},  {false, true, true, false, kOff},
      {false, false, true, false, kOff},
  };
  TTimer* timer = DataModule1->TimerSaveLocally;
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.Enable) + std::to_string(row.Interval) +
                 std::to_string(row.TimerBefore));
    SetOption("Enable Picture", row.Enable);
    SetOption("Picture Interval", row.Interval);
    timer->SetEnabled(row.TimerBefore);
    FormRozaz->fcShapeBtnLocally->SetColor(kBusy);
    FormRozaz->fcShapeBtnLocally->SetDown(!row.Enable);
    FormRozaz->InspectorOptionsItems8Items0ItemChanged(nullptr, nullptr, "0");
    EXPECT_EQ(timer->Enabled(), row.Timer);
    EXPECT_EQ(FormRozaz->fcShapeBtnLocally->Color(), row.Color);
    EXPECT_EQ(FormRozaz->fcShapeBtnLocally->Down(), row.Enable);
  }
}

// A sound that is playing is stopped by switching motion detection off, and only then.
TEST_F(FeatureSwitchesTest, MotionSwitchColoursByAvailabilityAndSilencesTheSoundWhenOff) {
  const std::filesystem::path wave =
      std::filesystem::temp_directory_path() / ("switch-" + std::to_string(::getpid()) + ".wav");
  WriteShortWave(wave);
  const struct {
    bool Enabled, Option;
    TColor Color;
    bool Closed;
  } table[] = {
      {true, true, kLime, false},
      {true, false, kOff, true},
      {false, true, kUnavailable, false},
      {false, false, kUnavailable, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.Enabled) + std::to_string(row.Option));
    FormRozaz->FSoundDeviceID = OpenSoundDevice(wave.string());
    FormRozaz->fcShapeBtnMotion->SetEnabled(row.Enabled);
    FormRozaz->fcShapeBtnMotion->SetColor(kBusy);
    FormRozaz->fcShapeBtnMotion->SetDown(!row.Option);
    SetOption("Enable motion detection", row.Option);
    FormRozaz->InspectorOptionsItems9Items0ItemChanged(nullptr, nullptr, "0");
    EXPECT_EQ(FormRozaz->fcShapeBtnMotion->Color(), row.Color);
    EXPECT_EQ(FormRozaz->fcShapeBtnMotion->Down(), row.Option);
    EXPECT_EQ(SoundDeviceOpen(FormRozaz->FSoundDeviceID), !row.Closed);
    CloseSoundDevice(FormRozaz->FSoundDeviceID);
  }
  // Ids that are not open are passed over.
  FormRozaz->fcShapeBtnMotion->SetEnabled(true);
  SetOption("Enable motion detection", false);
  for (unsigned id : {0u, FormRozaz->FSoundDeviceID}) {
    FormRozaz->FSoundDeviceID = id;
    FormRozaz->InspectorOptionsItems9Items0ItemChanged(nullptr, nullptr, "0");
  }
  std::filesystem::remove(wave);
}

// A user's click flips the button, which the option follows; the option's own handler runs
// once, and the options tree shows the new value at once.
TEST_F(FeatureSwitchesTest, AClickWritesTheOptionRunsItsHandlerOnceAndRepaintsTheTree) {
  ShowShortOptionsTree();
  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  const struct {
    TfcShapeBtn* TFormRozaz::*Button;
    const char* Key;
    const char* Group;
  } table[] = {
      {&TFormRozaz::fcShapeBtnFtp, "EnableFTP", "FTP Upload"},
      {&TFormRozaz::fcShapeBtnLocally, "Enable Picture", "Picture"},
      {&TFormRozaz::fcShapeBtnMotion, "Enable motion detection", "Motion detection"},
  };
  // As a connected capture driver leaves them.
  FormRozaz->fcShapeBtnMotion->SetEnabled(true);
  Option("Motion detection")->SetVisible(true);
  for (const auto& row : table) {
    TfcShapeBtn* button = FormRozaz->*row.Button;
    SCOPED_TRACE(button->Name());
    TwwInspectorItem* item = Option(row.Key);
    int runs = 0;
    const TwwInspectorItemChanged handler = item->OnItemChanged;
    ASSERT_TRUE(handler);
    item->OnItemChanged = [&](TwwDataInspector* Sender, TwwInspectorItem* Item, std::string Text) {
      ++runs;
      handler(Sender, Item, Text);
    };
    auto click = [button] {
      TestInput::MousePress(button, mbLeft, 9, 9);
      TestInput::MouseRelease(button, mbLeft, 9, 9);
    };

    // Before start-up has finished the tree is neither collapsed nor scrolled.
    FormRozaz->FStarted = false;
    inspector->SetTopRow(0);
    const int tag = FormRozaz->fcImageBtnExpand->Tag;
    click();
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(item->EditText(), "True");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button->Color(), kLime);
    EXPECT_EQ(FormRozaz->fcImageBtnExpand->Tag, tag);
    EXPECT_EQ(inspector->TopRow(), 0);

    // After it, the group comes into view; its check box row is the one below the group's.
    FormRozaz->FStarted = true;
    inspector->SetTopRow(0);
    click();
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(item->EditText(), "False");
    EXPECT_EQ(runs, 2);
    const int itemRow = inspector->GetRowOfItem(item);
    ASSERT_EQ(inspector->GetItemByRow(inspector->TopRow() + 1), Option(row.Group));
    ASSERT_EQ(itemRow, inspector->TopRow() + 2);
    const TRect box = inspector->GetCheckBoxRect(inspector->CellRect(1, itemRow));
    auto boxPixels = [&] {
      std::vector<TColor> pixels;
      for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x)
          pixels.push_back(inspector->Surface()->Canvas()->Pixels(x, y));
      return pixels;
    };
    const std::vector<TColor> unchecked = boxPixels();
    click();
    EXPECT_EQ(item->EditText(), "True");
    EXPECT_EQ(runs, 3);
    // Read before any further event is processed.
    EXPECT_TRUE(boxPixels() != unchecked) << "the check box still shows the old value";
    item->OnItemChanged = handler;
  }
}

// Each group comes into view by as many line-downs as the groups above it, hidden ones
// counted, less one: the second row, or the first below the always hidden "Misc".
TEST_F(FeatureSwitchesTest, RevealOptionGroupCollapsesTheRestAndScrollsTheGroupIntoView) {
  ShowShortOptionsTree();
  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  Option("Motion detection")->SetVisible(true);  // as a connected capture driver leaves it
  int scrolls = 0;
  inspector->OnTopLeftChanged = [&](TObject*) { ++scrolls; };
  const struct {
    const char* Group;
    int LineDowns;
    int ShownAt;  // the group's row counted from the top row
  } table[] = {
      {"Video Device", 0, 0},  {"Watermark", 3, 1},   {"FTP Upload", 4, 1},
      {"HTTP Server", 5, 1},   {"Picture", 6, 1},     {"Motion detection", 7, 1},
      {"Image Effects", 8, 1}, {"Gamer View", 11, 0}, {"Full Screen", 12, 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Group);
    // Whatever was open before.
    FormRozaz->fcImageBtnExpand->Tag = 0;
    FormRozaz->fcImageBtnExpandClick(nullptr);
    inspector->SetTopRow(0);
    scrolls = 0;
    FormRozaz->RevealOptionGroup(row.Group);
    EXPECT_EQ(scrolls, row.LineDowns);
    EXPECT_EQ(inspector->TopRow(), row.LineDowns);
    TwwInspectorItem* group = Option(row.Group);
    EXPECT_EQ(inspector->GetItemByRow(inspector->TopRow() + row.ShownAt), group);
    for (int i = 0; i < inspector->Items()->Count(); ++i) {
      TwwInspectorItem* item = inspector->Items()->Items(i);
      if (item->Visible()) {
        EXPECT_EQ(item->Expanded(), item == group) << item->TagString();
      }
    }
  }
}

}  // namespace
