// Scrolling in the data grid: the reactions to the dataset's changes and scrolls (moving the
// painted rows instead of repainting them), the vertical scroll bar that stands for the
// dataset's position and drives it, and the detection of record changes behind OnRowChanged,
// OnCellChanged and OnUpdateFooter.

#include <cstdlib>

#include "framework/Messages.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// The range a not sequenced dataset shows: first, somewhere in between, last.
constexpr int UnsequencedFirst = 0;
constexpr int UnsequencedMiddle = 2;
constexpr int UnsequencedLast = 4;

bool IsUntouchedInsert(TDataSet* DataSet, const TwwGridDataLink* Link) {
  return DataSet->State() == dsInsert && !DataSet->Modified() && !Link->EditorModified;
}

}  // namespace

// ----- Reactions to the link -----

void TwwCustomDBGrid::DataChanged() {
  if (!HandleAllocated()) return;
  UpdateFooter();
  TDataSet* dataSet = FLink->DataSet();
  const TDataSetState state = DataSource() ? DataSource()->State() : dsInactive;
  if (!FKeepCellControls && dataSet &&
      ((state == dsInsert && !(dataSet->Bof() && dataSet->Eof())) || state == dsBrowse))
    HideCellControls();
  UpdateRowCount();
  UpdateScrollBar();
  SyncCurrentRow();
  InvalidateEditor();
  Invalidate();
  DetectRecordChange();
}

void TwwCustomDBGrid::ScrollRecords(int Distance) {
  if (!HandleAllocated()) return;
  // Both current rows are repainted; the window scroll below carries the old one's pending
  // part along with its pixels, so its focus mark is painted over where it moved to.
  const TRect oldRow = LayoutRect(BoxRect({0, Row(), ColCount() - 1, Row()}));
  UpdateScrollBar();
  SyncCurrentRow();
  InvalidateRect(&oldRow, false);
  const TRect newRow = LayoutRect(BoxRect({0, Row(), ColCount() - 1, Row()}));
  InvalidateRect(&newRow, false);
  HideEditor();
  if (Distance != 0) {
    HideCellControls();
    struct TShowEditorAfter {
      TwwCustomDBGrid* Grid;
      ~TShowEditorAfter() {
        const int col = Grid->Col(), row = Grid->Row();
        if (Grid->Options().Contains(dgAlwaysShowEditor) && !Grid->HasCellControl(col, row) &&
            !Grid->IsMemoCell(col, row))
          Grid->ShowEditorIfAllowed();
      }
    } showEditor{this};
    if (std::abs(Distance) > VisibleRowCount()) {
      Invalidate();
      return;
    }
    if (Distance % 2 != 0) FAltRowParity = !FAltRowParity;
    ScrollDataArea(Distance);
  }
  if (Distance != 0) DoTopRowChanged();
  DetectRecordChange();
}

// The data area ends with the last row shown: what lies below (the footer) stays in place.
void TwwCustomDBGrid::ScrollDataArea(int Distance) {
  const TRect rows = BoxRect({0, FTitleRows, ColCount() - 1, RowCount() - 1});
  const TRect area = LayoutRect(Rect(0, rows.Top, ClientWidth(), rows.Bottom));
  if (!FPaintOptions->FastRecordScrolling) {
    InvalidateRect(&area, false);
    return;
  }
  const int line = FOptions.Contains(dgRowLines) ? GridLineWidth() : 0;
  ScrollWindowEx(0, -(DefaultRowHeight() + line) * Distance, area);
  if (!FOptions.Contains(dgIndicator)) return;
  if (FIndicatorRow >= 0) InvalidateCell(0, FIndicatorRow);
  InvalidateCell(0, Row());
}

// ----- The vertical scroll bar -----

void TwwCustomDBGrid::UpdateScrollBar() {
  TDataSet* dataSet = FLink->DataSet();
  if (!HandleAllocated()) return;
  if (!FShowVertScrollBar) {
    SetVertScrollInfo(0, 0, 0, 0, false);
    return;
  }
  if (!IsDataSetActive()) return;
  int min, max, page, pos;
  if (dataSet->IsSequenced()) {
    dataSet->UpdateCursorPos();
    min = 1;
    page = VisibleRowCount();
    max = dataSet->RecordCount() + page - 1;
    pos = dataSet->State() < dsInsert ? dataSet->RecNo() : ScrollBarOf(SB_VERT).Info().Pos;
  } else {
    min = UnsequencedFirst;
    max = UnsequencedLast;
    page = 0;
    pos = FLink->Bof() ? UnsequencedFirst : FLink->Eof() ? UnsequencedLast : UnsequencedMiddle;
  }
  // Nothing to scroll: a thumb that fills the bar.
  if (max - min <= 1) {
    min = 1;
    max = 1001;
    page = 1000;
  }
  SetVertScrollInfo(min, max, page, pos, true);
}

void TwwCustomDBGrid::WMVScroll(TMessage& Message) {
  if (FActiveCellControl && FActiveCellControl->Visible())
    FActiveCellControl->SetLeft(OutOfSightLeft());
  if (!AcquireFocus() || !FLink->Active()) return;
  TDataSet* dataSet = FLink->DataSet();
  switch (ScrollCode(Message.WParam)) {
    case SB_LINEUP: MoveToPriorRow(); break;
    case SB_LINEDOWN:
      if (!IsUntouchedInsert(dataSet, FLink.get())) {
        if (dataSet->Eof() && FLink->ActiveRecord() >= 0 &&
            FLink->ActiveRecord() < FLink->RecordCount() - 1 && dataSet->State() != dsInsert)
          FLink->SetActiveRecord(FLink->ActiveRecord() + 1);
        else
          dataSet->Next();
      } else if (!dataSet->Eof()) {
        dataSet->Cancel();
      }
      break;
    case SB_PAGEUP: FLink->MoveBy(-VisibleRowCount()); break;
    case SB_PAGEDOWN: FLink->MoveBy(VisibleRowCount()); break;
    case SB_THUMBPOSITION: ScrollThumbTo(ScrollPos(Message.WParam)); break;
    case SB_TOP: dataSet->First(); break;
    case SB_BOTTOM: dataSet->Last(); break;
    default: break;
  }
}

void TwwCustomDBGrid::ScrollThumbTo(int Position) {
  TDataSet* dataSet = FLink->DataSet();
  if (!dataSet->IsSequenced()) {
    switch (Position) {
      case 0: dataSet->First(); break;
      case 1: FLink->MoveBy(-VisibleRowCount()); break;
      case 3: FLink->MoveBy(VisibleRowCount()); break;
      case 4: dataSet->Last(); break;
      default: break;
    }
    return;
  }
  dataSet->CheckBrowseMode();
  const int before = dataSet->RecNo();
  if (Position <= 1)
    dataSet->First();
  else if (Position < dataSet->RecordCount())
    dataSet->SetRecNo(Position);
  else
    dataSet->Last();
  dataSet->Resync();
  if (before != Position) DoTopRowChanged();
}

// ----- Change detection -----

void TwwCustomDBGrid::DetectRecordChange() {
  const bool noCellChanged = FNoCellChangedEvent;
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{FNoCellChangedEvent, noCellChanged};

  TDataSet* dataSet = FLink->DataSet();
  if (dataSet && dataSet->Active() && (OnRowChanged || OnCellChanged || OnUpdateFooter)) {
    const TBookmark b = dataSet->GetBookmark();
    const bool changed = FPrevRecordBookmark.empty() ||
                         (!b.empty() && dataSet->CompareBookmarks(b, FPrevRecordBookmark) != 0) ||
                         (b.empty() && DataSource()->State() == dsInsert);
    if (changed) {
      DoRowChanged();
      FNoCellChangedEvent = true;
    }
    FPrevRecordBookmark = b;
  }
  if (FColEnterPending) {
    FColEnterPending = false;
    ColEnter();
    DoUpdateFooter();
  }
  // A hint shows the text of the record that stood under the pointer, which may be another now.
  HideCellHint();
}

void TwwCustomDBGrid::UpdateFooter() {
  if (!OnUpdateFooter || !HandleAllocated() || !DataSource() || DataSource()->State() != dsBrowse)
    return;
  TDataSet* dataSet = FLink->DataSet();
  if (!FFooterStale && dataSet) {
    TDataSource* master = GetDataSourceProp(dataSet);
    if (!master) master = GetMasterSourceProp(dataSet);
    TDataSet* masterSet = master ? master->DataSet() : nullptr;
    const TBookmark m = masterSet && masterSet->Active() ? masterSet->GetBookmark() : TBookmark();
    if (!m.empty()) {
      if (FPrevMasterBookmark.empty() || masterSet->CompareBookmarks(m, FPrevMasterBookmark) != 0)
        FFooterStale = true;
      FPrevMasterBookmark = m;
    }
  }
  if (!FFooterStale && dataSet && !FPrevRecordBookmark.empty() &&
      !dataSet->BookmarkValid(FPrevRecordBookmark))
    FFooterStale = true;
  if (FFooterStale) DoUpdateFooter();
  FFooterStale = false;
}

void TwwCustomDBGrid::FreeRecordBookmarks() {
  FPrevRecordBookmark.clear();
  FPrevMasterBookmark.clear();
}
