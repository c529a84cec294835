/*
 * Runs canvas drawing on a plain byte buffer and inspects the bytes afterwards. WrappedBuffer
 * fills pixels and row padding with two different sentinels and binds a canvas to the memory; a
 * test draws through that canvas and then asks which pixels changed, what they hold and whether
 * the padding survived. The tests go from rectangles and lines through XOR pens to text output and
 * text measuring, where the expected boxes come from the canvas's own metrics rather than from
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/Canvas.h"

namespace {

// A pixel drawn in exactly this grey would pass for untouched, so the tests must draw in other
// colours. It also fixes the result of a white XOR pen: 0x11 ^ 0xFF is 0xEE.
constexpr uint8_t PixelSentinel = 0x11;
constexpr uint8_t PaddingSentinel = 0xAB;

// A 24-bit top-down buffer whose row padding holds a sentinel, wrapped by a canvas.
class WrappedBuffer {
 public:
  // Rows are rounded up to four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 gives 16. At
  // widths divisible by four, such as 60, there is no padding and PaddingIntact holds trivially.
  WrappedBuffer(int Width, int Height)
      : W(Width),
        H(Height),
        Stride((3 * Width + 3) / 4 * 4),
        Bytes(static_cast<size_t>(Stride) * Height) {
    for (int y = 0; y < H; ++y)
      for (int i = 0; i < Stride; ++i)
        Bytes[y * Stride + i] = i < 3 * W ? PixelSentinel : PaddingSentinel;
    Canvas.Bind(Bytes.data(), W, H, Stride);
  }

  bool PaddingIntact() const {
    for (int y = 0; y < H; ++y)
      for (int i = 3 * W; i < Stride; ++i)
        if (Bytes[y * Stride + i] != PaddingSentinel) return false;
    return true;
  }
  bool Untouched(int X, int Y) const {
    const uint8_t* p = &Bytes[Y * Stride + 3 * X];
    return p[0] == PixelSentinel && p[1] == PixelSentinel && p[2] == PixelSentinel;
  }
  // Blue, green, red of pixel (X, Y).
  std::vector<uint8_t> Pixel(int X, int Y) const {
    const uint8_t* p = &Bytes[Y * Stride + 3 * X];
    return {p[0], p[1], p[2]};
  }
  std::set<std::pair<int, int>> Changed() const {
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (!Untouched(x, y)) changed.insert({x, y});
    return changed;
  }
  // Right and bottom are exclusive, hence the + 1. With nothing changed the box stays inside out
  // at {W, H, 0, 0}.
  TRect InkBox() const {
    TRect box{W, H, 0, 0};
    for (const auto& [x, y] : Changed())
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
             std::max(box.Bottom, y + 1)};
    return box;
  }

  // The order matters: Bytes is sized from Stride, and Canvas, which draws into Bytes, is
  // destroyed before it. Resizing Bytes after the constructor could leave the canvas with a stale
  // pointer.
  int W, H, Stride;
  std::vector<uint8_t> Bytes;
  TCanvas Canvas;
};

TEST(CanvasTest, FillRectWritesExactlyItsPixelsAndNeverThePadding) {
  WrappedBuffer b(5, 4);  // 15 pixel bytes and 1 padding byte per row
  b.Canvas.Brush()->SetColor(RGB(0x10, 0x20, 0x30));
  // Covers columns 1 to 4 and rows 1 to 2, so the fill ends right beside the padding byte.
  b.Canvas.FillRect(Rect(1, 1, 5, 3));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && y >= 1 && y < 3;
      if (inside)
        EXPECT_EQ(b.Pixel(x, y), (std::vector<uint8_t>{0x30, 0x20, 0x10})) << x << "," << y;
      else
        EXPECT_TRUE(b.Untouched(x, y)) << x << "," << y;
    }
  EXPECT_TRUE(b.PaddingIntact());
}

TEST(CanvasTest, FillRectBeyondTheSurfaceIsClippedToIt) {
  WrappedBuffer b(3, 3);
  b.Canvas.Brush()->SetColor(clWhite);
  b.Canvas.FillRect(Rect(-10, -10, 100, 100));
  EXPECT_EQ(b.Changed().size(), 9u);
  EXPECT_TRUE(b.PaddingIntact());
}

// A line and the pixels it should paint; the wide pen test leaves Painted empty and takes its
// expected coverage from a plain pen instead.
struct LineCase {
  TPoint From, To;
  std::set<std::pair<int, int>> Painted;
};

TEST(CanvasTest, LineToPaintsUpToButNotIncludingItsEndPoint) {
  const LineCase cases[] = {
      {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{4, 1}, {0, 1}, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},
      {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{4, 3}, {1, 0}, {{4, 3}, {3, 2}, {2, 1}}},
      {{1, 1}, {1, 1}, {}},
      // Into and out of the right edge: nothing reaches the padding.
      {{3, 2}, {9, 2}, {{3, 2}, {4, 2}}},
  };
  for (const LineCase& c : cases) {
    WrappedBuffer b(5, 4);
    b.Canvas.Pen()->SetColor(clBlack);
    b.Canvas.MoveTo(c.From.X, c.From.Y);
    b.Canvas.LineTo(c.To.X, c.To.Y);
    EXPECT_EQ(b.Changed(), c.Painted)
        << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y;
    for (const auto& [x, y] : c.Painted) EXPECT_EQ(b.Pixel(x, y), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(b.PaddingIntact());
    // The position moves to the end point even if that was not painted or, as with (9, 2), lies
    // off the surface.
    EXPECT_EQ(b.Canvas.PenPos(), c.To);
  }
}

TEST(CanvasTest, XorPenDrawnTwiceRestoresThePixels) {
  WrappedBuffer b(6, 3);
  b.Canvas.Pen()->SetMode(pmXor);
  b.Canvas.Pen()->SetColor(clWhite);
  // The second pass applies 0xFF to 0xEE and gets 0x11 again.
  for (int pass = 0; pass < 2; ++pass) {
    b.Canvas.MoveTo(0, 1);
    b.Canvas.LineTo(6, 1);
    if (pass == 0) {
      EXPECT_EQ(b.Pixel(0, 1), (std::vector<uint8_t>{0xEE, 0xEE, 0xEE}));
    }
  }
  EXPECT_TRUE(b.Changed().empty());
}

TEST(CanvasTest, AWideXorPenInvertsEachPixelItCoversOnce) {
  const LineCase cases[] = {
      {{2, 3}, {8, 3}, {}},
      {{4, 1}, {4, 6}, {}},
      {{2, 1}, {7, 6}, {}},
      {{8, 1}, {3, 5}, {}},
  };
  for (const LineCase& c : cases) {
    WrappedBuffer copied(11, 8);
    // A copying pen may hit a pixel several times without a trace, while an XOR pen that hit it
    // twice would restore it. Comparing the two sets of changed pixels therefore exposes such
    // overlaps within the wide line.
    copied.Canvas.Pen()->SetWidth(3);
    copied.Canvas.MoveTo(c.From.X, c.From.Y);
    copied.Canvas.LineTo(c.To.X, c.To.Y);
    WrappedBuffer b(11, 8);
    b.Canvas.Pen()->SetMode(pmXor);
    b.Canvas.Pen()->SetColor(clWhite);
    b.Canvas.Pen()->SetWidth(3);
    b.Canvas.MoveTo(c.From.X, c.From.Y);
    b.Canvas.LineTo(c.To.X, c.To.Y);
    const auto covered = b.Changed();
    EXPECT_EQ(covered, copied.Changed()) << "the same pixels as the plain pen";
    for (const auto& [x, y] : covered)
      EXPECT_EQ(b.Pixel(x, y), (std::vector<uint8_t>{0xEE, 0xEE, 0xEE})) << x << "," << y;
    b.Canvas.MoveTo(c.From.X, c.From.Y);
    b.Canvas.LineTo(c.To.X, c.To.Y);
    EXPECT_TRUE(b.Changed().empty()) << "drawn twice the line is gone";
    EXPECT_TRUE(b.PaddingIntact());
  }
}

TEST(CanvasTest, TextWritesOnlyTextColourAndNeverThePadding) {
  WrappedBuffer b(41, 24);  // 123 pixel bytes, 1 padding byte per row
  b.Canvas.Font()->SetColor(RGB(0, 0, 0xFF));
  b.Canvas.Brush()->SetStyle(bsClear);
  b.Canvas.TextOut(2, 2, "Wg");
  b.Canvas.TextOut(36, 6, "WWW");  // runs off the right edge
  const auto changed = b.Changed();
  ASSERT_FALSE(changed.empty());
  // Glyph edges must not be blended: a changed pixel has the full text colour.
  for (const auto& [x, y] : changed) EXPECT_EQ(b.Pixel(x, y), (std::vector<uint8_t>{0xFF, 0, 0}));
  EXPECT_TRUE(b.PaddingIntact());
}

TEST(CanvasTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  WrappedBuffer b(60, 30);
  b.Canvas.Brush()->SetColor(clWhite);
  b.Canvas.Font()->SetColor(clBlack);
  b.Canvas.TextOut(3, 4, "Hi");
  const TSize extent = b.Canvas.TextExtent("Hi");
  // An opaque cell leaves no sentinel at its borders, so the ink box is the whole text extent;
  // background and glyph colour both differ from 0x11.
  EXPECT_EQ(b.InkBox(), Rect(3, 4, 3 + extent.cx, 4 + extent.cy));
  EXPECT_EQ(b.Canvas.PenPos(), Point(3 + extent.cx, 4));
  EXPECT_TRUE(b.PaddingIntact());
}

struct CalcCase {
  const char* Text;
  int Width;
  uint32_t Flags;
};

TEST(CanvasTest, DrawTextCalcRectHoldsWhatDrawingTheTextCovers) {
  const CalcCase cases[] = {
      {"The quick brown fox jumps over the lazy dog", 90, DT_LEFT},
      {"The quick brown fox jumps over the lazy dog", 90, DT_CENTER},
      {"The quick brown fox jumps over the lazy dog", 90, DT_RIGHT},
      {"Supercalifragilistic words", 40, DT_EDITCONTROL},
      {"Supercalifragilistic words", 40, DT_LEFT},
      {"First line\r\nSecond, longer line", 300, DT_LEFT},
      {"&Accelerated caption text", 60, DT_LEFT},
      {"Tab\tseparated", 200, DT_EXPANDTABS},
  };
  for (const CalcCase& c : cases) {
    WrappedBuffer b(240, 200);
    b.Canvas.Brush()->SetStyle(bsClear);
    b.Canvas.Font()->SetColor(clBlack);
    TRect calc = Rect(10, 10, 10 + c.Width, 10);
    const int height = b.Canvas.DrawText(c.Text, calc, c.Flags | DT_WORDBREAK | DT_CALCRECT);
    EXPECT_TRUE(b.Changed().empty()) << "DT_CALCRECT draws nothing";
    EXPECT_EQ(height, calc.Height());
    TRect target = calc;
    // DT_NOCLIP lets ink that leaves the measured box reach the buffer, where the four bounds can
    // catch it; with clipping, a box measured too small would go unnoticed.
    b.Canvas.DrawText(c.Text, target, c.Flags | DT_WORDBREAK | DT_NOCLIP);
    const TRect ink = b.InkBox();
    const int lineHeight = b.Canvas.TextHeight("Ag");
    SCOPED_TRACE(c.Text);
    EXPECT_GE(ink.Left, calc.Left);
    EXPECT_GE(ink.Top, calc.Top);
    EXPECT_LE(ink.Right, calc.Right);
    EXPECT_LE(ink.Bottom, calc.Bottom);
    // The box is tight: the widest line reaches its right side and the last line its bottom.
    EXPECT_GE(ink.Right, calc.Right - b.Canvas.TextWidth("i"));
    EXPECT_GT(ink.Bottom, calc.Bottom - lineHeight);
    EXPECT_EQ(calc.Height() % lineHeight, 0);
  }
}

TEST(CanvasTest, WordBreakWrapsToTheRectangleWidth) {
  // Smaller than the text, as measuring must not depend on the size of the surface.
  WrappedBuffer b(10, 10);
  TRect wide = Rect(0, 0, 1000, 0), narrow = Rect(0, 0, 60, 0);
  b.Canvas.DrawText("one two three four", wide, DT_WORDBREAK | DT_CALCRECT);
  b.Canvas.DrawText("one two three four", narrow, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(wide.Height(), b.Canvas.TextHeight("x"));
  EXPECT_GT(narrow.Height(), wide.Height());
  EXPECT_LE(narrow.Width(), 60);
}

}  // namespace
