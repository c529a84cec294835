// The shape button's face: the filled shape on the key colour, its edges, and its region.

#include "controls/fcCommon.h"
#include "controls/fcShapeButton.h"

// Fills the bitmap with the key colour and draws the shape over it in the face colour.
// CreateRegion uses the same drawing with RegionPass set, which leaves out the bevel, so that
// region and visible face share one outline.
void TfcCustomShapeBtn::DrawFace(TfcBitmap* Bitmap, bool RegionPass, bool Down,
                                 TfcShadeStyle Style) {
  const bool hot = PointInButton(-1, -1, false) && Enabled();
  // Only a flat button that is up, not under the pointer and not being designed goes without
  // edges.
  const bool edges = !(Style == fbsFlat && !fcIsDesigning(this) && !hot && !Down);
  Bitmap->SetDimensions(Width(), Height());
  if (Bitmap->Empty()) return;
  TCanvas* canvas = Bitmap->Canvas();
  const TColor key = KeyColor(), face = FaceColor();
  canvas->Brush()->SetColor(key);
  canvas->FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
  canvas->Brush()->SetColor(face);
  canvas->Pen()->SetColor(edges && DitherColor() != clNone ? ColorToRGB(DitherColor()) : face);
  // A pressed button of a group is filled with a checker of its own colour and the dither colour,
  // which the brush is given through the canvas's text and background colours.
  if (Down && DitherColor() != clNone && GroupIndex() != 0) {
    const std::unique_ptr<TBrush> checker = fcCreateDitherBrush();
    canvas->SetBrush(checker.get());
    canvas->SetBkColor(ColorToRGB(DitherColor()));
    canvas->SetTextColor(ColorToRGB(Color()));
  }
  if (IsRoundShape()) {
    // Round shapes replace the dither outline chosen above by one in the face colour.
    canvas->Pen()->SetColor(face);
    const int w = Bitmap->Width() - 1, h = Bitmap->Height() - 1;
    if (Shape() == bsRoundRect)
      canvas->RoundRect(0, 0, w, h, RoundRectBias(), RoundRectBias());
    else
      canvas->Ellipse(0, 0, w, h);
    if (edges && !RegionPass) DrawShapeEdges(Bitmap, {}, key);
  } else {
    // An unreadable custom list raises here, after the shape has been set to a rectangle;
    // ShapeChanged counts on that.
    const std::vector<TPoint> points = GetShapePoints();
    if (!points.empty()) canvas->Polygon(points);
    if (edges && !RegionPass && !points.empty()) DrawShapeEdges(Bitmap, points, key);
  }
  TBrush plain;
  canvas->SetBrush(&plain);
}

std::unique_ptr<TRegion> TfcCustomShapeBtn::CreateRegion(bool Force, bool Down) {
  // Passing false asks the inherited method only for a region already stored for this state.
  // Without Force the answer may be null, and nothing is drawn.
  std::unique_ptr<TRegion> cached = TfcCustomImageBtn::CreateRegion(false, Down);
  if (!Force || cached) return cached;
  TfcBitmap face;
  DrawFace(&face, true, Down, ShadeStyle());
  // Pixels in the key colour stay outside the region. The result is stored per up or down state,
  // so later calls return from the cache.
  std::unique_ptr<TRegion> region = fcRegionFromBitmap(&face, KeyColor());
  if (region) SaveRegionData(*region, Down);
  return region;
}

// Up, the edges whose inside lies below or right of them are lit and the others dark; down,
// the reverse. A focused or default button gets an outline and its bevel moves inward.
void TfcCustomShapeBtn::DrawShapeEdges(TfcBitmap* Bitmap, const std::vector<TPoint>& Points,
                                       TColor Key) {
  const bool down = ShownDown();
  // Round shapes come with an empty point list, for which Points.size() - 1 below would wrap
  // around; they must leave here.
  if (IsRoundShape()) {
    DrawShapeBevel(Bitmap, Bitmap, down, Key);
    return;
  }
  const TRegion shape = TRegion::FromPolygon(Points, WINDING);
  const size_t edges = Points.size() - 1;
  std::vector<bool> inside(edges);
  std::vector<TPoint> normal(edges);
  for (size_t i = 0; i < edges; ++i) {
    const TPoint a = Points[i], b = Points[i + 1];
    const int dx = b.X - a.X, dy = b.Y - a.Y;
    const TPoint m{a.X + dx / 2, a.Y + dy / 2};
    // A mostly level edge is probed one pixel below its middle, a steep one a pixel to the right.
    // The result says on which side the shape lies, and the normal is a one-pixel step towards it.
    if (std::abs(dy) < std::abs(dx)) {
      inside[i] = shape.Contains(m.X, m.Y + 1);
      normal[i] = {0, inside[i] ? 1 : -1};
    } else {
      inside[i] = shape.Contains(m.X + 1, m.Y);
      normal[i] = {inside[i] ? 1 : -1, 0};
    }
    // An exactly upright or level edge is also shifted along its own length, forward if the shape
    // goes on past its lower or right end, otherwise back.
    if (dx == 0)
      normal[i].Y = shape.Contains(a.X, std::max(a.Y, b.Y) + 1) ? 1 : -1;
    else if (dy == 0)
      normal[i].X = shape.Contains(std::max(a.X, b.X), a.Y) ? 1 : -1;
  }
  // The offset that makes room for the outline: with f = 1 the bevel lines lie 2 and 1 pixels
  // inside, without it 1 and 0.
  const int f = !ControlState.Contains(csPaintCopy) && (Focused() || Default()) ? 1 : 0;
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  auto pass = [&](int Distance, TColor Same, TColor Other) {
    for (size_t i = 0; i < edges; ++i) {
      const TPoint n{normal[i].X * Distance, normal[i].Y * Distance};
      canvas->Pen()->SetColor(inside[i] == down ? Same : Other);
      canvas->MoveTo(Points[i].X + n.X, Points[i].Y + n.Y);
      canvas->LineTo(Points[i + 1].X + n.X, Points[i + 1].Y + n.Y);
    }
  };
  TfcShadeColors* shades = ShadeColors();
  // Drawn from the inside out, so that where lines meet the outer one covers the inner, and the
  // focus outline covers both.
  pass(f + 1, shades->BtnShadow(), shades->Btn3DLight());
  pass(f, shades->BtnBlack(), shades->BtnHighlight());
  if (f == 1) pass(0, shades->BtnFocus(), shades->BtnFocus());
}
