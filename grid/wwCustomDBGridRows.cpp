// Records as rows in the data grid: the row count from the data link's window, the current
// row following the active record, the reaction to the link's activation, the current field
// column, and the change events.

#include <algorithm>

#include "framework/InplaceEdit.h"
#include "framework/SystemMetrics.h"
#include "framework/WindowScrollBar.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwGridPaintOptions.h"

// ----- Rows -----

void TwwCustomDBGrid::UpdateRowCount() {
  // SyncCurrentRow calls back into this method when the row does not fit; the nested call ends
  // here, and the release clears the flag on whichever path leaves.
  if (FRowCountBusy) return;
  FRowCountBusy = true;
  struct TRelease {
    bool& Busy;
    ~TRelease() { Busy = false; }
  } release{FRowCountBusy};

  const bool keepLeftCol = FOptions.Contains(dgRowSelect) ||
                           (FOptions.Contains(dgFixedEditable) && FixedCols() >= LeftCol());
  const int leftCol = LeftCol();
  // The row count is raised above the title rows before they become fixed, so at least one data
  // row remains below them.
  if (FTitleRows >= RowCount()) SetRowCount(FTitleRows + 1);
  if (FixedRows() != FTitleRows) SetFixedRows(FTitleRows);
  if (FLink->Active() && IsDataSetActive() && FLink->RecordCount() > 0) {
    // Rows enough for the client area, so that the visible row count is not capped by the
    // records read so far.
    SetRowCount(1000);
    const int visible = VisibleRowCount();
    // The window has shrunk past the current row: with 10 rows visible, 15 buffered and one title
    // row, a current row of 11 or more no longer fits.
    if (visible < FLink->BufferCount() && Row() >= visible + FTitleRows) {
      Invalidate();
      DoTopRowChanged();
    }
    // The buffer is resized before RecordCount is read, so the row count below follows the new
    // window.
    FLink->SetBufferCount(visible);
    SetRowCount(FLink->RecordCount() + FTitleRows);
    SyncCurrentRow();
  } else {
    SetRowCount(FTitleRows + 1);
  }
  if (keepLeftCol) {
    if (leftCol < ColCount()) SetLeftCol(leftCol);
    Invalidate();
  }
}

void TwwCustomDBGrid::SyncCurrentRow() {
  if (!FLink->Active()) return;
  int r = FLink->ActiveRecord() + FTitleRows + FRowShift;
  if (r != Row()) {
    if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
    // The window is fitted again and the row becomes the last visible one: 10 visible rows and one
    // title row give row 10. Called from UpdateRowCount, the refit is skipped but the row is still
    // limited.
    if (r > VisibleRowCount()) {
      UpdateRowCount();
      r = VisibleRowCount() + FTitleRows - 1;
    }
    r = std::clamp(r, FixedRows(), RowCount() - 1);
    MoveColRow(Col(), r, false, false);
  }
  if (Parent() && Parent()->InheritsFrom("TwwDBCustomLookupcombo")) return;
  TField* field = GetCurrentField();
  // An editor that already shows the field's text is left alone.
  if (GetCurrentFieldIndex() >= 0 && field && field->Text() != FEditorText) InvalidateEditor();
}

void TwwCustomDBGrid::SetCurrentDataRow(int DataRow) {
  SetRow(DataRow + FTitleRows);
  FLink->SetActiveRecord(DataRow + FRowShift);
  Invalidate();
}

// The window is scrolled so that the current record lands on SavedRow; near either end of
// the dataset the move stops short, and the record stays on the row the move left it on.
void TwwCustomDBGrid::KeepRowPosition(int SavedRow) {
  TDataSet* dataSet = FLink->DataSet();
  if (!dataSet) return;
  // Linked controls stay disabled until the destructor runs, after the active record has been put
  // back.
  dataSet->DisableControls();
  struct TEnable {
    TDataSet* DataSet;
    ~TEnable() { DataSet->EnableControls(); }
  } enable{dataSet};
  // The move overshoots the window's edge to scroll it, then the active record steps back by the
  // distance really moved. With 10 visible rows, current row 5 and SavedRow 3, moving 6 scrolls by
  // 2 and ends on row 9; 9 - 6 puts the record on row 3.
  const int distance = CurrentDataRow() < SavedRow ? -SavedRow : VisibleRowCount() - 1 - SavedRow;
  if (distance == 0) return;
  const int moved = dataSet->MoveBy(distance);
  SetCurrentDataRow(FLink->ActiveRecord() - moved - FRowShift);
}

void TwwCustomDBGrid::SetRowShift(int Value) {
  // The alternate colouring flips only between odd and even shifts: 2 to 3 flips it, 2 to 4 does
  // not. The bit test holds for negative shifts too.
  if ((Value & 1) != (FRowShift & 1)) FAltRowParity = !FAltRowParity;
  FRowShift = Value;
}

// ----- Reactions to the link -----

void TwwCustomDBGrid::LinkActiveChanged(bool Active) {
  if (!Active) HideEditor();
  RebuildLayout();
  UpdateScrollBar();
  if (Active) {
    FShiftAnchor.clear();
    FShiftSelecting = false;
  }
  // Bookmarks mean nothing to another dataset; with them empty, the next DetectRecordChange counts
  // its record as changed.
  FreeRecordBookmarks();
  if (!Active) {
    // No column has this number, so the next activation with a window handle fires ColEnter
    // whatever the column.
    FPrevCol = -1;
    return;
  }
  if (!HandleAllocated()) {
    // Without a window the event waits for DetectRecordChange, which fires ColEnter and clears the
    // flag.
    FColEnterPending = true;
  } else if (Col() != FPrevCol) {
    ColEnter();
    FPrevCol = Col();
  }
  FFooterStale = true;
}

void TwwCustomDBGrid::RefreshRecordCells(TField* Field) {
  if (!HandleAllocated()) return;
  if (Field) {
    // A field that is not found keeps the index past the last one: with 5 fields, one indicator
    // column and 6 columns, 5 + 1 fails the ColCount test and nothing is repainted.
    int index = GetMappedFieldCount();
    for (int i = 0; i < GetMappedFieldCount(); ++i)
      if (GetMappedField(i) == Field) {
        index = i;
        break;
      }
    if (index + FIndicatorCols < ColCount()) InvalidateCell(index + FIndicatorCols, Row());
  } else {
    for (int c = FIndicatorCols; c < ColCount(); ++c) InvalidateCell(c, Row());
  }
  // A change to another field leaves the editor as it is; a null Field stands for the whole record
  // and goes on to check it.
  if (Field && Field != GetCurrentField()) return;
  TField* current = GetCurrentField();
  if (current && current->Text() != FEditorText) {
    InvalidateEditor();
    if (InplaceEditor()) InplaceEditor()->Deselect();
  }
}

bool TwwCustomDBGrid::IsHighlightCell(int ACol, int DataRow, TGridDrawState State,
                                      const std::string& Text) {
  bool highlight = State.Contains(gdSelected) ||
                   (DataRow == Row() - FTitleRows && FPaintOptions->ActiveRecordColor() != clNone);
  if (!FOptions.Contains(dgAlwaysShowSelection)) highlight = highlight && IsActiveControl();
  // With multiselect, data cells show only whether their record is selected, so neither focus nor
  // the active row counts; fixed columns keep the result above.
  if (FOptions.Contains(dgMultiSelect) && ACol >= FixedCols()) return IsRowSelected(DataRow);
  return highlight;
}

// ----- The current field column -----

TField* TwwCustomDBGrid::GetCurrentField() const {
  const int index = GetCurrentFieldIndex();
  return index >= 0 && index < GetMappedFieldCount() ? GetMappedField(index) : nullptr;
}

void TwwCustomDBGrid::FocusFieldColumn(TField* Field) {
  for (int i = 0; i < GetMappedFieldCount(); ++i)
    if (GetMappedField(i) == Field) SetCurrentFieldIndex(i);
}

void TwwCustomDBGrid::SetCurrentFieldIndex(int Index) {
  // Fields in fixed columns take the direct move below, which fires no ColExit: with 3 fixed
  // columns, one of them the indicator, these are indexes 0 and 1.
  if (Index >= FixedCols() - FIndicatorCols) {
    SetCurrentColumn(Index);
    return;
  }
  HideCellControls();
  MoveColRow(Index + FIndicatorCols, Row(), false, true);
  InvalidateEditor();
  ColEnter();
}

void TwwCustomDBGrid::SetCurrentColumn(int Index) {
  // Text pending in the editor goes to the record while its own column is still current.
  if (FLink->Active()) FLink->UpdateRecord();
  const int lastField = ColCount() - FIndicatorCols - 1;
  // The lower bound is applied last, so a grid without field columns, where lastField is -1, still
  // gives 0.
  Index = std::max(std::min(Index, lastField), 0);
  if (!FOptions.Contains(dgFixedEditable)) Index = std::max(Index, FixedCols() - FIndicatorCols);
  if (Index == GetCurrentFieldIndex()) return;
  // A column change made inside an OnColExit handler comes back here and must not fire the event
  // again.
  if (!FColExitRunning) {
    const int before = Col();
    FColExitRunning = true;
    struct TRelease {
      bool& Running;
      ~TRelease() { Running = false; }
    } release{FColExitRunning};
    ColExit();
    // The handler has chosen a column itself; its choice stands and this request is dropped.
    if (Col() != before) return;
  }
  HideEditor();
  const int target = Index + FIndicatorCols;
  const bool alwaysEditor = !FNoEditorOnTab && FOptions.Contains(dgAlwaysShowEditor);
  if (alwaysEditor && !HasCellControl(target, Row())) HideCellControls();
  // Editable fixed columns lie left of LeftCol: the cell moves there without the base grid
  // scrolling, and only a scrolled column out of view scrolls in.
  if (FOptions.Contains(dgFixedEditable) && !IsColumnFullyVisible(target)) {
    MoveColRow(target, Row(), true, false);
    ScrollColumnIntoView(target);
  } else {
    SetCol(target);
  }
  if (alwaysEditor && !HasCellControl(target, Row()) && !IsMemoCell(target, Row()))
    ShowEditorIfAllowed();
  ColEnter();
}

// False means that focus was wanted but not obtained, and WMVScroll then drops the scroll; when no
// focus needs taking the answer is true.
bool TwwCustomDBGrid::AcquireFocus() {
  if (!FFocusOnScroll || !CanFocus() || ComponentState().Contains(csDesigning)) return true;
  SetFocus();
  return IsActiveControl();
}

// ----- Events -----

void TwwCustomDBGrid::DoTopRowChanged() {
  if (OnTopRowChanged) OnTopRowChanged(this);
}

void TwwCustomDBGrid::DoRowChanged() {
  if (OnRowChanged) OnRowChanged(this);
  DoCellChanged();
}

void TwwCustomDBGrid::DoCellChanged() {
  // DetectRecordChange sets this flag after DoRowChanged, so a pending ColEnter does not report
  // the same cell change twice.
  if (FNoCellChangedEvent) return;
  CollapseOpenExpandButton();
  if (OnCellChanged) OnCellChanged(this);
}

void TwwCustomDBGrid::DoFieldChanged(TField* Field) {
  if (OnFieldChanged) OnFieldChanged(this, Field);
}

void TwwCustomDBGrid::DoUpdateFooter() {
  if (OnUpdateFooter) OnUpdateFooter(this);
}

void TwwCustomDBGrid::ColEnter() {
  if (OnColEnter) OnColEnter(this);
  DoCellChanged();
}

void TwwCustomDBGrid::ColExit() {
  if (OnColExit) OnColExit(this);
}

// The grid only ever shrinks here: a last row at 180 with height 18 gives 200, and a 20 pixel
// footer 220, so a height of 300 becomes 220 while one of 210 stays and returns false.
bool TwwCustomDBGrid::FitHeightToRowsAndFooter() {
  const int lastRow = std::min(RowCount() - 1, TopRow() + VisibleRowCount() - 1);
  int h = CellRect(0, lastRow).Top + DefaultRowHeight() + 2;
  if (ScrollBarOf(SB_HORZ).Scrollable()) h += GetSystemMetrics(SM_CYHSCROLL);
  const int f = FooterSpace();
  if (h + f >= Height()) return false;
  SetHeight(h + f);
  return true;
}
