/*
 * Draws the two ruler markers by code and runs the control that shows one and slides sideways
 * under the mouse. Setting the name fills the bitmap and sizes the control to it. A press records
 * the grab point, each move shifts Left by the pointer's distance from it, and the release reports
 * a drag that moved.
 */
#include "dataaccess/wwTrackIcon.h"

#include <array>
#include <cctype>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"

namespace {

// The ruler markers: a pointed face over a box, 11 x 8, on a background row (the colour
// left out when drawn) so that no part of the marker is taken for background.
constexpr int MarkerWidth = 11;
constexpr int MarkerHeight = 9;
constexpr TColor MarkerBackground = clFuchsia;

void DrawMarker(TBitmap* Bitmap, bool PointsUp) {
  Bitmap->SetSize(MarkerWidth, MarkerHeight);
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Brush()->SetColor(MarkerBackground);
  canvas->FillRect(Rect(0, 0, MarkerWidth, MarkerHeight));
  // Apex, shoulders and box corners; the last row stays background.
  const int last = MarkerHeight - 2, right = MarkerWidth - 1, apex = MarkerWidth / 2;
  // The sizes work out to right = 10, last = 7 and apex = 5. Pointing up, the tip is (5, 0) and
  // the shoulders lie on row 5; pointing down, the tip is (5, 7) and the shoulders lie on row 2.
  std::array<TPoint, 5> shape;
  if (PointsUp)
    shape = {Point(apex, 0), Point(right, apex), Point(right, last), Point(0, last),
             Point(0, apex)};
  else
    shape = {Point(apex, last), Point(0, last - apex), Point(0, 0), Point(right, 0),
             Point(right, last - apex)};
  canvas->Brush()->SetColor(clBtnFace);
  canvas->Pen()->SetColor(clBlack);
  canvas->Polygon(shape);
}

bool SameName(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  // toupper is undefined for negative values, so the chars go through unsigned char.
  for (size_t i = 0; i < A.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(A[i])) !=
        std::toupper(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

}  // namespace

bool LoadLibraryBitmap(const std::string& Name, TBitmap* Bitmap) {
  if (SameName(Name, "wwRulerUp"))
    DrawMarker(Bitmap, true);
  else if (SameName(Name, "wwRulerDown"))
    DrawMarker(Bitmap, false);
  else {
    Bitmap->SetSize(0, 0);
    return false;
  }
  return true;
}

TwwTrackIcon::TwwTrackIcon(TComponent* AOwner)
    : TGraphicControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  ControlStyle.Include(csCaptureMouse);
}

TwwTrackIcon::~TwwTrackIcon() = default;

void TwwTrackIcon::SetBitmapName(const std::string& Value) {
  if (Value == FBitmapName) return;
  FBitmapName = Value;
  if (!Value.empty()) {
    LoadLibraryBitmap(Value, FBitmap.get());
    SetBounds(Left(), Top(), FBitmap->Width(), FBitmap->Height());
  }
  Invalidate();
}

void TwwTrackIcon::Paint() {
  if (FBitmap->Empty()) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  FBitmap->SetTransparentMode(tmFixed);
  // For a marker at its loaded size this reads row 8, the spare background row.
  FBitmap->SetTransparentColor(FBitmap->Canvas()->Pixels(0, Height() - 1));
  FBitmap->SetTransparent(true);
  canvas->Draw(0, 0, FBitmap.get());
}

void TwwTrackIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FTracking = true;
  FMoved = false;
  FStartX = X;
  FStartY = Y;
}

// The point grabbed stays under the pointer; the first move counts only once the pointer
// left the place of the press.
void TwwTrackIcon::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // When the capture went elsewhere the release may not arrive here, so the drag ends without
  // OnEndDrag.
  if (FTracking && !MouseCapture()) FTracking = false;
  if (!FTracking || (!FMoved && X == FStartX && Y == FStartY)) return;
  FMoved = true;
  // X is relative to the control, which itself moves, so Left is added. Grabbed at 4 with Left
  // 100, a pointer at X 10 gives Left 106; the same pointer place then reads as X 4 and gives 106
  // again.
  MoveWithinBounds(X + Left() - FStartX);
}

void TwwTrackIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const bool ended = FTracking && Button == mbLeft;
  if (ended) FTracking = false;
  if (ended && FMoved && OnEndDrag) OnEndDrag(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TwwTrackIcon::MoveWithinBounds(int X) {
  // The lower bound is tested first, so it wins should the two cross.
  if (FMinValue != 0 && X < FMinValue)
    X = FMinValue;
  else if (FMaxValue != 0 && X > FMaxValue)
    X = FMaxValue;
  SetLeft(X);
}
