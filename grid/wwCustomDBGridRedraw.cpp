// Redraw suspension and horizontal scrolling in the data grid: the nested redraw lock, the
// repaint after the left column changed, a column scrolled into view, scrolling that cannot
// move pixels (a background picture in the cells), and the published grid asking to be
// realigned when it shows up without a size.

#include "framework/InplaceEdit.h"
#include "framework/ScopeExit.h"
#include "framework/WindowScrollBar.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "inspector/wwGridPaintOptions.h"

void TwwCustomDBGrid::BeginRedrawLock() {
  if (!HandleAllocated() || !Showing()) return;
  if (FRedrawLock == 0) Perform(WM_SETREDRAW, 0, 0);
  ++FRedrawLock;
}

void TwwCustomDBGrid::EndRedrawLock(bool Repaint) {
  if (!HandleAllocated() || !Showing()) return;
  if (FRedrawLock > 0) --FRedrawLock;
  if (FRedrawLock > 0) return;
  Perform(WM_SETREDRAW, 1, 0);
  if (Repaint) Invalidate();
}

void TwwCustomDBGrid::InvalidateCurrentRow() { InvalidateRow(Row()); }

void TwwCustomDBGrid::TopLeftChanged() {
  // The cell under a shown hint has scrolled away.
  HideCellHint();
  CollapseOpenExpandButton();
  TCustomGrid::TopLeftChanged();
  if (OnLeftColChanged) OnLeftColChanged(this, LeftCol());
  if (!HandleAllocated()) return;
  const TRect title = Rect(0, 0, Width(), RowHeights(0));
  InvalidateRect(&title, false);
  if (FOptions.Contains(dgShowFooter)) {
    TRect footer = LayoutRect(GetFooterRect());
    footer.Bottom += 1;
    InvalidateRect(&footer, false);
  }
  const TRect lastColumn = LayoutRect(Rect(ClientWidth() - 1, 0, ClientWidth(), Height()));
  InvalidateRect(&lastColumn, false);
}

void TwwCustomDBGrid::ResetHorzScrollRange() {
  if (ScrollBars() != ssHorizontal && ScrollBars() != ssBoth) return;
  TWindowScrollBar& bar = ScrollBarOf(SB_HORZ);
  bar.SetInfo(0, 0, bar.Info().Page, 0);
}

bool TwwCustomDBGrid::IsColumnFullyVisible(int ACol) const {
  TGridDrawInfo info;
  CalcGridDrawInfo(info);
  return ACol >= LeftCol() && ACol <= info.Horz.LastFullVisibleCell;
}

// The current row always lies among the shown rows, so only the column decides.
void TwwCustomDBGrid::ScrollColumnIntoView(int ACol) {
  if (!HandleAllocated() || ACol < FixedCols() || IsColumnFullyVisible(ACol)) return;
  const int left = ACol < LeftCol() ? ACol : LeftColShowing(ACol);
  if (left == LeftCol()) return;
  BeginRedrawLock();
  {
    TScopeExit unlock([this] { EndRedrawLock(false); });
    SetLeftCol(left);
  }
  Invalidate();
}

// A background picture cannot be scrolled by moving pixels: the grid scrolls with redraw
// off and is painted again whole.
void TwwCustomDBGrid::WMHScroll(TMessage& Message) {
  // A background picture or a mirrored layout cannot be scrolled by moving pixels.
  const bool blits = !FPaintOptions->FillsDataCells() && !UseRightToLeftAlignment();
  if (blits || ScrollCode(Message.WParam) == SB_THUMBTRACK) {
    TCustomGrid::WMHScroll(Message);
    return;
  }
  HideCellControls();
  FActiveCellControl = nullptr;
  if (!AcquireFocus()) return;
  {
    BeginRedrawLock();
    TScopeExit unlock([this] { EndRedrawLock(false); });
    TCustomGrid::WMHScroll(Message);
    if (Col() < LeftCol() && InplaceEditor()) InplaceEditor()->SetLeft(Width() + 10);
  }
  Invalidate();
}

void TwwCustomDBGrid::CMShowingChanged(TMessage& Message) {
  TCustomGrid::CMShowingChanged(Message);
  if (Showing() && InheritsFrom("TwwDBGrid") && (Width() == 0 || Height() == 0) &&
      Align() != alNone)
    RequestAlign();
}
