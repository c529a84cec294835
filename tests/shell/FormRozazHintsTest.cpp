#include <gtest/gtest.h>

#include <string>

#include "framework/Application.h"
#include "framework/ApplicationHint.h"
#include "framework/HintWindow.h"
#include "framework/PageControl.h"
#include "framework/TestInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionHints.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class FormRozazHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    Application->HintPause = 500;
    // Tall enough that the album tree shows its last row under the Image page's tool bar.
    ShowMainWindow(565);
  }
  void TearDown() override {
    FreeMainWindow();
    Application->HintPause = 500;
  }
  static void Settle() { TestInput::WaitUntilIdle(); }
  // Moves the pointer over the caption of the row with the given key, DX pixels in.
  static void MoveOver(TwwDataInspector* Inspector, const std::string& Key, int DX = 10) {
    TwwInspectorItem* item = Inspector->FindItemByTagString(Key);
    ASSERT_NE(item, nullptr) << Key;
    const TRect cell = Inspector->GetCaptionCellRect(item);
    ASSERT_GT(cell.Height(), 0) << Key << " is not shown";
    TestInput::MouseMove(Inspector, cell.Left + DX, (cell.Top + cell.Bottom) / 2);
    Settle();
  }
  static void ShowImagePage() {
    FormRozaz->PageControl1->SetActivePage(FormRozaz->TabSheetImage);
    Settle();
  }
};

TEST_F(FormRozazHintsTest, HintFollowsThePointerFromRowToRowAndShowsAtOnce) {
  TwwDataInspector* options = FormRozaz->InspectorOptions;
  MoveOver(options, "Video Device");
  EXPECT_EQ(options->Hint(), "Video device options.");
  EXPECT_EQ(Application->HintPause, 1);
  MoveOver(options, "Preferences");
  EXPECT_EQ(options->Hint(), "Program preferences.");
  MoveOver(options, "Preferences", 30);
  EXPECT_EQ(options->Hint(), "Program preferences.");
  MoveOver(options, "FTP Upload");
  EXPECT_EQ(options->Hint(), "FTP upload options.");
}

TEST_F(FormRozazHintsTest, RowWithoutAHintClearsItAndRestoresTheUsualPause) {
  ShowImagePage();
  TwwDataInspector* effects = FormRozaz->InspectorImageEffects;
  MoveOver(effects, "Image Effects");
  EXPECT_EQ(effects->Hint(), "Image effect options.");
  EXPECT_EQ(Application->HintPause, 1);
  // The last rows lie below the inspector's bottom until it is scrolled to its end.
  effects->SetTopRow(effects->RowCount() - effects->VisibleRowCount());
  Settle();
  MoveOver(effects, "Send Email Image");
  EXPECT_EQ(effects->Hint(), "");
  EXPECT_EQ(Application->HintPause, 500);
}

TEST_F(FormRozazHintsTest, SwitchingHintsOffClearsBothInspectorsAndStopsThem) {
  TwwDataInspector* options = FormRozaz->InspectorOptions;
  TwwDataInspector* effects = FormRozaz->InspectorImageEffects;
  MoveOver(options, "Video Device");
  ASSERT_EQ(options->Hint(), "Video device options.");
  effects->SetHint("Image effect options.");
  TwwInspectorItem* showHints = options->FindItemByTagString("Show Hints");
  showHints->SetEditText("False");
  FormRozaz->InspectorOptionsItems1Items11ItemChanged(options, showHints, "False");
  EXPECT_EQ(options->Hint(), "");
  EXPECT_EQ(effects->Hint(), "");
  MoveOver(options, "Preferences");
  EXPECT_EQ(options->Hint(), "");
  ShowImagePage();
  MoveOver(effects, "Image Effects");
  EXPECT_EQ(effects->Hint(), "");
}

// The row's explanation shows as a tooltip of either inspector; it follows the pointer
// without the usual wait, and the old text does not stay up.
TEST_F(FormRozazHintsTest, TooltipShowsTheNewRowsTextAtOnce) {
  TwwDataInspector* options = FormRozaz->InspectorOptions;
  // Over the inspectors the tooltip waits no pause (the usual one is 500 ms); how soon it then
  // shows is the machine's load, so the wait is bounded only as every other.
  const auto shows = [](const std::string& Text) {
    return Application->HintPause < 500 && TestInput::WaitUntil([&] {
             return ApplicationHintWindow() && ApplicationHintWindow()->Caption() == Text;
           });
  };
  MoveOver(options, "Video Device");
  EXPECT_TRUE(shows("Video device options."));
  MoveOver(options, "Preferences");
  EXPECT_TRUE(shows("Program preferences."));
  ShowImagePage();
  MoveOver(FormRozaz->InspectorImageEffects, "Enable Image Effects");
  EXPECT_TRUE(shows(GetOptionHint("Enable Image Effects")));
}

}  // namespace
