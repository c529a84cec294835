/*
 * Checks what the main window paints on top of the options inspector's rows by reading single
 * pixels from a picture of the control. Each test finds a row by its key, turns it into a cell
 * rectangle and compares colours at fixed offsets from the cell's edges. Changes to the active row
 * or line styles must be followed by a settle before a pixel is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/TestInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

// Blue is in the high byte: FB blue, DD green, B5 red, hence a light blue.
constexpr TColor CaptionBar = 0xFBDDB5;

class FormRozazRowPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    ShowMainWindow();
    Inspector = FormRozaz->InspectorOptions;
    // Without the inspector's own row lines, the lines the main window adds stand alone.
    Inspector->SetLineStyleCaption(ovNoLines);
    Inspector->SetLineStyleData(ovNoLines);
    Settle();
  }
  void TearDown() override { FreeMainWindow(); }
  static void Settle() { TestInput::WaitUntilIdle(); }
  TRect CaptionCell(const std::string& Key) {
    TwwInspectorItem* item = Inspector->FindItemByTagString(Key);
    EXPECT_NE(item, nullptr) << Key;
    // An unknown key gives an empty rectangle, so the callers' height assertions stop the test
    // before it reads a meaningless pixel.
    return item ? Inspector->GetCaptionCellRect(item) : TRect{};
  }
  TRect ValueCell(const std::string& Key) {
    TwwInspectorItem* item = Inspector->FindItemByTagString(Key);
    const int row = Inspector->GetRowOfItem(item);
    return row < 0 ? TRect{} : Inspector->CellRect(1, row);
  }
  TColor PixelAt(int X, int Y) {
    // Every call takes a new picture, so the result reflects the inspector's state at that moment.
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
    return shot->Canvas()->Pixels(X, Y);
  }
  TwwDataInspector* Inspector = nullptr;
};

TEST_F(FormRozazRowPaintTest, TopLevelGroupsGetADarkLineAboveAcrossBothColumns) {
  for (const char* key : {"Preferences", "FTP Upload"}) {
    const TRect caption = CaptionCell(key);
    const TRect value = ValueCell(key);
    ASSERT_GT(caption.Height(), 0) << key;
    EXPECT_EQ(PixelAt(caption.Left + 6, caption.Top - 1), clBlack) << key;
    EXPECT_EQ(PixelAt(value.Left + 6, value.Top - 1), clBlack) << key;
  }
  // Neither a nested group nor an option row is a top-level group.
  Inspector->SetActiveItem(Inspector->FindItemByTagString("Picture Quality"));
  Settle();
  for (const char* key : {"Picture Quality", "Always on top"}) {
    const TRect caption = CaptionCell(key);
    // Needed above all for a "not equal" check, which an empty rectangle could pass without any
    // row being shown.
    ASSERT_GT(caption.Height(), 0) << key;
    EXPECT_NE(PixelAt(caption.Left + 6, caption.Top - 1), clBlack) << key;
  }
}

TEST_F(FormRozazRowPaintTest, CaptionColumnEndsInALightBlueBarOnEveryRow) {
  for (const char* key : {"Video Device", "Preferences"}) {
    const TRect caption = CaptionCell(key);
    ASSERT_GT(caption.Height(), 0) << key;
    const int mid = (caption.Top + caption.Bottom) / 2;
    EXPECT_EQ(PixelAt(caption.Right - 3, mid), CaptionBar) << key;
    // Together the two reads bound the bar's width: with Right at 100, pixel 97 is in the bar and
    // 94 is not.
    EXPECT_NE(PixelAt(caption.Right - 6, mid), CaptionBar) << key;
  }
}

TEST_F(FormRozazRowPaintTest, SelectedOptionRowIsUnderlinedButAnEmptyGroupIsNot) {
  // The focused inspector's own current-row marks would cover the underline; dotted data
  // lines leave the focused current row's bottom free.
  TwwDataInspectorOptions options = Inspector->Options();
  options.Exclude(ovHighlightActiveRow);
  Inspector->SetOptions(options);
  Inspector->SetLineStyleData(ovDottedLine);
  // Yellow keeps the inspector's own dots from being taken for the underline's shadow colour.
  Inspector->SetDottedLineColor(clYellow);
  // Focus first: the focus arriving makes the first row current.
  Inspector->EnsureFocused();
  TwwInspectorItem* option = Inspector->FindItemByTagString("Always on top");
  Inspector->SetActiveItem(option);
  Settle();
  // A system colour constant is only an index; it must be resolved before it can equal a pixel.
  const TColor shadow = ColorToRGB(clBtnShadow);
  TRect value = ValueCell("Always on top");
  ASSERT_GT(value.Height(), 0);
  // Two neighbouring pixels tell a solid line from a dotted one, which could match at just one of
  // them.
  for (int x : {value.Left + 6, value.Left + 7})
    EXPECT_EQ(PixelAt(x, value.Bottom - 1), shadow) << x;

  Inspector->SetActiveItem(Inspector->FindItemByTagString("Preferences"));
  Settle();
  value = ValueCell("Preferences");
  ASSERT_GT(value.Height(), 0);
  for (int x : {value.Left + 6, value.Left + 7})
    EXPECT_NE(PixelAt(x, value.Bottom - 1), shadow) << x;
}

}  // namespace
