// Dragging a title to move its column (or, by its group header, the whole group): the grid
// holds the mouse from the press on, starts dragging once the pointer went more than 2
// pixels away, shows an image of the title under the pointer with arrows where the column
// would go, scrolls the columns while the pointer stays near an edge, and moves the column
// (or the block) where the button is released.

#include <algorithm>
#include <cstdlib>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "framework/ScopeExit.h"
#include "framework/SystemMetrics.h"
#include "framework/Timer.h"
#include "grid/wwCustomDBGrid.h"

namespace {

constexpr int DragStartDistance = 2;
constexpr unsigned DragScrollInterval = 100;
// The room near an edge in which the dragged image scrolls the columns.
constexpr int DragScrollZone = 10;
constexpr int MarkerWidth = 8;

}  // namespace

void TwwCustomDBGrid::DragTitleColumn(int X, int Y) {
  SetMouseCapture(true);
  FDragFromGroup = false;
  FDragFromGroupChild = false;
  FSkipTitleClick = false;
  FTitleDrag = TTitleDrag::Pressed;
  FDragStart = {X, Y};
  FDragLastX = X;
}

void TwwCustomDBGrid::TrackTitleDrag(int X, int Y) {
  X = ClampToCells(X);
  Y = std::clamp(Y, 0, ClientHeight());
  if (FTitleDrag == TTitleDrag::Pressed) {
    if (std::abs(X - FDragStart.X) <= DragStartDistance &&
        std::abs(Y - FDragStart.Y) <= DragStartDistance)
      return;
    StartTitleDrag(X, Y);
  }
  MoveDragImage(X);
  if (X != FDragLastX) FDragRightward = LayoutX(X) > LayoutX(FDragLastX);
  FDragLastX = X;
  DrawDropMarkers(false);
}

void TwwCustomDBGrid::StartTitleDrag(int X, int Y) {
  FPressedTitleCol = -1;
  FPressedTitleRow = -1;
  FPressedGroupTitle = false;
  FSkipTitleClick = true;
  InvalidateTitleRow();
  FDragSource = CellAtPoint(FDragStart.X, FDragStart.Y).X;
  const TRect hit = GetTitleHitRect(FDragSource, X, Y);
  const bool grouped =
      DataCol(FDragSource) >= 0 && !ColumnByIndex(DataCol(FDragSource))->GroupHeaderName().empty();
  FDragFromGroup = hit.Top == 0 && grouped;
  FDragFromGroupChild = hit.Top > 0;
  MakeDragImage(hit);
  FDragPressOffset = FDragStart.X - LayoutRect(hit).Left;
  FDragImageTop = hit.Top + DragVertOffset;
  FDragImageRect = TRect();
  FDropCandidate = -1;
  FTitleDrag = TTitleDrag::Dragging;
  FDragScrollLimit = ClientWidth();
  if (!FDragTimer) {
    FDragTimer = std::make_unique<TTimer>(nullptr);
    FDragTimer->OnTimer = [this](TObject*) { DragTimerTick(); };
  }
  FDragTimer->SetInterval(DragScrollInterval);
  FDragTimer->SetEnabled(true);
}

// The title part taken, drawn as the cells draw it (never pressed), in a raised frame. The
// cells are drawn unmirrored, so that the image reads forwards in a right-to-left grid too.
void TwwCustomDBGrid::MakeDragImage(const TRect& Hit) {
  int limit = Width() - 10;
  if (FShowVertScrollBar) limit -= GetSystemMetrics(SM_CXVSCROLL) - 1;
  if (FOptions.Contains(dgIndicator)) limit -= ColWidths(0) + 2;
  const int width = std::max(1, std::min(std::max(Hit.Width(), ColWidths(FDragSource)), limit));
  const int height = std::max(1, Hit.Height());
  FDragImage = std::make_unique<TBitmap>();
  FDragImage->SetWidth(width);
  FDragImage->SetHeight(height);
  int first = FDragSource, last = FDragSource;
  if (FDragFromGroup) {
    TRect band;
    GetGroupHeaderRect(FDragSource, 0, first, last, true, band);
  }
  // The cells are drawn where they lie and their pixels taken; the paint that follows puts
  // the grid's own look back.
  FDrawingDragImage = true;
  const TRect savedPaintRect = FPaintRect;
  FPaintRect = ClientRect();
  for (int c = first; c <= last; ++c) {
    const TRect cell = GetCellRect(c, 0);
    if (cell.Width() > 0) DrawCell(c, 0, cell, {gdFixed});
  }
  FPaintRect = savedPaintRect;
  FDrawingDragImage = false;
  TCanvas* image = FDragImage->Canvas();
  image->CopyRect(Rect(0, 0, width, height), GetPaintCanvas(),
                  Rect(Hit.Left, Hit.Top, Hit.Left + width, Hit.Top + height));
  const TRect shown = LayoutRect(Hit);
  InvalidateRect(&shown, false);
  image->Pen()->SetColor(clBlack);
  image->MoveTo(width - 1, 0);
  image->LineTo(width - 1, height - 1);
  image->LineTo(-1, height - 1);
  image->Pen()->SetColor(clBtnHighlight);
  image->MoveTo(0, height - 2);
  image->LineTo(0, 0);
  image->LineTo(width - 1, 0);
}

// X kept within the cells' part of the window (the scroll bar stands left of it when mirrored).
int TwwCustomDBGrid::ClampToCells(int X) const {
  const TRect cells = LayoutRect(ClientRect());
  return std::clamp(X, cells.Left, cells.Right);
}

// Client coordinates: the image is not mirrored.
TRect TwwCustomDBGrid::DragImageRect(int X) const {
  const int left = X - FDragPressOffset;
  return Rect(left, FDragImageTop, left + FDragImage->Width(),
              FDragImageTop + FDragImage->Height());
}

void TwwCustomDBGrid::MoveDragImage(int X) {
  if (!FDragImage) return;
  if (FDragImageRect.Width() > 0) InvalidateRect(&FDragImageRect, false);
  Update();
  FDragImageRect = DragImageRect(X);
  Canvas()->Draw(FDragImageRect.Left, FDragImageRect.Top, FDragImage.get());
}

void TwwCustomDBGrid::DragTimerTick() {
  if (!FDragImage) return;
  const TPoint p = ScreenToClient(GetCursorPos());
  const int x = ClampToCells(p.X);
  const int along = LayoutX(x);
  const int scrolledLeft = GetCellRect(LeftCol(), 0).Left;
  int newLeft = LeftCol();
  if (FDragRightward && along >= FDragScrollLimit - DragScrollZone &&
      LeftCol() + VisibleColCount() < ColCount())
    ++newLeft;
  else if (!FDragRightward && along < scrolledLeft + DragScrollZone && LeftCol() > FixedCols())
    --newLeft;
  if (newLeft == LeftCol()) return;
  BeginRedrawLock();
  try {
    SetLeftCol(newLeft);
  } catch (...) {
    EndRedrawLock(false);
    throw;
  }
  EndRedrawLock(false);
  Invalidate();
  Update();
  FDragImageRect = DragImageRect(x);
  Canvas()->Draw(FDragImageRect.Left, FDragImageRect.Top, FDragImage.get());
  FDragLastX = x;
  DrawDropMarkers(true);
}

int TwwCustomDBGrid::DropTarget(int X) const {
  const int last = ColCount() - 1;
  const TRect lastCell = CellRect(last, 0);
  if (lastCell.Width() > 0 && LayoutX(X) > lastCell.Right) return last;
  return std::clamp(CellAtPoint(X, 5).X, FixedCols(), last);
}

void TwwCustomDBGrid::EndTitleDrag(int X, bool Drop) {
  const bool dragging = FTitleDrag == TTitleDrag::Dragging;
  FTitleDrag = TTitleDrag::None;
  if (FDragTimer) FDragTimer->SetEnabled(false);
  SetMouseCapture(false);
  if (!dragging) return;
  if (FDragImageRect.Width() > 0) InvalidateRect(&FDragImageRect, false);
  FDragImage.reset();
  FDragImageRect = TRect();
  InvalidateTitleRow();
  FPressedTitleCol = -1;
  if (!Drop) return;
  const int target = DropTarget(ClampToCells(X));
  if (target == FDragSource) return;
  const bool targetGrouped =
      DataCol(target) >= 0 && !ColumnByIndex(DataCol(target))->GroupHeaderName().empty();
  if (FDragFromGroup || FDragFromGroupChild || targetGrouped)
    DropTitleColumn(FDragSource, target);
  else
    MoveColumn(FDragSource, target);
  InvalidateTitleRow();
}

void TwwCustomDBGrid::WMCancelMode(TMessage& Message) {
  if (FTitleDrag != TTitleDrag::None) EndTitleDrag(0, false);
  TCustomGrid::WMCancelMode(Message);
}

void TwwCustomDBGrid::DropTitleColumn(int Source, int Target) {
  int first = 0, last = 0;
  TRect band;
  if (FDragFromGroup) {
    if (DataCol(Target) >= 0 && !ColumnByIndex(DataCol(Target))->GroupHeaderName().empty()) {
      GetGroupHeaderRect(Target, 0, first, last, true, band);
      Target = Target < Source ? first : last;
    }
    GetGroupHeaderRect(Source, 0, first, last, false, band);
    if (Source < Target && last < Target) {
      for (int i = 0; i <= last - first; ++i) MoveColumn(last - i, Target - i);
    } else if (Target < first) {
      for (int i = 0; i <= last - first; ++i) MoveColumn(first + i, Target + i);
    }
    return;
  }
  if (FDragFromGroupChild) {
    // A grouped column moves only inside its own group.
    GetGroupHeaderRect(Source, 0, first, last, false, band);
    const bool underInGroup = FColumnUnderDrag >= first && FColumnUnderDrag <= last;
    if (underInGroup && Target >= first && Target <= last) MoveColumn(Source, Target);
    return;
  }
  GetGroupHeaderRect(Target, 0, first, last, false, band);
  Target = Target < Source ? first : last;
  MoveColumn(Source, Target);
  ScrollColumnIntoView(Target);
}

// ----- Drop markers -----

// An arrow MarkerWidth wide whose right edge is at Right - 1, pointing right or left, in the
// grid's own coordinates (a mirrored canvas turns it round).
void TwwCustomDBGrid::DrawDropMarker(int Right, bool PointsRight) {
  TCanvas* canvas = Canvas();
  const int top = FDragFromGroupChild ? GetTitleCellRect(FDragSource, 0).Top : 0;
  const int left = Right - MarkerWidth;
  const int half = MarkerWidth / 2;
  const TPoint tip = PointsRight ? TPoint{Right - 1, top + half} : TPoint{left, top + half};
  const int back = PointsRight ? left : Right - 1;
  const TPoint points[] = {{back, top}, tip, {back, top + 2 * half}};
  canvas->Pen()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBlack);
  canvas->Polygon(points);
}

void TwwCustomDBGrid::DrawDropMarkers(bool Forced) {
  const int x = FDragLastX;
  FColumnUnderDrag = CellAtPoint(x, 0).X;
  int candidate = DropTarget(x);
  const std::string sourceGroup = ColumnByIndex(DataCol(FDragSource))->GroupHeaderName();
  int first = 0, last = 0;
  TRect band;
  if (FDragFromGroupChild) {
    GetGroupHeaderRect(FDragSource, 0, first, last, false, band);
    candidate = std::clamp(candidate, first, last);
  } else if (!ColumnByIndex(DataCol(candidate))->GroupHeaderName().empty()) {
    GetGroupHeaderRect(candidate, 0, first, last, true, band);
    candidate = FDragSource > first ? first : last;
  }
  if (candidate != FDropCandidate || Forced) {
    const TRect titles = LayoutRect(
        Rect(FOptions.Contains(dgIndicator) ? ColWidths(0) : 0, 0, ClientWidth(), RowHeights(0)));
    InvalidateRect(&titles, false);
    Update();
    if (FDragImage) Canvas()->Draw(FDragImageRect.Left, FDragImageRect.Top, FDragImage.get());
  }
  if (FDragFromGroup && ColumnByIndex(DataCol(candidate))->GroupHeaderName() == sourceGroup) return;
  FDropCandidate = candidate;
  if (candidate == FDragSource) return;
  const TRect cell = CellRect(candidate, 0);
  if (cell.Width() <= 0) return;
  SetLayoutMirroring(Canvas(), true);
  TScopeExit unmirror([this] { SetLayoutMirroring(Canvas(), false); });
  if (candidate < FDragSource) {
    if (candidate != FIndicatorCols) DrawDropMarker(cell.Left, true);
    DrawDropMarker(cell.Left + 1 + MarkerWidth, false);
    return;
  }
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const int right = std::min(cell.Right, ClientWidth());
  if (candidate > info.Horz.LastFullVisibleCell + 1) {
    DrawDropMarker(ClientWidth(), true);
    return;
  }
  DrawDropMarker(right, true);
  DrawDropMarker(right + MarkerWidth, false);
}
