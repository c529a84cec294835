// The detail grid of TwwExpandButton: moved into the parent grid under the current row when
// the button is checked, the row enlarged to hold it and the parent's records shifted up when
// it does not fit below; hidden again, nested buttons first, when the button is unchecked.

#include <algorithm>
#include <string>

#include "framework/ScopeExit.h"
#include "framework/db/DataSet.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExpandButton.h"

int TwwExpandButton::RowPitch(TwwCustomDBGrid* P) const {
  return P->DefaultRowHeight() + (P->ShowFixedRowLines() ? 1 : 0);
}

bool TwwExpandButton::HoldsExpandButtons() const {
  auto* detail = dynamic_cast<TWinControl*>(FGrid);
  if (!detail) return false;
  for (int i = 0; i < detail->ControlCount(); ++i)
    if (dynamic_cast<TwwExpandButton*>(detail->Controls(i))) return true;
  return false;
}

void TwwExpandButton::Click() {
  if (Expanding || !FGrid) return;
  TwwDBCustomCheckBox::Click();
  auto* P = dynamic_cast<TwwCustomDBGrid*>(Parent());
  if (!P) return;
  const bool noNestedButtons = !HoldsExpandButtons();
  Expanding = true;
  TScopeExit done([this] {
    Expanding = false;
    DesiredRow = -1;
  });
  if (!Checked()) {
    Collapse(P);
    return;
  }
  try {
    Expand(P, noNestedButtons);
  } catch (const EwwExpandError&) {
    RollBackExpansion(P);
    throw;
  }
}

void TwwExpandButton::Expand(TwwCustomDBGrid* P, bool NoNestedButtons) {
  TCustomGrid* D = FGrid;
  SavedParentHeight = 0;
  if (DetailHeight == 0) DetailHeight = D->Height();
  D->SetParent(P);
  if (TwwDBGrid* detail = AsDBGrid(D); detail && AutoShrink) {
    D->SetHeight(DetailHeight);
    detail->UpdateRowCount();
    detail->FitHeightToRowsAndFooter();
    // After the sizing, which sets the bars from the rows and columns again.
    detail->ResetHorzScrollRange();
  }
  const int H = P->DefaultRowHeight();
  const int pitch = RowPitch(P);
  const TRect C = P->GetCellRect(P->LeftCol(), P->Row());
  const int overflow =
      (NoNestedButtons ? D->Height() : DetailHeight) - 1 - (P->ClientHeight() - C.Bottom);
  int scrollRows = overflow > 0 ? overflow / pitch + 1 : 0;
  const int origDesiredRow = DesiredRow;
  if (P->Options().Contains(dgTitles) && AutoShrink && !NoNestedButtons) {
    const int fit = (P->ClientHeight() - DetailHeight - Height() - P->RowHeights(0) - 3) / H + 1;
    DesiredRow =
        DesiredRow == -1 ? std::min(fit, P->Row() - scrollRows) : std::min(DesiredRow, fit);
  }
  if (DesiredRow >= 0 && scrollRows > 0) DesiredRow = std::min(DesiredRow, P->Row() - scrollRows);
  const bool placed = DesiredRow >= 0;
  if (placed)
    scrollRows = MoveToDesiredRow(P, origDesiredRow);
  else
    scrollRows = std::min(scrollRows, P->DataRow(P->Row()));
  if (!placed) SetTop(Top() - scrollRows * pitch);
  D->SetParent(P);
  D->SetTop(Top() + Height() + FGridIndents->Y);
  D->SetLeft(DetailLeft(P));
  D->SetVisible(true);
  if (D->CanFocus()) D->SetFocus();
  GrowOuterGrid(P);
  P->SetRowShift(scrollRows);
  if (!placed) ExpandedRow = P->DataLink()->ActiveRecord() + P->TitleRows() - P->FRowShift;
  P->SetRowHeights(ExpandedRow, P->RowHeights(ExpandedRow) + D->Height() - 1);
  RepositionParentRow(P, ExpandedRow);
}

// 11 pixels in from the side of the button's cell where its glyph stands: the left edge, the
// right edge in a mirrored grid; from there the detail runs into the grid, never out of it
// past the glyph.
int TwwExpandButton::DetailLeft(TwwCustomDBGrid* P) const {
  TRect place = P->LayoutRect(BoundsRect());
  place.Left += 11 + FGridIndents->X;
  place.Right = place.Left + FGrid->Width();
  return P->LayoutRect(place).Left;
}

// The dataset is moved forward past the rows below DesiredRow and back again, so that the
// current record ends on DesiredRow; near the end of the dataset the records are shifted up
// instead.
int TwwExpandButton::MoveToDesiredRow(TwwCustomDBGrid* P, int OrigDesiredRow) {
  int scrollRows = 0;
  TwwGridDataLink* link = P->DataLink();
  const int k = link->BufferCount() - DesiredRow;
  if (k != 0) {
    const int origActive = link->ActiveRecord();
    TDataSet* dataSet = link->DataSet();
    const int moved = dataSet->MoveBy(k);
    dataSet->MoveBy(-moved);
    if (moved < k) {
      scrollRows = link->ActiveRecord() + 1 - DesiredRow;
      if (scrollRows < 0)
        throw EwwExpandError("Shift Amount: " + std::to_string(scrollRows) + "\r" +
                             "True Scroll Amount: " + std::to_string(moved) + "\r" +
                             "OrigActiveRecord: " + std::to_string(origActive) + "\r" +
                             "DesiredRow: " + std::to_string(DesiredRow) + "\r" +
                             "OrigDesiredRow: " + std::to_string(OrigDesiredRow) + "\r");
    }
  }
  RepositionParentRow(P, DesiredRow);
  ExpandedRow = DesiredRow;
  SetTop(P->GetCellRect(P->Col(), P->Row()).Top);
  SetVisible(true);
  return scrollRows;
}

// A detail inside a detail grows the grid that holds it, and that grid's row in the outer
// grid, up to the height the outer button first gave its detail.
void TwwExpandButton::GrowOuterGrid(TwwCustomDBGrid* P) {
  TwwDBGrid* O = AsDBGrid(P->Parent());
  auto* E = O ? dynamic_cast<TwwExpandButton*>(O->ActiveCellControl()) : nullptr;
  if (!E || !E->AutoShrink) return;
  const int newHeight = std::min(E->DetailHeight, P->Height() + FGrid->Height());
  SavedParentHeight = P->Height();
  SavedOuterRowHeight = O->RowHeights(O->Row());
  P->SetHeight(newHeight);
  O->SetRowHeights(O->Row(), newHeight + O->DefaultRowHeight() - 1);
}

void TwwExpandButton::Collapse(TwwCustomDBGrid* P) {
  auto* D = FGrid;
  for (int i = 0; i < D->ControlCount(); ++i) {
    auto* inner = dynamic_cast<TwwExpandButton*>(D->Controls(i));
    if (inner && inner->Checked()) SetExpanded(inner, false);
  }
  D->SetVisible(false);
  if (P->CanFocus() && !ComponentState().Contains(csDestroying)) P->SetFocus();
  if (ExpandedRow < P->RowCount()) P->SetRowHeights(ExpandedRow, P->DefaultRowHeight());
  if (P->DataLink()->DataSet())
    RepositionParentRow(P, P->DataLink()->ActiveRecord() + P->TitleRows());
  P->SetRowShift(0);
  auto* O = dynamic_cast<TCustomGrid*>(P->Parent());
  if (O) O->Invalidate();
  if (SavedParentHeight == 0) return;
  P->SetHeight(SavedParentHeight);
  if (O) O->SetRowHeights(O->Row(), SavedOuterRowHeight);
  SavedParentHeight = 0;
}

// A failed expansion must not leave the box checked over a hidden detail: the parent then
// shows a collapsed row, as before the click.
void TwwExpandButton::RollBackExpansion(TwwCustomDBGrid* P) {
  SetState(cbUnchecked);
  FGrid->SetVisible(false);
  P->SetRowShift(0);
  if (P->Row() < P->RowCount()) P->SetRowHeights(P->Row(), P->DefaultRowHeight());
  P->Invalidate();
}

void TwwExpandButton::RepositionParentRow(TwwCustomDBGrid* P, int R) {
  const int savedLeft = Left();
  if (FGrid && !AsDBGrid(FGrid)) FGrid->Update();
  P->BeginRedrawLock();
  {
    TScopeExit resume([P] { P->EndRedrawLock(false); });
    if (R >= 0 && R < P->RowCount()) P->SetRow(R);
    if (P->LeftCol() < P->FixedCols()) P->SetLeftCol(P->FixedCols());
  }
  P->Invalidate();
  SetLeft(savedLeft);
}
