/*
 * Exercises scrolling, invalidating and a reserved left strip on a control that paints coloured
 * bands and records each paint's clip rectangle. A scroll shifts pixels already on the surface and
 * leaves the uncovered part in UpdateRect until Update paints it. The tests therefore compare
 * pixels and rectangles around these calls, raising FirstBand before a scroll whose colours they
 * check.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

namespace {

// Horizontal bands of 10 pixels, each of its own colour, painted from a counter that moves
// with each scroll, so a stale band shows.
class TBands : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Greys from 0x101010 for band 0 to 0xF0F0F0 for band 14, then repeating. The remainder keeps a
  // colour channel from overflowing into the next.
  static TColor BandColor(int Band) { return static_cast<TColor>(0x101010 * (Band % 15 + 1)); }
  int FirstBand = 0;
  std::vector<TRect> Painted;
  using TWinControl::SetNonClientLeft;

 protected:
  // Fills all bands over the full height and relies on the clip to limit what changes, so a band
  // outside it keeps its old colour.
  void Paint() override {
    Painted.push_back(Canvas()->ClipRect());
    for (int y = 0; y < Height(); y += 10) {
      Canvas()->Brush()->SetColor(BandColor(FirstBand + y / 10));
      Canvas()->FillRect(Rect(0, y, Width(), y + 10));
    }
  }
};

class ScrollWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(40, 30, 200, 150);
    Bands->SetParent(Form);
    Bands->SetBounds(0, 0, 100, 100);
    Form->Show();
    TestInput::WaitUntilShown(Form);
    Bands->Update();
    // The first paint is done by now; clearing its record lets a test count only its own.
    Bands->Painted.clear();
  }
  void TearDown() override { delete Form; }
  // X and Y are window coordinates, so a test with a left strip adds its width.
  TColor At(int X, int Y) const { return Bands->Surface()->Canvas()->Pixels(X, Y); }

  // Has to be declared before Bands, whose initialiser uses it.
  TForm* Form = new TForm(nullptr);
  TBands* Bands = new TBands(Form);
};

TEST_F(ScrollWindowTest, AScrollMovesThePixelsAndRepaintsOnlyTheUncoveredBand) {
  ++Bands->FirstBand;
  Bands->ScrollWindowEx(0, -10, Rect(0, 20, 100, 100));
  EXPECT_EQ(Bands->UpdateRect(), Rect(0, 90, 100, 100));
  // Row 25 shows what was at 35, band 3. Row 5 lies outside the rectangle and keeps band 0,
  // although a repaint would now give it band 1.
  EXPECT_EQ(At(5, 25), TBands::BandColor(3)) << "moved up from the fourth band";
  EXPECT_EQ(At(5, 5), TBands::BandColor(0)) << "outside the scrolled part";
  Bands->Update();
  ASSERT_EQ(Bands->Painted.size(), 1u);
  EXPECT_EQ(Bands->Painted[0], Rect(0, 90, 100, 100));
  // Row 90 is the tenth row of bands, so it gets FirstBand + 9 = 10.
  EXPECT_EQ(At(5, 95), TBands::BandColor(10));
}

TEST_F(ScrollWindowTest, APendingPartMovesWithThePixelsAndAFarScrollRepaintsAll) {
  const TRect pending = Rect(0, 50, 100, 60);
  Bands->InvalidateRect(&pending, false);
  Bands->ScrollWindowEx(0, 10, Rect(0, 0, 100, 100));
  // The pending rows 50 to 60 move to 60 to 70 and the scroll uncovers 0 to 10; the rectangle
  // around both is 0 to 70.
  EXPECT_EQ(Bands->UpdateRect(), Rect(0, 0, 100, 70));
  Bands->Update();
  // 150 is more than the height of 100, so no old pixel stays in view.
  Bands->ScrollWindowEx(0, -150, Rect(0, 0, 100, 100));
  EXPECT_EQ(Bands->UpdateRect(), Rect(0, 0, 100, 100));
}

// A window keeping a strip left of its client area (a scroll bar standing there): client
// coordinates start past it for the screen, children, painting, invalidating and scrolling.
TEST_F(ScrollWindowTest, AStripLeftOfTheClientAreaMovesEveryClientCoordinatePastIt) {
  auto* child = new TBands(Form);
  child->SetParent(Bands);
  child->SetBounds(0, 60, 10, 10);
  Bands->SetNonClientLeft(16);
  Bands->Update();
  EXPECT_EQ(Bands->ClientToScreen({0, 0}).X, Form->ClientToScreen({16, 0}).X);
  EXPECT_EQ(child->WindowBounds().Left, 16);
  EXPECT_EQ(child->ClientToScreen({0, 0}).X, Form->ClientToScreen({16, 0}).X);
  EXPECT_EQ(At(16 + 5, 5), TBands::BandColor(0)) << "client x 5 is painted at window x 21";
  const TRect cell = Rect(0, 0, 10, 10);
  Bands->InvalidateRect(&cell, false);
  // UpdateRect answers in client coordinates, without the 16 pixels of the strip.
  EXPECT_EQ(Bands->UpdateRect(), cell);
  Bands->Painted.clear();
  Bands->Update();
  ASSERT_EQ(Bands->Painted.size(), 1u);
  EXPECT_EQ(Bands->Painted[0], cell);
  ++Bands->FirstBand;
  Bands->ScrollWindowEx(0, -10, Rect(0, 20, 50, 100));
  EXPECT_EQ(Bands->UpdateRect(), Rect(0, 90, 50, 100));
  EXPECT_EQ(At(16 + 5, 25), TBands::BandColor(3)) << "moved up from the fourth band";
  // The scrolled client columns 0 to 50 are window columns 16 to 66, so column 76 is untouched and
  // row 25 still shows band 2.
  EXPECT_EQ(At(16 + 60, 25), TBands::BandColor(2)) << "outside the scrolled part";
  // Without the strip the client area is back at the window's left edge.
  Bands->SetNonClientLeft(0);
  EXPECT_EQ(child->WindowBounds().Left, 0);
  EXPECT_EQ(Bands->ClientToScreen({0, 0}).X, Form->ClientToScreen({0, 0}).X);
}

}  // namespace
