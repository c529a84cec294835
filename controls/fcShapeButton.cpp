/*
 * Holds the shape button's settings and computes the polygon that its face and window region are
 * made from. A setter that changes the outline goes through ShapeChanged, which drops the cached
 * regions and recreates the window. GetShapePoints builds the corners in an upright box, closes
 * the polygon and turns it; custom corners come from text lines evaluated by TfcEvaluator.
 * KeyColor and FaceColor supply the two colours by which the shape is later told from its
 * background.
 */
#include "controls/fcShapeButton.h"

#include <cmath>
#include <numbers>

#include "controls/fcCommon.h"
#include "controls/fcPointList.h"
#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

TfcCustomShapeBtn::TfcCustomShapeBtn(TComponent* AOwner)
    : TfcCustomImageBtn(AOwner), FPointList(std::make_unique<TStringList>()) {
  HalftoneDraw = false;
  SetColor(clBtnFace);
  SetShadeStyle(fbsHighlight);
}

TfcCustomShapeBtn::~TfcCustomShapeBtn() = default;

// A new shape needs a new region: the one cached for the old shape goes with the window.
// A custom list that cannot be read has turned the shape into a rectangle by the time the
// error arrives, so the window is made once more, with that shape, before the error goes on.
void TfcCustomShapeBtn::ShapeChanged() {
  // Both caches go before the window is recreated, because CreateRegion returns a cached region in
  // preference to drawing a new one.
  FreeRegionData(FRegionData);
  FreeRegionData(FDownRegionData);
  try {
    RecreateWnd();
  } catch (...) {
    RecreateWnd();
    throw;
  }
}

void TfcCustomShapeBtn::SetShape(TfcButtonShape Value) {
  if (Value == FShape) return;
  FShape = Value;
  ShapeChanged();
  if (Parent() && Parent()->InheritsFrom("TfcCustomButtonGroup"))
    fcInvalidateOnParent(Parent(), true);
}

void TfcCustomShapeBtn::SetOrientation(TfcShapeOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  ShapeChanged();
}

void TfcCustomShapeBtn::SetRoundRectBias(int Value) {
  if (Value == FRoundRectBias) return;
  FRoundRectBias = Value;
  ShapeChanged();
}

void TfcCustomShapeBtn::SetPointList(TStrings* Value) {
  // The list is not compared with the old one, so each assignment rebuilds the region, even with
  // equal lines.
  FPointList->Assign(Value);
  ShapeChanged();
}

void TfcCustomShapeBtn::SizeToContent() {
  const int side = std::max(Width(), Height());
  SetBounds(Left(), Top(), side, side);
}

void TfcCustomShapeBtn::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TfcCustomShapeBtn*>(Source)) {
    SetOrientation(source->Orientation());
    SetPointList(source->PointList());
    SetRoundRectBias(source->RoundRectBias());
    // The shape comes last, so that a switch to a custom shape already finds the source's points
    // in the list.
    SetShape(source->Shape());
  }
  TfcCustomImageBtn::Assign(Source);
}

// ---- colours ----

namespace {

// Whether the display shows a light grey as it is; a display that does not (a palette
// display) gets face colours moved off the multiples of 8 it would round.
bool DisplayProbe() {
  // The static makes this a single measurement, reused for the rest of the run.
  static const bool passed = [] {
    TfcBitmap probe;
    probe.SetSize(1, 1);
    probe.RowTable()[0][0] = fcRGB(192, 192, 192);
    TBitmap screen;
    screen.SetSize(1, 1);
    screen.Canvas()->Draw(0, 0, &probe);
    const TColor c = screen.Canvas()->Pixels(0, 0);
    return GetRValue(c) < 200 && GetGValue(c) < 200 && GetBValue(c) < 200;
  }();
  return passed;
}

}  // namespace

TColor TfcCustomShapeBtn::KeyColor() const {
  // The region is cut by this colour, so the face must differ from it; a red face would otherwise
  // count as background. TColor keeps red in the low byte, so 0x0000FF is red.
  return ColorToRGB(Color()) == 0x0000FF ? TColor(0xFF0000) : TColor(0x0000FF);
}

TColor TfcCustomShapeBtn::FaceColor() const {
  const TColor color = ColorToRGB(Color());
  if (DisplayProbe()) return color;
  // For example 192 becomes 191, while 0 and 255 stay as they are.
  auto adjust = [](int c) { return c != 0 && c % 8 == 0 ? c - 1 : c; };
  return RGB(adjust(GetRValue(color)), adjust(GetGValue(color)), adjust(GetBValue(color)));
}

// ---- points ----

std::vector<TPoint> TfcCustomShapeBtn::GetShapePoints() {
  // The largest coordinates inside the button: a width of 101 gives w = 100.
  const int w = Width() - 1, h = Height() - 1;
  std::vector<TPoint> points;
  switch (FShape) {
    case bsTriangle: points = {{w / 2, 0}, {w, h}, {0, h}}; break;
    case bsArrow:
      points = {{0, h / 3},     {w / 2, 0}, {w, h / 3},    {w - w / 4, h / 3},
                {w - w / 4, h}, {w / 4, h}, {w / 4, h / 3}};
      break;
    case bsDiamond: points = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}; break;
    case bsRect: points = {{0, 0}, {w, 0}, {w, h}, {0, h}}; break;
    case bsStar: points = GetStarPoints(w, h); break;
    case bsTrapezoid: {
      // The slant is at most a quarter of the width: w = 100 and h = 40 give an inset of 20, so
      // the top edge runs from 20 to 80.
      const int inset = std::min(h / 2, (w / 2) / 2);
      points = {{inset, 0}, {w - inset, 0}, {w, h}, {0, h}};
      break;
    }
    case bsCustom: points = GetCustomPoints(w, h); break;
    case bsRoundRect:
    case bsEllipse: break;
  }
  if (points.empty()) return points;
  // Closed before turning, so the repeated point is turned with the rest and still equals the
  // first.
  points.push_back(points.front());
  OrientPoints(points, w, h);
  return points;
}

std::vector<TPoint> TfcCustomShapeBtn::GetStarPoints(int W, int H) const {
  const double rad = std::numbers::pi / 180;
  const double sin18 = std::sin(18 * rad), cos18 = std::cos(18 * rad);
  auto T = [](double v) { return static_cast<int>(std::trunc(v)); };
  const int c = W / 2;
  // A five-pointed star of height H: s0 is the length of a full line from tip to tip, t the edge
  // of one arm, s the side of the inner pentagon, u the height of the upper arms and v half the
  // distance between the feet. H = 100 gives s0 = 105, t = 40, s = 25, u = 38 and v = 32. W only
  // centres the star and places the two side tips.
  const int s0 = T(H / cos18);
  const int t = T(s0 / (2 * sin18 + 2));
  const int s = s0 - 2 * t;
  const int u = T(cos18 * t);
  const int v = T(std::tan(18 * rad) * H);
  const TPoint p1{c + s / 2, u};
  const TPoint p3{p1.X + T(sin18 * s), p1.Y + T(cos18 * s)};
  return {{c, 0},     p1,
          {W, u},     p3,
          {c + v, H}, {c, H - T(std::sin(36 * rad) * t)},
          {c - v, H}, {W - p3.X, p3.Y},
          {0, u},     {W - p1.X, u}};
}

std::vector<TPoint> TfcCustomShapeBtn::GetCustomPoints(int W, int H) {
  // Fewer than three lines make no polygon; the empty result is passed on and nothing is drawn for
  // it.
  if (FPointList->Count() < 3) return {};
  std::vector<TPoint> points;
  try {
    for (int i = 0; i < FPointList->Count(); ++i) {
      std::string line = UpperCase(FPointList->Strings(i));
      if (line.find(',') == std::string::npos)
        throw EInvalidOperation(
            "Invalid Custom Points Format.  X and Y Coordinates must be separated by a comma "
            "and space.");
      // Brings "1,2" and "1, 2" to the same "1, 2", the separator that the cuts below search for.
      line = fcReplaceAll(fcReplaceAll(line, ",", ", "), ",  ", ", ");
      // The names must be replaced before Evaluate, which rejects letters. With W = 100 and H =
      // 80, "Width / 2, Height" becomes "100 / 2, 80" and gives the point (50, 80). Text after a
      // second comma is ignored.
      line = fcReplaceAll(line, "WIDTH", std::to_string(W));
      line = fcReplaceAll(line, "HEIGHT", std::to_string(H));
      const size_t comma = line.find(", ");
      const size_t next = line.find(", ", comma + 2);
      const std::string x = line.substr(0, comma);
      const std::string y =
          line.substr(comma + 2, next == std::string::npos ? std::string::npos : next - comma - 2);
      points.push_back({TfcEvaluator::Evaluate(x), TfcEvaluator::Evaluate(y)});
    }
  } catch (...) {
    // ShapeChanged relies on this: its second RecreateWnd succeeds because the unreadable list is
    // no longer consulted.
    FShape = bsRect;
    throw;
  }
  return points;
}

// Each quarter turn is clockwise, scaled back into the same box. A box without width or
// height has nothing to turn.
void TfcCustomShapeBtn::OrientPoints(std::vector<TPoint>& Points, int W, int H) const {
  // Indexed by the enumeration's values, so the order of the two must stay the same.
  static const int turns[] = {3, 1, 0, 2};  // soLeft, soRight, soUp, soDown
  if (W <= 0 || H <= 0) return;
  for (int n = 0; n < turns[FOrientation]; ++n)
    for (TPoint& p : Points) p = {W - (p.Y * W) / H, (p.X * H) / W};
}
