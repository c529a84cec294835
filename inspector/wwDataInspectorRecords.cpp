// The record columns of a bound inspector: with DataColumns above 1 several records stand
// side by side, one value column each, and the horizontal scroll bar (and Left and Right)
// steps through the records. An inserted record left unchanged is cancelled when the user
// steps away from it.

#include <algorithm>

#include "framework/db/DataSet.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwInspectorEdit.h"

namespace {

// An inserted record nobody typed into.
bool IsUnchangedInsert(const TDataSet* DataSet) {
  return DataSet->State() == dsInsert && !DataSet->Modified();
}

}  // namespace

void TwwDataInspector::SetDataColumns(int Value) {
  if (Value == FDataColumns) return;
  FDataColumns = Value;
  SetColCount(FDataColumns + 1);
  if (ColCount() > 1 && Col() == 0) SetCol(1);
  FDataLink->SetBufferCount(FDataColumns);
  CalcColWidths();
}

bool TwwDataInspector::SelectColumnRecord(int ACol, int& Saved) {
  Saved = -1;
  if (!HasRecordColumns()) return true;
  if (ACol - 1 >= FDataLink->RecordCount()) return false;
  Saved = FDataLink->ActiveRecord();
  FDataLink->SetActiveRecord(ACol - 1);
  return true;
}

void TwwDataInspector::SyncColToActiveRecord() {
  if (!IsDataActive()) return;
  const int col = FDataLink->ActiveRecord() + 1;
  if (col < ColCount() && col != Col()) MoveColRow(col, Row(), false, false);
}

void TwwDataInspector::UpdateDataColumns() {
  if (!HandleAllocated()) return;
  const int records = FDataLink->RecordCount();
  if (FDataColumns > 1 && records > 0 && ColCount() != records + 1 &&
      ColCount() != FDataColumns + 1) {
    SetColCount(FDataColumns + 1);
    CalcColWidths();
  }
  if (FDataLink->Active() && FHasFocus)
    MoveToCell(FDataLink->ActiveRecord() + 1, FDataColRow >= 0 ? FDataColRow : Row());
  CalcScrollBars();
  SyncColToActiveRecord();
  TwwInspectorItem* item = ActiveItem();
  if ((item && item->DataSource() == DataSource()) || FReloadPending) InvalidateEditor();
  ValidateRect(nullptr);
  Invalidate();
}

void TwwDataInspector::InvalidateActiveColumn(int Distance) {
  if (!HandleAllocated()) return;
  if (FDataLink->Active() && ColCount() > 2)
    MoveToCell(FDataLink->ActiveRecord() + 1, FDataColRow >= 0 ? FDataColRow : Row());
  CalcScrollBars();
  SyncColToActiveRecord();
  Invalidate();
  TwwInspectorItem* item = ActiveItem();
  if ((item && item->DataSource() == DataSource()) || FReloadPending) {
    FShowingEditor = true;
    InvalidateEditor();
    FShowingEditor = false;
  }
}

void TwwDataInspector::CreateWnd() {
  TCustomGrid::CreateWnd();
  CalcScrollBars();
}

// The bar stands for the records: a sequenced dataset gets one position per record, any other
// five positions (first, back, here, on, last).
void TwwDataInspector::CalcScrollBars() {
  if (FScrollBars != ssHorizontal && FScrollBars != ssBoth) return;
  if (!IsDataActive() || !HandleAllocated()) return;
  TDataSet* dataSet = FDataLink->DataSet();
  int min = 0, max = 4, page = 0, pos = 2;
  if (dataSet->IsSequenced()) {
    min = 1;
    page = FDataColumns;
    max = dataSet->RecordCount() + page - 1;
    pos = dataSet->State() == dsInsert ? ScrollBarOf(SB_HORZ).Info().Pos : dataSet->RecNo();
  } else if (dataSet->Bof()) {
    pos = 0;
  } else if (dataSet->Eof()) {
    pos = 4;
  }
  // A bar with nothing to scroll shows a full thumb.
  if (max - min <= 1) {
    min = 1;
    max = 1001;
    page = 1000;
  }
  SetHorzScrollInfo(min, max, page, std::clamp(pos, min, max), true);
}

// Within the records shown only the active column moves; past them the records scroll.
void TwwDataInspector::StepRecord(bool Forward) {
  TDataSet* dataSet = FDataLink->DataSet();
  if (IsUnchangedInsert(dataSet) && (Forward || dataSet->Eof())) {
    dataSet->Cancel();
    return;
  }
  FDataLink->MoveBy(Forward ? 1 : -1);
}

void TwwDataInspector::MoveRecords(int Distance) {
  TDataSet* dataSet = FDataLink->DataSet();
  if (IsUnchangedInsert(dataSet)) {
    dataSet->Cancel();
    return;
  }
  FDataLink->MoveBy(Distance);
}

void TwwDataInspector::GoToRecordNumber(int Position) {
  TDataSet* dataSet = FDataLink->DataSet();
  dataSet->CheckBrowseMode();
  if (Position <= 1)
    dataSet->First();
  else if (Position > dataSet->RecordCount())
    dataSet->Last();
  else
    dataSet->SetRecNo(Position);
}

void TwwDataInspector::WMHScroll(TMessage& Message) {
  Message.Result = 0;
  if (!EnsureFocused() || !FDataLink->Active()) return;
  TDataSet* dataSet = FDataLink->DataSet();
  const int visible = std::max(1, VisibleColCount());
  switch (ScrollCode(Message.WParam)) {
    case SB_LINELEFT: StepRecord(false); break;
    case SB_LINERIGHT: StepRecord(true); break;
    case SB_PAGELEFT: MoveRecords(1 - visible); break;
    case SB_PAGERIGHT: MoveRecords(visible - 1); break;
    case SB_THUMBPOSITION:
      if (dataSet->IsSequenced()) {
        GoToRecordNumber(ScrollPos(Message.WParam));
      } else {
        switch (ScrollPos(Message.WParam)) {
          case 0: dataSet->First(); break;
          case 1: MoveRecords(-visible); break;
          case 3: MoveRecords(visible); break;
          case 4: dataSet->Last(); break;
          default: break;
        }
      }
      break;
    case SB_LEFT: dataSet->First(); break;
    case SB_RIGHT: dataSet->Last(); break;
    default: break;
  }
}
