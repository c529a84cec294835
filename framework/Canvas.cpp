/*
 * Draws lines, shapes, pictures and blits in software into a bound pixel buffer. Logical
 * coordinates are turned into device pixels by the origin and mirroring held in FState, then
 * clipped against its Visible rectangles, and most shapes end in FillSpan. Font and brush changes
 * only set dirty flags; Require moves them into the state before colours or patterns are used, so
 * it has to run before those are read or overridden. Whatever changes the buffer or the clip must
 * call UpdateVisible, or drawing goes on with the old rectangles.
 */
#include "framework/Canvas.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "framework/Graphic.h"
#include "framework/internal/CanvasState.h"

// ---- clipped pixel primitives ----

void TCanvas::TState::UpdateVisible() {
  // Visible is the clip cut to the surface, so the writers can index the buffer without further
  // bounds checks. An empty surface leaves it empty, and drawing then touches nothing.
  Visible.clear();
  const TRect surface = Surface();
  if (IsRectEmpty(surface)) return;
  if (!Clipped) {
    Visible.push_back(surface);
    return;
  }
  for (const TRect& r : Clip.Rects()) {
    TRect v;
    if (IntersectRect(v, r, surface)) Visible.push_back(v);
  }
}

std::vector<TRect> TCanvas::TState::VisibleIn(const TRect& R) const {
  std::vector<TRect> result;
  for (const TRect& r : Visible) {
    TRect v;
    if (IntersectRect(v, r, R)) result.push_back(v);
  }
  return result;
}

// Paints the half-open run X0..X1 of row Y. ClipRects must lie inside the surface and must not
// overlap, or a mode such as xor would change a pixel twice.
void TCanvas::TState::FillSpan(const std::vector<TRect>& ClipRects, int Y, int X0, int X1,
                               uint32_t Color, TPenMode Mode) {
  // The run is reflected here, before clipping, because the clip is in device pixels. With
  // MirrorWidth 100 the run 2..5 becomes 95..98; the ends swap so that X0 stays the smaller.
  if (ReflectWrites) {
    const int left = MirrorWidth - X1;
    X1 = MirrorWidth - X0;
    X0 = left;
  }
  for (const TRect& c : ClipRects) {
    if (Y < c.Top || Y >= c.Bottom) continue;
    const int a = std::max(X0, c.Left), b = std::min(X1, c.Right);
    if (a >= b) continue;
    if (Buffer.BitCount == 24 && Mode == pmCopy) {
      uint8_t* p = Buffer.Bits + static_cast<ptrdiff_t>(Y) * Buffer.Stride + 3 * a;
      const uint8_t blue = GetBValue(Color), green = GetGValue(Color), red = GetRValue(Color);
      for (int x = a; x < b; ++x, p += 3) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
      }
      continue;
    }
    if (Buffer.BitCount <= 8 && Mode == pmCopy) {
      // The palette search depends only on the colour, so it is done once for the run and not for
      // each pixel.
      const int index = raster::NearestIndex(Buffer, Color);
      for (int x = a; x < b; ++x) raster::WriteIndex(Buffer, x, Y, index);
      continue;
    }
    for (int x = a; x < b; ++x) {
      const uint32_t d = Mode == pmCopy ? 0 : raster::ReadPixel(Buffer, x, Y);
      raster::WritePixel(Buffer, x, Y, raster::Rop2(Mode, Color, d));
    }
  }
}

void TCanvas::TState::Plot(const std::vector<TRect>& ClipRects, int X, int Y, uint32_t Color,
                           TPenMode Mode) {
  FillSpan(ClipRects, Y, X, X + 1, Color, Mode);
}

void TCanvas::TState::Fill(const TRect& R, uint32_t Color, TPenMode Mode) {
  // While writes are reflected, R is not yet in device pixels and cannot be cut to Visible here;
  // FillSpan clips each row after reflecting it.
  if (ReflectWrites) {
    for (int y = R.Top; y < R.Bottom; ++y) FillSpan(Visible, y, R.Left, R.Right, Color, Mode);
    return;
  }
  for (const TRect& c : VisibleIn(R))
    for (int y = c.Top; y < c.Bottom; ++y) FillSpan(Visible, y, c.Left, c.Right, Color, Mode);
}

// The pattern is 8 by 8 and repeats; the top bit of a row is its leftmost pixel, so X = 3 tests
// bit 4. A 1 bit takes the background colour and a 0 bit the text colour.
uint32_t TCanvas::TState::BrushPixel(int X, int Y, uint32_t Solid) const {
  if (!BrushPattern) return Solid;
  return ((*BrushPattern)[Y & 7] >> (7 - (X & 7))) & 1 ? RgbOf(BkColor) : RgbOf(TextColor);
}

void TCanvas::TState::BrushSpan(int Y, int X0, int X1, uint32_t Solid, TPenMode Mode) {
  if (!BrushPattern) {
    FillSpan(Y, X0, X1, Solid, Mode);
    return;
  }
  for (int x = X0; x < X1; ++x) Plot(x, Y, BrushPixel(x, Y, Solid), Mode);
}

void TCanvas::TState::BrushFill(const TRect& R, uint32_t Solid, TPenMode Mode) {
  if (ReflectWrites) {
    for (int y = R.Top; y < R.Bottom; ++y) BrushSpan(y, R.Left, R.Right, Solid, Mode);
    return;
  }
  for (const TRect& c : VisibleIn(R))
    for (int y = c.Top; y < c.Bottom; ++y) BrushSpan(y, c.Left, c.Right, Solid, Mode);
}

// ---- construction, binding, tools ----

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FState(std::make_unique<TState>()) {
  // The pen needs no such hook: its settings are read directly at each drawing call and are not
  // kept in the state.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FBrush->OnChange = [this](TObject* Sender) { BrushChanged(Sender); };
}

TCanvas::~TCanvas() = default;

// The whole state is replaced, so origin, mirroring, clip, pen position and saved states do not
// carry over to the new buffer. The tools do, and the dirty flags make Require load their colours
// again.
void TCanvas::Bind(const TPixelBuffer& Buffer) {
  *FState = TState{};
  FState->Buffer = Buffer;
  FState->UpdateVisible();
  FFontDirty = FBrushDirty = true;
}

void TCanvas::Bind(uint8_t* Bits24, int Width, int Height, int Stride) {
  Bind(TPixelBuffer{Bits24, Width, Height, Stride, 24, nullptr, 0});
}

void TCanvas::Unbind() { Bind(TPixelBuffer{}); }

bool TCanvas::Bound() const { return FState->Buffer.Bits != nullptr; }

const TPixelBuffer& TCanvas::Buffer() const { return FState->Buffer; }

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::FontChanged(TObject*) { FFontDirty = true; }
void TCanvas::BrushChanged(TObject*) { FBrushDirty = true; }

// Takes the font's and the brush's settings into the device state, as selecting them into
// a device context does.
void TCanvas::Require() {
  if (FFontDirty) {
    FState->TextColor = FFont->Color();
    FFontDirty = false;
  }
  if (FBrushDirty) {
    FState->BkColor = FBrush->Color();
    FState->BkMode = FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE;
    FState->BrushPattern = FBrush->Pattern();
    FBrushDirty = false;
  }
}

int TCanvas::BkMode() {
  Require();
  return FState->BkMode;
}
// Require runs first in these setters. A font or brush change still pending would otherwise be
// taken in at the next drawing call and overwrite the value just set. The value lasts until that
// tool changes again.
void TCanvas::SetBkMode(int Mode) {
  Require();
  FState->BkMode = Mode;
}
TColor TCanvas::BkColor() {
  Require();
  return FState->BkColor;
}
void TCanvas::SetBkColor(TColor Color) {
  Require();
  FState->BkColor = Color;
}
TColor TCanvas::TextColor() {
  Require();
  return FState->TextColor;
}
void TCanvas::SetTextColor(TColor Color) {
  Require();
  FState->TextColor = Color;
}

TPoint TCanvas::PenPos() const { return FState->PenPos; }
void TCanvas::SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }

// ---- pixels and lines ----

TColor TCanvas::Pixels(int X, int Y) const {
  const TPoint p = FState->ToDevicePixel({X, Y});
  if (!Bound() || !PtInRect(FState->Surface(), p)) return clNone;
  return static_cast<TColor>(raster::ReadPixel(FState->Buffer, p.X, p.Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  const TPoint p = FState->ToDevicePixel({X, Y});
  FState->Plot(p.X, p.Y, RgbOf(Color));
  Changed();
}

// Restarting PenPhase makes a dashed line begin with a full dash. LineTo leaves the phase running,
// so dashes continue round the corners of a polyline.
void TCanvas::MoveTo(int X, int Y) {
  FState->PenPos = {X, Y};
  FState->PenPhase = 0;
}

namespace {

// On and off run lengths of the styled one-pixel pens.
std::span<const int> DashPattern(TPenStyle Style) {
  static const int dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                   dashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (Style) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    // An empty pattern means an unbroken line to the callers.
    default: return {};
  }
}

// Whether position Phase of the pattern is a dash (true) or a gap.
bool InDash(std::span<const int> Pattern, int Phase) {
  int period = 0;
  for (int n : Pattern) period += n;
  Phase %= period;
  for (size_t i = 0; i < Pattern.size(); ++i) {
    if (Phase < Pattern[i]) return i % 2 == 0;
    Phase -= Pattern[i];
  }
  return true;
}

}  // namespace

namespace {

// A wide pen puts a Width-square on every point of the line. Neighbouring squares overlap, so
// each row's span is gathered first and painted once: a pixel changes once, whatever the mode.
// (Along a line the squares touching a row form one unbroken span.)
void WideLine(TCanvas::TState& S, TPoint From, TPoint To, int Width, uint32_t Color,
              TPenMode Mode) {
  std::map<int, std::pair<int, int>> rows;
  raster::LinePixels(From, To, [&](int x, int y) {
    // The square is centred for an odd width; an even one reaches one pixel further left and up.
    // At x = 10, width 3 covers 9 to 11 and width 4 covers 8 to 11.
    const int x0 = x - Width / 2, y0 = y - Width / 2;
    for (int row = y0; row < y0 + Width; ++row) {
      auto [span, fresh] = rows.try_emplace(row, x0, x0 + Width);
      if (fresh) continue;
      span->second.first = std::min(span->second.first, x0);
      span->second.second = std::max(span->second.second, x0 + Width);
    }
  });
  for (const auto& [row, span] : rows) S.FillSpan(row, span.first, span.second, Color, Mode);
}

}  // namespace

void TCanvas::LineTo(int X, int Y) {
  Require();
  TState& s = *FState;
  const TPoint from = s.ToUnreflected(s.PenPos);
  const TPoint to = s.ToUnreflected(TPoint{X, Y});
  // PenPos stays in logical coordinates and moves even with a clear pen, so it is set after the
  // start point is taken and before the early return.
  s.PenPos = {X, Y};
  // Both end points are unreflected, and the mirroring is applied to each run as it is written.
  // The pixels are thus chosen as on an unmirrored canvas and then reflected.
  TReflecting reflecting(s);
  if (FPen->Style() == psClear) return;
  const uint32_t color = RgbOf(FPen->Color());
  const TPenMode mode = FPen->Mode();
  const int width = std::max(1, FPen->Width());
  // Wide pens draw an unbroken line; the dash styles apply to one-pixel pens.
  if (width > 1) {
    WideLine(s, from, to, width, color, mode);
    Changed();
    return;
  }
  const auto pattern = DashPattern(FPen->Style());
  const uint32_t gapColor = RgbOf(s.BkColor);
  const bool paintGaps = s.BkMode == OPAQUE;
  raster::LinePixels(from, to, [&](int x, int y) {
    if (pattern.empty() || InDash(pattern, s.PenPhase))
      s.Plot(x, y, color, mode);
    else if (paintGaps)
      s.Plot(x, y, gapColor, mode);
    // Counted for clipped pixels and unpainted gaps too, so the dashes lie in the same places
    // whatever part of the line is visible.
    ++s.PenPhase;
  });
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  MoveTo(Points[0].X, Points[0].Y);
  for (size_t i = 1; i < Points.size(); ++i) LineTo(Points[i].X, Points[i].Y);
}

// ---- shapes ----

void TCanvas::Polygon(std::span<const TPoint> Points) {
  if (Points.size() < 2) return;
  Require();
  TState& s = *FState;
  // The filling comes first so that the outline lies over its edge. The reflecting scope ends with
  // this block, because LineTo opens its own for each edge.
  if (FBrush->Style() != bsClear) {
    std::vector<TPoint> device(Points.begin(), Points.end());
    for (TPoint& p : device) p = s.ToUnreflected(p);
    TReflecting reflecting(s);
    const uint32_t color = RgbOf(FBrush->Color());
    for (const auto& span : raster::PolygonSpans(device, false))
      s.BrushSpan(span.Y, span.X0, span.X1, color, FPen->Mode());
  }
  // The outline is drawn with the moving pen, but a shape leaves the pen position as it was.
  const TPoint saved = s.PenPos;
  Polyline(Points);
  LineTo(Points[0].X, Points[0].Y);
  s.PenPos = saved;
  Changed();
}

// X2 and Y2 lie just outside the rectangle, which is why the dashed outline below runs to X2 - 1
// and Y2 - 1.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Require();
  TState& s = *FState;
  const TRect r = s.ToDevice({X1, Y1, X2, Y2});
  if (IsRectEmpty(r)) return;
  const bool outlined = FPen->Style() != psClear;
  const int width = outlined ? std::max(1, FPen->Width()) : 0;
  if (FBrush->Style() != bsClear) {
    TRect inside = r;
    // The filling stops where the pen begins, so a pen mode that combines with the target does not
    // act twice under the outline. A 10 by 10 rectangle with a one-pixel pen is filled from 1 up
    // to, not including, 9.
    InflateRect(inside, -width, -width);
    // Without a pen the filled area loses its right column and bottom row, as in GDI.
    if (!outlined) {
      --inside.Right;
      --inside.Bottom;
    }
    if (!IsRectEmpty(inside)) s.BrushFill(inside, RgbOf(FBrush->Color()), FPen->Mode());
  }
  if (outlined && width == 1 && !DashPattern(FPen->Style()).empty()) {
    const TPoint saved = s.PenPos;
    MoveTo(X1, Y1);
    LineTo(X2 - 1, Y1);
    LineTo(X2 - 1, Y2 - 1);
    LineTo(X1, Y2 - 1);
    LineTo(X1, Y1);
    s.PenPos = saved;
  } else if (outlined) {
    const uint32_t color = RgbOf(FPen->Color());
    const TPenMode mode = FPen->Mode();
    // A pen thicker than half the shorter side, rounded up, is cut to that, so the strips stay
    // inside: with 5 rows and a pen of 8, w is 3.
    const int w = std::min(width, std::min((r.Width() + 1) / 2, (r.Height() + 1) / 2));
    s.Fill({r.Left, r.Top, r.Right, r.Top + w}, color, mode);
    s.Fill({r.Left, r.Bottom - w, r.Right, r.Bottom}, color, mode);
    // The side strips leave the corners to the top and bottom strips.
    s.Fill({r.Left, r.Top + w, r.Left + w, r.Bottom - w}, color, mode);
    s.Fill({r.Right - w, r.Top + w, r.Right, r.Bottom - w}, color, mode);
  }
  Changed();
}

namespace {

// Shape is in unreflected coordinates, so the caller must hold a TReflecting while this runs. The
// outline is drawn solid in every pen style but psClear, which gives width 0 and leaves the pen
// out.
void PaintShape(TCanvas::TState& s, const std::vector<raster::TSpan>& Shape, TPen* Pen,
                TBrush* Brush) {
  std::vector<raster::TSpan> outline, inside;
  const int width = Pen->Style() == psClear ? 0 : std::max(1, Pen->Width());
  raster::SplitOutline(Shape, width, outline, inside);
  if (Brush->Style() != bsClear)
    for (const auto& span : inside)
      s.BrushSpan(span.Y, span.X0, span.X1, RgbOf(Brush->Color()), Pen->Mode());
  if (width > 0)
    for (const auto& span : outline)
      s.FillSpan(span.Y, span.X0, span.X1, RgbOf(Pen->Color()), Pen->Mode());
}

}  // namespace

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Require();
  TReflecting reflecting(*FState);
  PaintShape(*FState, raster::EllipseSpans(FState->ToUnreflected(TRect{X1, Y1, X2, Y2})),
             FPen.get(), FBrush.get());
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Require();
  TReflecting reflecting(*FState);
  PaintShape(*FState, raster::RoundRectSpans(FState->ToUnreflected(TRect{X1, Y1, X2, Y2}), X3, Y3),
             FPen.get(), FBrush.get());
  Changed();
}

// Covers all of R, without the row and column that Rectangle gives up when it has no pen, and
// ignores the pen's style and width.
void TCanvas::FillRect(const TRect& R) {
  if (FBrush->Style() == bsClear) return;
  Require();
  FState->BrushFill(FState->ToDevice(R), RgbOf(FBrush->Color()));
  Changed();
}

// Uses the brush's colour for a one-pixel frame. Neither pattern nor state colours are involved,
// so Require is not needed.
void TCanvas::FrameRect(const TRect& R) {
  if (FBrush->Style() == bsClear) return;
  const TRect r = FState->ToDevice(R);
  if (IsRectEmpty(r)) return;
  const uint32_t color = RgbOf(FBrush->Color());
  TState& s = *FState;
  s.Fill({r.Left, r.Top, r.Right, r.Top + 1}, color);
  s.Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
  s.Fill({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, color);
  s.Fill({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, color);
  Changed();
}

// Because the dots are inverted, drawing the same rectangle again on a 24-bit buffer takes them
// away. Pen and brush play no part.
void TCanvas::DrawFocusRect(const TRect& R) {
  const TRect r = FState->ToUnreflected(R);
  if (IsRectEmpty(r)) return;
  TState& s = *FState;
  TReflecting reflecting(s);
  // The dots lie where x + y is even in device pixels; each frame pixel is inverted once.
  auto dot = [&s](int x, int y) {
    if (((x + y) & 1) == 0) s.Plot(x, y, 0xFFFFFF, pmXor);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    // In a rectangle one pixel high the top and bottom rows are the same; a second inversion would
    // erase the dots just drawn. The column test below does the same for a width of one.
    if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
  }
  Changed();
}

// ---- pictures and blits ----

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty())
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  StretchBlt(Dest, Canvas, Source, FCopyMode);
}

void TCanvas::BitBlt(int X, int Y, int Width, int Height, TCanvas* Source, int XSrc, int YSrc,
                     TCopyMode Rop) {
  StretchBlt(Bounds(X, Y, Width, Height), Source, Bounds(XSrc, YSrc, Width, Height), Rop);
}

namespace {

// A private 24-bit copy of a canvas's pixels, for blits whose source is their target.
struct TSnapshot {
  std::vector<uint8_t> Bytes;
  TPixelBuffer Buffer;
  explicit TSnapshot(const TPixelBuffer& Source)
      : Bytes(Source.Bits, Source.Bits + static_cast<size_t>(Source.Stride) * Source.Height),
        Buffer(Source) {
    // Buffer began as a copy of Source's description and still points at the live pixels; from
    // here on it reads the private bytes, with the same stride and bit count.
    Buffer.Bits = Bytes.data();
  }
};

// Maps each target offset 0..Count-1 onto a source offset 0..SourceCount-1 (nearest),
// from the source's far end when Reversed.
std::vector<int> StretchMap(int Count, int SourceCount, bool Reversed = false) {
  std::vector<int> map(static_cast<size_t>(std::max(Count, 0)));
  for (int i = 0; i < Count; ++i)
    map[i] =
        static_cast<int>(static_cast<int64_t>(Reversed ? Count - 1 - i : i) * SourceCount / Count);
  return map;
}

}  // namespace

// There is no source, so an operation that needs one paints nothing.
void TCanvas::PatBlt(int X, int Y, int Width, int Height, TCopyMode Rop) {
  StretchBlt(Bounds(X, Y, Width, Height), nullptr, {}, Rop);
}

// Combines brush, source and target pixels by Rop, stretching the source to Dest. Target pixels
// whose source point falls outside the source surface keep their value.
void TCanvas::StretchBlt(const TRect& Dest, TCanvas* Source, const TRect& SourceRect,
                         TCopyMode Rop) {
  const bool usesSource = raster::RopUsesSource(Rop), usesDest = raster::RopUsesDest(Rop);
  if (usesSource && !Source) return;
  if (!Source) Source = this;  // never read
  Require();
  Source->Require();
  TState& s = *FState;
  const TRect d = s.ToDevice(Dest);
  // Without a source the target rectangle stands in, which makes the maps one to one and passes
  // the empty test below.
  const TRect sr = usesSource ? Source->FState->ToDevice(SourceRect) : d;
  if (IsRectEmpty(d) || IsRectEmpty(sr)) return;
  std::unique_ptr<TSnapshot> snapshot;
  // Overlapping rectangles on one canvas would otherwise read pixels this blit has already
  // written.
  if (Source == this && usesSource) snapshot = std::make_unique<TSnapshot>(s.Buffer);
  const TPixelBuffer& src = snapshot ? snapshot->Buffer : Source->FState->Buffer;
  const TRect srcSurface{0, 0, src.Width, src.Height};
  // The maps span the whole target rectangle, not its visible part, so clipping does not shift the
  // scaling.
  const auto ys = StretchMap(d.Height(), sr.Height());
  const uint32_t pattern = RgbOf(FBrush->Color());
  // A one-bit source paints its 0 bits in the text colour and its 1 bits in the background
  // colour; a colour source on a one-bit target gives 1 where it has the source's
  // background colour.
  const bool monoToColor = src.BitCount == 1 && s.Buffer.BitCount != 1;
  const bool colorToMono = src.BitCount != 1 && s.Buffer.BitCount == 1;
  const uint32_t fore = RgbOf(s.TextColor), back = RgbOf(s.BkColor);
  const uint32_t sourceBack = RgbOf(Source->FState->BkColor);
  const bool plainCopy = Rop == cmSrcCopy && src.BitCount == 24 && s.Buffer.BitCount == 24;
  // A picture from an unmirrored canvas comes out reflected on a mirrored one, and back.
  const bool flip = usesSource && s.Mirrored() != Source->FState->Mirrored();
  const auto xs = StretchMap(d.Width(), sr.Width(), flip);
  for (const TRect& c : s.VisibleIn(d)) {
    for (int y = c.Top; y < c.Bottom; ++y) {
      const int sy = sr.Top + ys[y - d.Top];
      const bool rowInSource = sy >= 0 && sy < src.Height;
      if (usesSource && !rowInSource) continue;
      uint8_t* target = s.Buffer.Bits + static_cast<ptrdiff_t>(y) * s.Buffer.Stride;
      const uint8_t* from =
          rowInSource ? src.Bits + static_cast<ptrdiff_t>(sy) * src.Stride : nullptr;
      // These bounds hold only for equal widths, which the test below requires before copying a
      // run of the row at once. It also needs the run to lie wholly inside the source; otherwise
      // the pixel loop checks each point.
      const int sx0 = sr.Left + (c.Left - d.Left), sx1 = sx0 + c.Width();
      if (plainCopy && !flip && d.Width() == sr.Width() && sx0 >= 0 && sx1 <= src.Width) {
        std::memcpy(target + 3 * c.Left, from + 3 * sx0, static_cast<size_t>(3) * c.Width());
        continue;
      }
      for (int x = c.Left; x < c.Right; ++x) {
        const int sx = sr.Left + xs[x - d.Left];
        if (usesSource && !PtInRect(srcSurface, {sx, sy})) continue;
        if (plainCopy) {
          std::memcpy(target + 3 * x, from + 3 * sx, 3);
          continue;
        }
        uint32_t sv = 0;
        if (usesSource) {
          sv = raster::ReadPixel(src, sx, sy);
          if (monoToColor)
            sv = (from[sx >> 3] >> (7 - (sx & 7))) & 1 ? back : fore;
          else if (colorToMono)
            sv = sv == sourceBack ? 0xFFFFFF : 0;
        }
        const uint32_t dv = usesDest ? raster::ReadPixel(s.Buffer, x, y) : 0;
        raster::WritePixel(s.Buffer, x, y, raster::Rop3(Rop, s.BrushPixel(x, y, pattern), sv, dv));
      }
    }
  }
  Changed();
}

// Copies the source pixels that differ from Key and leaves the target showing through the rest.
// Key is compared after RgbOf and must match exactly. No brush, text colour or raster operation
// takes part, so Require is not called.
void TCanvas::TransparentStretchBlt(const TRect& Dest, TCanvas* Source, const TRect& SourceRect,
                                    TColor Key) {
  if (!Source) return;
  TState& s = *FState;
  const TRect d = s.ToDevice(Dest);
  const TRect sr = Source->FState->ToDevice(SourceRect);
  if (IsRectEmpty(d) || IsRectEmpty(sr)) return;
  std::unique_ptr<TSnapshot> snapshot;
  if (Source == this) snapshot = std::make_unique<TSnapshot>(s.Buffer);
  const TPixelBuffer& src = snapshot ? snapshot->Buffer : Source->FState->Buffer;
  const TRect srcSurface{0, 0, src.Width, src.Height};
  const uint32_t key = RgbOf(Key);
  const auto xs = StretchMap(d.Width(), sr.Width(), s.Mirrored() != Source->FState->Mirrored());
  const auto ys = StretchMap(d.Height(), sr.Height());
  for (const TRect& c : s.VisibleIn(d))
    for (int y = c.Top; y < c.Bottom; ++y)
      for (int x = c.Left; x < c.Right; ++x) {
        const TPoint sp{sr.Left + xs[x - d.Left], sr.Top + ys[y - d.Top]};
        if (!PtInRect(srcSurface, sp)) continue;
        const uint32_t v = raster::ReadPixel(src, sp.X, sp.Y);
        if (v != key) raster::WritePixel(s.Buffer, x, y, v);
      }
  Changed();
}

// ---- clipping, saved states, origin ----

TRect TCanvas::ClipRect() const {
  TRect box;
  for (const TRect& r : FState->Visible) UnionRect(box, box, r);
  return FState->ToLogical(box);
}

void TCanvas::IntersectClipRect(const TRect& R) {
  TState& s = *FState;
  const TRegion area(s.ToDevice(R));
  // Without an earlier clip the area stands alone; UpdateVisible cuts it to the surface. Clip is
  // held in device pixels, so moving the origin later does not move it.
  s.Clip = s.Clipped ? TRegion::Combine(s.Clip, area, RGN_AND) : area;
  s.Clipped = true;
  s.UpdateVisible();
}

void TCanvas::ExcludeClipRect(const TRect& R) {
  TState& s = *FState;
  // Subtracting needs a region to start from, so an unclipped canvas starts with its whole
  // surface.
  const TRegion current = s.Clipped ? s.Clip : TRegion(s.Surface());
  s.Clip = TRegion::Combine(current, TRegion(s.ToDevice(R)), RGN_DIFF);
  s.Clipped = true;
  s.UpdateVisible();
}

// A null Region lifts the clip, while an empty one hides everything. Region is in logical
// coordinates and is copied, so the caller keeps its own.
void TCanvas::SelectClipRgn(const TRegion* Region) {
  TState& s = *FState;
  s.Clipped = Region != nullptr;
  s.Clip = Region ? *Region : TRegion();
  // The origin is taken off before reflecting, since the mirror works on device positions: with
  // origin 10 and MirrorWidth 100, columns 10..30 become 0..20 and then 80..100.
  s.Clip.Offset(-s.Org.X, -s.Org.Y);
  if (s.Mirrored()) s.Clip = s.Clip.Mirrored(s.MirrorWidth);
  s.UpdateVisible();
}

int TCanvas::SaveDC() {
  // Pending font and brush changes are taken in first, so the saved colours are those in force
  // now. The pen, brush and font objects themselves are not saved.
  Require();
  TState& s = *FState;
  s.Saved.push_back({s.Org, s.MirrorWidth, s.PenPos, s.Clipped, s.Clip, s.BkMode, s.BkColor,
                     s.TextColor, s.TextFlags});
  return static_cast<int>(s.Saved.size());
}

bool TCanvas::RestoreDC(int Index) {
  TState& s = *FState;
  const int count = static_cast<int>(s.Saved.size());
  // Positive indexes are the numbers SaveDC returned; negative ones count back from the latest.
  // With 3 saved states, -1 gives 3 and -3 gives 1. Zero and anything out of range fail and change
  // nothing.
  const int target = Index < 0 ? count + Index + 1 : Index;
  if (target < 1 || target > count) return false;
  // Copied out because the resize below destroys the entry, along with every state saved after it.
  const TState::TSaved saved = s.Saved[target - 1];
  s.Saved.resize(target - 1);
  s.Org = saved.Org;
  s.MirrorWidth = saved.MirrorWidth;
  s.PenPos = saved.PenPos;
  s.Clipped = saved.Clipped;
  s.Clip = saved.Clip;
  s.BkMode = saved.BkMode;
  s.BkColor = saved.BkColor;
  s.TextColor = saved.TextColor;
  s.TextFlags = saved.TextFlags;
  s.UpdateVisible();
  return true;
}

TPoint TCanvas::WindowOrg() const { return FState->Org; }

// The logical point Org falls on the surface's top-left pixel from now on. The clip already set
// stays where it is on the surface.
void TCanvas::SetWindowOrg(TPoint Org) { FState->Org = Org; }

void TCanvas::SetMirroring(bool On, int Width) {
  // Zero is the mark for no mirroring, so a width below 1 is raised to 1 when it is switched on.
  FState->MirrorWidth = On ? std::max(Width, 1) : 0;
}

bool TCanvas::Mirrored() const { return FState->Mirrored(); }
