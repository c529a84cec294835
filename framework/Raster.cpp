/*
 * Turns shapes into horizontal spans, and reads, writes and combines pixels in buffers of 1 to 32
 * bits. A span covers the pixels from X0 up to but not including X1 on row Y. Ellipse rows supply
 * the corners of round rectangles, and SplitOutline parts a shape into border and interior.
 * Colours pass between the pixel and raster operation functions as RGB values with red in the
 * lowest byte, whatever the buffer's format. Pixel coordinates must lie inside the buffer.
 */
#include "framework/internal/Raster.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace raster {

std::vector<TSpan> EllipseSpans(const TRect& R) {
  std::vector<TSpan> spans;
  const int64_t w = R.Width(), h = R.Height();
  if (w <= 0 || h <= 0) return spans;
  // Doubled coordinates of pixel centres relative to the centre of R.
  for (int y = R.Top; y < R.Bottom; ++y) {
    const int64_t Y = 2 * int64_t{y} + 1 - (R.Top + R.Bottom);
    // The ellipse test (X/w)² + (Y/h)² < 1 multiplied by w²h², which keeps it in whole numbers.
    const int64_t limit = w * w * h * h - Y * Y * w * w;
    // Only the left half is searched; the right end mirrors the first hit. In a 4 by 4 box, row 0
    // first hits at x = 1 and gives 1..3, while row 1 gives 0..4.
    for (int x = R.Left; 2 * x < R.Left + R.Right; ++x) {
      const int64_t X = 2 * int64_t{x} + 1 - (R.Left + R.Right);
      if (X * X * h * h < limit) {
        spans.push_back({y, x, R.Left + R.Right - x});
        break;
      }
    }
  }
  return spans;
}

std::vector<TSpan> RoundRectSpans(const TRect& R, int CornerWidth, int CornerHeight) {
  std::vector<TSpan> spans;
  if (IsRectEmpty(R)) return spans;
  const int ew = std::clamp(CornerWidth, 0, R.Width());
  const int eh = std::clamp(CornerHeight, 0, R.Height());
  std::map<int, TSpan> corner;
  // A corner one pixel wide or high, or less, stays square.
  if (ew > 1 && eh > 1)
    for (const TSpan& s : EllipseSpans({0, 0, ew, eh})) corner[s.Y] = s;
  for (int y = R.Top; y < R.Bottom; ++y) {
    const int fromTop = y - R.Top, fromBottom = R.Bottom - 1 - y;
    int row = -1;
    // Rows near the top use the ellipse's upper half, rows near the bottom its lower half, and
    // those between run full width. With eh = 4 and a height of 10, rows 0, 1, 8 and 9 take
    // ellipse rows 0, 1, 2 and 3.
    if (!corner.empty() && fromTop < eh / 2)
      row = fromTop;
    else if (!corner.empty() && fromBottom < eh / 2)
      row = eh - 1 - fromBottom;
    if (row < 0) {
      spans.push_back({y, R.Left, R.Right});
      continue;
    }
    auto it = corner.find(row);
    if (it == corner.end()) continue;
    spans.push_back({y, R.Left + it->second.X0, R.Right - (ew - it->second.X1)});
  }
  return spans;
}

std::vector<TSpan> PolygonSpans(std::span<const TPoint> Points, bool Winding) {
  std::vector<TSpan> spans;
  if (Points.size() < 3) return spans;
  int top = Points[0].Y, bottom = Points[0].Y;
  for (const TPoint& p : Points) {
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  struct TCrossing {
    double X;
    int Direction;
  };
  std::vector<TCrossing> crossings;
  for (int y = top; y < bottom; ++y) {
    // Vertices have whole coordinates, so none lies on a row's centre line. Horizontal edges thus
    // never cross it, and a shared vertex is not counted twice.
    const double yc = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < Points.size(); ++i) {
      const TPoint& a = Points[i];
      // The remainder joins the last point to the first, so the polygon need not be closed.
      const TPoint& b = Points[(i + 1) % Points.size()];
      if ((a.Y < yc) == (b.Y < yc)) continue;
      const double x = a.X + (yc - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y);
      crossings.push_back({x, b.Y > a.Y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const TCrossing& l, const TCrossing& r) { return l.X < r.X; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].Direction;
      // Winding fills where the edge directions do not cancel out; otherwise the gaps after the
      // first, third and further odd crossings are filled.
      const bool inside = Winding ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      // Pixel x is inside when its centre x + 0.5 lies in [from, to).
      const int x0 = static_cast<int>(std::ceil(crossings[i].X - 0.5));
      const int x1 = static_cast<int>(std::ceil(crossings[i + 1].X - 0.5));
      if (x1 <= x0) continue;
      // A span that touches the previous one on its row extends it instead of starting another.
      if (!spans.empty() && spans.back().Y == y && spans.back().X1 >= x0)
        spans.back().X1 = std::max(spans.back().X1, x1);
      else
        spans.push_back({y, x0, x1});
    }
  }
  return spans;
}

void SplitOutline(const std::vector<TSpan>& Shape, int Width, std::vector<TSpan>& Outline,
                  std::vector<TSpan>& Inside) {
  // Keyed by row, so Shape must have at most one span a row, as ellipses and round rectangles do.
  std::map<int, TSpan> inner;
  for (const TSpan& s : Shape) inner[s.Y] = s;
  // Each pass strips one pixel from every side. It reads the previous pass's rows and writes to a
  // separate map, so rows already shrunk do not affect their neighbours.
  for (int pass = 0; pass < Width; ++pass) {
    std::map<int, TSpan> eroded;
    for (const auto& [y, s] : inner) {
      auto up = inner.find(y - 1), down = inner.find(y + 1);
      // A row lacking a neighbour above or below is itself border.
      if (up == inner.end() || down == inner.end()) continue;
      // Taking the tightest of three rows keeps the border closed where the edge slants. Three
      // equal rows 0..6 leave 1..5 in the middle one.
      const int x0 = std::max({up->second.X0, s.X0, down->second.X0}) + 1;
      const int x1 = std::min({up->second.X1, s.X1, down->second.X1}) - 1;
      if (x1 > x0) eroded[y] = {y, x0, x1};
    }
    inner.swap(eroded);
  }
  Outline.clear();
  Inside.clear();
  for (const TSpan& s : Shape) {
    auto it = inner.find(s.Y);
    // The border is so wide here that it takes the whole row.
    if (it == inner.end()) {
      Outline.push_back(s);
      continue;
    }
    Outline.push_back({s.Y, s.X0, it->second.X0});
    Outline.push_back({s.Y, it->second.X1, s.X1});
    Inside.push_back(it->second);
  }
}

namespace {

uint32_t TableColor(const TPixelBuffer& B, int Index) {
  // An index without a table entry reads as black.
  if (!B.Colors || Index >= B.ColorCount) return 0;
  const TRGBQuad& q = B.Colors[Index];
  return static_cast<uint32_t>(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
}

// Repeating the high bits in the low ones spreads the range over 0..255: 31 becomes 255 and 16
// becomes 132, where a shift alone would end at 248.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

}  // namespace

uint32_t ReadPixel(const TPixelBuffer& B, int X, int Y) {
  const uint8_t* row = B.Bits + static_cast<ptrdiff_t>(Y) * B.Stride;
  switch (B.BitCount) {
    // The leftmost pixel sits in the highest bit: X = 10 is bit 5 of byte 1.
    case 1: return TableColor(B, (row[X >> 3] >> (7 - (X & 7))) & 1);
    // The even pixel of a pair is in the high half of the byte.
    case 4: return TableColor(B, (X & 1) ? row[X >> 1] & 0x0F : row[X >> 1] >> 4);
    case 8: return TableColor(B, row[X]);
    case 15:
    case 16: {
      const uint32_t v = row[2 * X] | (row[2 * X + 1] << 8);
      if (B.BitCount == 15)
        return static_cast<uint32_t>(
            RGB(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31)));
      return static_cast<uint32_t>(
          RGB(Expand5((v >> 11) & 31), Expand6((v >> 5) & 63), Expand5(v & 31)));
    }
    case 32: return static_cast<uint32_t>(RGB(row[4 * X + 2], row[4 * X + 1], row[4 * X]));
    default: return static_cast<uint32_t>(RGB(row[3 * X + 2], row[3 * X + 1], row[3 * X]));
  }
}

int NearestIndex(const TPixelBuffer& B, uint32_t Color) {
  const int r = GetRValue(Color), g = GetGValue(Color), b = GetBValue(Color);
  // The start value exceeds the largest possible distance, 3 * 255² = 195075, so the first entry
  // is always taken. An exact match ends the search, ties keep the lower index, and an empty table
  // gives 0.
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < B.ColorCount && bestDistance > 0; ++i) {
    const TRGBQuad& q = B.Colors[i];
    const int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void WriteIndex(const TPixelBuffer& B, int X, int Y, int Index) {
  uint8_t* row = B.Bits + static_cast<ptrdiff_t>(Y) * B.Stride;
  switch (B.BitCount) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (X & 7));
      row[X >> 3] = Index ? (row[X >> 3] | bit) : (row[X >> 3] & static_cast<uint8_t>(~bit));
      return;
    }
    case 4: {
      uint8_t& cell = row[X >> 1];
      // Index must be 0..15; the mask keeps the other pixel in the byte.
      cell = (X & 1) ? static_cast<uint8_t>((cell & 0xF0) | Index)
                     : static_cast<uint8_t>((cell & 0x0F) | (Index << 4));
      return;
    }
    default: row[X] = static_cast<uint8_t>(Index);
  }
}

void WritePixel(const TPixelBuffer& B, int X, int Y, uint32_t Color) {
  uint8_t* row = B.Bits + static_cast<ptrdiff_t>(Y) * B.Stride;
  const uint8_t r = GetRValue(Color), g = GetGValue(Color), b = GetBValue(Color);
  switch (B.BitCount) {
    case 1:
    case 4:
    case 8: WriteIndex(B, X, Y, NearestIndex(B, Color)); return;
    case 15:
    case 16: {
      // The low bits are dropped, so colours may come back changed: 100 is stored as 12 and reads
      // as 99, while 255 returns intact.
      const uint32_t v = B.BitCount == 15 ? ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                                          : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      row[2 * X] = static_cast<uint8_t>(v);
      row[2 * X + 1] = static_cast<uint8_t>(v >> 8);
      return;
    }
    case 32:
      row[4 * X] = b;
      row[4 * X + 1] = g;
      row[4 * X + 2] = r;
      row[4 * X + 3] = 0;
      return;
    default:
      row[3 * X] = b;
      row[3 * X + 1] = g;
      row[3 * X + 2] = r;
  }
}

uint32_t Rop2(TPenMode Mode, uint32_t P, uint32_t D) {
  // Truth table over (pen bit, destination bit): bit 3 = (1,1), 2 = (1,0), 1 = (0,1), 0 = (0,0).
  static const uint8_t table[] = {0x0, 0xF, 0xA, 0x5, 0xC, 0x3, 0xD, 0x4,
                                  0xB, 0x2, 0xE, 0x1, 0x8, 0x7, 0x6, 0x9};
  // Mode indexes the table directly, so the table must follow the order of TPenMode. The entry 0x6
  // has bits 2 and 1 set and gives P xor D.
  const uint8_t t = table[Mode];
  uint32_t r = 0;
  if (t & 8) r |= P & D;
  if (t & 4) r |= P & ~D;
  if (t & 2) r |= ~P & D;
  if (t & 1) r |= ~P & ~D;
  // The complements also set the top byte, which is no part of a colour.
  return r & 0xFFFFFF;
}

uint32_t Rop3(TCopyMode Rop, uint32_t P, uint32_t S, uint32_t D) {
  // This byte is a truth table: bit i is the result for P, S and D taken from bits 2, 1 and 0 of
  // i. The cases below are shortcuts for what the loop would compute.
  const uint32_t index = (Rop >> 16) & 0xFF;
  switch (index) {
    case 0xCC: return S;
    case 0x66: return (S ^ D) & 0xFFFFFF;
    case 0x88: return S & D;
    case 0xEE: return (S | D) & 0xFFFFFF;
    case 0xF0: return P;
    default: break;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((index >> i) & 1)) continue;
    // For 0x66, bits 1, 2, 5 and 6 are set, the cases where S and D differ, whatever P is.
    r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
  }
  return r & 0xFFFFFF;
}

bool RopUsesSource(TCopyMode Rop) {
  const uint32_t index = (Rop >> 16) & 0xFF;
  // Compares the table's half for S = 1 with its half for S = 0; when equal, S has no effect. For
  // 0xF0 both are 0x30, so no source is needed.
  return ((index & 0xCC) >> 2) != (index & 0x33);
}

bool RopUsesDest(TCopyMode Rop) {
  const uint32_t index = (Rop >> 16) & 0xFF;
  // The same comparison for D: 0xCC gives 0x44 on both sides, so a plain copy does not need the
  // destination.
  return ((index & 0xAA) >> 1) != (index & 0x55);
}

}  // namespace raster
