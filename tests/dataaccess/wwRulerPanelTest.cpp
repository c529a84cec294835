#include "dataaccess/wwRulerPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "dataaccess/wwTrackIcon.h"
#include "framework/Bitmap.h"
#include "framework/Printers.h"
#include "tests/dataaccess/wwRichEditFixture.h"

namespace {

// A ruler over the rich edit of a shown form, as the editor window places it.
class wwRulerPanelTest : public wwRichEditTest {
 protected:
  void SetUp() override {
    wwRichEditTest::SetUp();
    Form->SetBounds(60, 40, 600, 300);
    Edit->SetBounds(10, 40, 560, 200);
    Ruler = new TwwRulerPanel(Form);
    Ruler->SetParent(Form);
    Ruler->SetBevelOuter(bvNone);
    Ruler->SetBounds(4, 4, 560, 25);
    Ruler->RichEdit = Edit;
    Edit->SetText("A paragraph");
  }
  void WithMarkers() {
    Ruler->CreateMarkers(Form);
    Ruler->SyncMarkers();
    ShowForm();
  }
  // Shows the form and waits until it is the active window and its showing is handled, so
  // that input reaches it.
  void ShowForm() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  // Drags the marker sideways by Dx pixels with the left button.
  static void Drag(TwwTrackIcon* Marker, int Dx) {
    TestInput::MousePress(Marker, mbLeft, 5, 4);
    TestInput::MouseMove(Marker, 5 + Dx, 4, {ssLeft});
    TestInput::MouseRelease(Marker, mbLeft, 5, 4);
  }
  int Offset() {
    int offset = 0, right = 0, start = 0;
    Edit->GetParaIndents(offset, right, start);
    return offset;
  }

  TwwRulerPanel* Ruler = nullptr;
};

bool Dark(TBitmap* Shot, int X, int Y) { return Shot->Canvas()->Pixels(X, Y) == clBlack; }

// Whether anything is drawn in the columns around X between the strip's edges.
bool DrawnNear(TBitmap* Shot, const TRect& Strip, int X) {
  for (int x = X - 3; x <= X + 3; ++x)
    for (int y = Strip.Top + 2; y < Strip.Bottom; ++y)
      if (Dark(Shot, x, y)) return true;
  return false;
}

}  // namespace

// Ten centimetres of line: the numbers 1 to 9, and between whole units three ticks at the
// quarters, the middle one longer.
TEST_F(wwRulerPanelTest, ACentimetreScaleShowsItsNumbersAndQuarterTicks) {
  Edit->SetMeasurementUnits(muCentimeters);
  const double p = Ruler->PixelsPerUnit();
  Edit->SetWidth(12 + static_cast<int>(std::floor(10 * p)));
  Form->Show();
  std::unique_ptr<TBitmap> shot = TestInput::Grab(Ruler);
  const TRect strip = Ruler->RulerRect();
  const int l = strip.Left, t = strip.Top, b = strip.Bottom;
  for (int i = 1; i <= 9; ++i)
    EXPECT_TRUE(DrawnNear(shot.get(), strip, static_cast<int>(i * p) + l)) << i;
  EXPECT_FALSE(DrawnNear(shot.get(), strip, static_cast<int>(10 * p) + l));
  for (int i = 0; i < 10; ++i) {
    for (int j = 1; j < 4; ++j) {
      SCOPED_TRACE(std::to_string(i) + "+" + std::to_string(j) + "/4");
      const int x = static_cast<int>((i + j / 4.0) * p) + l;
      EXPECT_TRUE(Dark(shot.get(), x, t + 8));
      EXPECT_TRUE(Dark(shot.get(), x, b - 8));
      EXPECT_EQ(Dark(shot.get(), x, t + 7), j == 2);
      EXPECT_EQ(Dark(shot.get(), x, b - 6), j == 2);
    }
  }
  // With VADOZE_SHOTS naming a folder, the ruler is saved there to look at.
  if (const char* folder = std::getenv("VADOZE_SHOTS"))
    shot->SaveToFile(std::string(folder) + "/ruler-cm.bmp");
}

TEST_F(wwRulerPanelTest, TheMarkersStandAtTheParagraphsIndents) {
  Edit->SetParaFormat(0x1C, "", false, -720, 1440, 1440, 0, nullptr, 0, 0, 0, 0);
  WithMarkers();
  const int l = Ruler->RulerRect().Left;
  EXPECT_EQ(Ruler->FirstLineMarker->Left() + Ruler->FirstLineMarker->Width() / 2, l + 96);
  EXPECT_EQ(Ruler->LeftIndentMarker->Left() + Ruler->LeftIndentMarker->Width() / 2, l + 48);
  EXPECT_EQ(Ruler->RightIndentMarker->Left(),
            Ruler->Width() - 96 - Ruler->RightIndentMarker->Width());
}

// The first-line marker dragged right of the left marker starts the first line further in
// (a negative offset); dragged left of it, the first line hangs out (a positive one). Each
// drop snaps to an eighth of an inch.
TEST_F(wwRulerPanelTest, DraggingTheFirstLineMarkerSetsTheOffsetsSign) {
  WithMarkers();
  Drag(Ruler->FirstLineMarker, 100);
  EXPECT_EQ(Offset(), -1440);
  Drag(Ruler->LeftIndentMarker, 148);
  Drag(Ruler->FirstLineMarker, -100);
  int offset = 0, right = 0, start = 0;
  Edit->GetParaIndents(offset, right, start);
  EXPECT_GT(offset, 0);
  EXPECT_EQ(start % 180, 0);
  EXPECT_EQ(start + offset, 1440 + 720);
}

TEST_F(wwRulerPanelTest, TheRightMarkerIsKeptClearOfBothLeftMarkers) {
  WithMarkers();
  Drag(Ruler->FirstLineMarker, 200);
  TwwTrackIcon* right = Ruler->RightIndentMarker;
  const int firstLine = Ruler->FirstLineMarker->Left();
  Drag(right, firstLine + 10 - right->Left());
  EXPECT_EQ(right->Left(), firstLine + TwwRulerPanel::MinimumLineWidth);
  int offset = 0, rightIndent = 0, start = 0;
  Edit->GetParaIndents(offset, rightIndent, start);
  EXPECT_EQ(
      rightIndent,
      (Edit->Width() - Edit->GutterWidth() - 4 - right->Left() + right->Width() / 2) * 1440 / 96);
  // The left markers cannot come within the same distance of the right one.
  Drag(Ruler->LeftIndentMarker, 400);
  EXPECT_LE(Ruler->LeftIndentMarker->Left(), right->Left() - TwwRulerPanel::MinimumLineWidth);
}

// --- The marker ----------------------------------------------------------------------------

TEST_F(wwRulerPanelTest, AMarkerPressedAndReleasedWithoutMovingReportsNoDrag) {
  auto* marker = new TwwTrackIcon(Form);
  marker->SetBitmapName("wwRulerUp");
  marker->SetParent(Form);
  marker->SetBounds(100, 250, marker->Width(), marker->Height());
  int ended = 0;
  marker->OnEndDrag = [&ended](TObject*) { ++ended; };
  ShowForm();
  TestInput::MouseClick(marker, 5, 4);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(marker->Left(), 100);
  Drag(marker, 30);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(marker->Left(), 130);
}

// Bounds of 0 are no bounds: such a marker goes left of its parent's edge.
TEST_F(wwRulerPanelTest, AMarkerStaysWithinItsBoundsWhereItHasThem) {
  struct TCase {
    int Min, Max, Dx, Left;
  };
  const TCase cases[] = {{80, 150, -60, 80}, {80, 150, 90, 150}, {0, 0, -130, -30}};
  ShowForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dx);
    auto* marker = new TwwTrackIcon(Form);
    marker->SetBitmapName("wwRulerDown");
    marker->SetParent(Form);
    marker->SetBounds(100, 250, marker->Width(), marker->Height());
    marker->SetMinValue(c.Min);
    marker->SetMaxValue(c.Max);
    Drag(marker, c.Dx);
    EXPECT_EQ(marker->Left(), c.Left);
    delete marker;
  }
}

TEST_F(wwRulerPanelTest, AMarkerOfAnUnknownPictureHasNoSize) {
  auto* marker = new TwwTrackIcon(Form);
  marker->SetBitmapName("wwRulerUp");
  EXPECT_GT(marker->Width(), 0);
  marker->SetBitmapName("NoSuchPicture");
  EXPECT_EQ(marker->Width(), 0);
  EXPECT_EQ(marker->Height(), 0);
}

// In printer width the ruler is as long as the printed line: a letter sheet less two
// one-inch margins, six and a half inches, numbered 1 to 6.
TEST_F(wwRulerPanelTest, FittedToThePrinterTheScaleEndsWhereThePrintedLineEnds) {
  Printer()->SelectPdfPrinter("unused.pdf", 100, 0.25);
  Printer()->SetPaperSize(1);
  Edit->SetEditWidth(rewPrinterSize);
  WithMarkers();
  Ruler->FitToPrinterWidth(Edit);
  EXPECT_EQ(Ruler->Width(), 96 * 13 / 2 + 12);
  const TRect strip = Ruler->RulerRect();
  EXPECT_EQ(strip.Right, Ruler->Width() - 6);
  EXPECT_EQ(Ruler->RightIndentMarker->MaxValue(),
            strip.Right - Ruler->RightIndentMarker->Width() / 2);
  std::unique_ptr<TBitmap> shot = TestInput::Grab(Ruler);
  EXPECT_TRUE(DrawnNear(shot.get(), strip, 6 * 96 + strip.Left));
  Printer()->SelectPdfPrinter("", 0);
}
