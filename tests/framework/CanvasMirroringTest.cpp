/*
 * Draws the same things on a plain canvas and on a mirrored one and compares the device pixels.
 * The fixture holds two equal white bitmaps; Device reads a raw pixel by switching the mirroring
 * off for a moment, and InkBox and ExpectReflected build on it. The tests cover shapes, logical
 * read-back, saved state, text, which moves but does not turn, and pictures, which turn when they
 * cross from one kind of canvas to the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"

namespace {

constexpr int W = 60;
constexpr int H = 30;

// Two white bitmaps of one size: one drawn on as it is, one through a mirrored canvas.
class CanvasMirroringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TBitmap* bitmap : {&Plain, &Mirrored}) {
      bitmap->SetSize(W, H);
      bitmap->Canvas()->Brush()->SetColor(clWhite);
      bitmap->Canvas()->FillRect(Rect(0, 0, W, H));
    }
    // Follows the fill on the first run, but when SetUp runs again the mirroring is already on;
    // the fill still covers everything, as the full rectangle is its own mirror image.
    Mirrored.Canvas()->SetMirroring(true, W);
  }
  // Device pixel (X, Y), whatever the canvas's mapping.
  static TColor Device(TBitmap& Bitmap, int X, int Y) {
    // Pixels takes logical coordinates, so reading with the mirroring on would give device column
    // W - 1 - X. The old setting goes back afterwards, because the tests keep drawing on the same
    // canvas.
    TCanvas* canvas = Bitmap.Canvas();
    const bool mirrored = canvas->Mirrored();
    canvas->SetMirroring(false, W);
    const TColor color = canvas->Pixels(X, Y);
    canvas->SetMirroring(mirrored, W);
    return color;
  }
  // The device box of the pixels that are not white.
  static TRect InkBox(TBitmap& Bitmap) {
    TRect box{W, H, -1, -1};
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Device(Bitmap, x, y) != ColorToRGB(clWhite)) {
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
        }
    return box;
  }
  // Column x must equal column W - 1 - x of the plain bitmap, so 0 pairs with 59. A failed ASSERT
  // leaves only this helper, so the caller goes on with its next case.
  void ExpectReflected(const std::string& What) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(Device(Mirrored, x, y), Device(Plain, W - 1 - x, y))
            << What << " " << x << "," << y;
  }

  TBitmap Plain;
  TBitmap Mirrored;
};

TEST_F(CanvasMirroringTest, ShapesFramesAndClipsComeOutReflected) {
  const std::vector<std::pair<std::string, std::function<void(TCanvas*)>>> cases = {
      {"fill",
       [](TCanvas* c) {
         c->Brush()->SetColor(clRed);
         c->FillRect(Rect(3, 4, 20, 9));
       }},
      {"rectangle",
       [](TCanvas* c) {
         c->Pen()->SetColor(clBlue);
         c->Brush()->SetColor(clLime);
         c->Rectangle(5, 2, 17, 25);
       }},
      {"lines",
       [](TCanvas* c) {
         c->Pen()->SetColor(clBlack);
         c->MoveTo(2, 3);
         c->LineTo(40, 20);
         c->Pen()->SetStyle(psDot);
         c->LineTo(40, 3);
       }},
      {"pixel", [](TCanvas* c) { c->SetPixels(0, 0, clRed); }},
      {"polygon",
       [](TCanvas* c) {
         const TPoint points[] = {{4, 4}, {30, 6}, {10, 26}};
         c->Brush()->SetColor(clNavy);
         c->Polygon(points);
       }},
      {"focus rectangle", [](TCanvas* c) { c->DrawFocusRect(Rect(7, 3, 30, 12)); }},
      {"edge, left side only",
       [](TCanvas* c) {
         TRect r = Rect(10, 5, 30, 20);
         c->DrawEdge(r, EDGE_SUNKEN, BF_LEFT | BF_TOP);
       }},
      {"clipped fill",
       [](TCanvas* c) {
         // The clip leaves columns 5 to 11 of the fill, which lie at device columns 48 to 54. As
         // the last case it cannot narrow the others; SetUp itself does not lift a clip.
         c->IntersectClipRect(Rect(0, 0, 12, H));
         c->Brush()->SetColor(clRed);
         c->FillRect(Rect(5, 5, 40, 10));
       }},
  };
  for (const auto& [what, draw] : cases) {
    // Repaints both bitmaps for the next case. SetUp sets no pen, but both canvases get the same
    // calls and so stay comparable.
    SetUp();
    draw(Plain.Canvas());
    draw(Mirrored.Canvas());
    ExpectReflected(what);
  }
}

TEST_F(CanvasMirroringTest, LogicalPixelsClipAndAdjustedEdgesReadBackUnmirrored) {
  TCanvas* canvas = Mirrored.Canvas();
  canvas->SetPixels(2, 5, clRed);
  EXPECT_EQ(canvas->Pixels(2, 5), ColorToRGB(clRed));
  // Logical column 2 is device column 60 - 1 - 2 = 57.
  EXPECT_EQ(Device(Mirrored, W - 3, 5), ColorToRGB(clRed));
  canvas->IntersectClipRect(Rect(4, 0, 10, H));
  EXPECT_EQ(canvas->ClipRect(), Rect(4, 0, 10, H));
  TRect edge = Rect(10, 5, 30, 20);
  canvas->DrawEdge(edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(edge, Rect(12, 7, 28, 18)) << "the inside, in logical coordinates";
}

TEST_F(CanvasMirroringTest, SavedStateKeepsTheMirroring) {
  TCanvas* canvas = Mirrored.Canvas();
  const int saved = canvas->SaveDC();
  // Changed after saving, so the mirroring seen below can only come from RestoreDC.
  canvas->SetMirroring(false, W);
  canvas->RestoreDC(saved);
  EXPECT_TRUE(canvas->Mirrored());
  canvas->SetPixels(0, 0, clRed);
  EXPECT_EQ(Device(Mirrored, W - 1, 0), ColorToRGB(clRed));
}

TEST_F(CanvasMirroringTest, TextReadsForwardWhereItsMirroredBoxLies) {
  for (TBitmap* bitmap : {&Plain, &Mirrored}) {
    bitmap->Canvas()->Font()->SetColor(clBlack);
    bitmap->Canvas()->Brush()->SetStyle(bsClear);
    bitmap->Canvas()->TextOut(4, 2, "Lg");
  }
  const TRect plain = InkBox(Plain), mirrored = InkBox(Mirrored);
  ASSERT_GT(plain.Width(), 2);
  const int width = Plain.Canvas()->TextWidth("Lg");
  // The run [4, 4 + width) lies at device [W - 4 - width, W - 4), its glyphs unturned.
  const int shift = (W - 4 - width) - 4;
  EXPECT_EQ(mirrored, Rect(plain.Left + shift, plain.Top, plain.Right + shift, plain.Bottom));
  for (int y = plain.Top; y < plain.Bottom; ++y)
    for (int x = plain.Left; x < plain.Right; ++x)
      ASSERT_EQ(Device(Mirrored, x + shift, y), Device(Plain, x, y)) << x << "," << y;
}

TEST_F(CanvasMirroringTest, PicturesCrossingTheMirrorAreReflectedOnlyOnce) {
  TBitmap source;
  source.SetSize(10, 4);
  source.Canvas()->Brush()->SetColor(clWhite);
  source.Canvas()->FillRect(Rect(0, 0, 10, 4));
  source.Canvas()->SetPixels(0, 0, clRed);  // marks the picture's left end
  Mirrored.Canvas()->Draw(0, 0, &source);
  // The picture's columns 0 to 9 land on device columns 59 down to 50, so its red end is at the
  // far right.
  EXPECT_EQ(Device(Mirrored, W - 1, 0), ColorToRGB(clRed)) << "reflected into the mirrored canvas";
  EXPECT_EQ(Mirrored.Canvas()->Pixels(0, 0), ColorToRGB(clRed)) << "unturned in logical terms";
  // A copy from the mirrored canvas into a plain one turns it back.
  Plain.Canvas()->CopyRect(Rect(0, 0, 10, 4), Mirrored.Canvas(), Rect(0, 0, 10, 4));
  EXPECT_EQ(Device(Plain, 0, 0), ColorToRGB(clRed));
  // Within one mirrored canvas a copy keeps its orientation.
  Mirrored.Canvas()->CopyRect(Rect(20, 0, 30, 4), Mirrored.Canvas(), Rect(0, 0, 10, 4));
  EXPECT_EQ(Mirrored.Canvas()->Pixels(20, 0), ColorToRGB(clRed));
}

}  // namespace
