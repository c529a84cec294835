// The multi-selection of TwwDBGrid: a list of the selected records' bookmarks, independent of
// the current record, each change asked of a veto event first; the per-row flags painting
// reads; Shift ranges; and the sort into dataset order that the export needs.

#include <algorithm>

#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/db/DataSet.h"
#include "grid/wwDBGrid.h"

void TwwDBGrid::RefreshSelectionCache() {
  FRowSelectedFlags->Clear();
  const int rows = VisibleRowCount();
  TwwGridDataLink* link = DataLink();
  if (FSelectedBookmarks.empty() || !link->Active()) {
    for (int r = 0; r < rows; ++r) FRowSelectedFlags->Add("F");
    return;
  }
  const int saved = link->ActiveRecord();
  TScopeExit restore([link, saved] { link->SetActiveRecord(saved); });
  for (int r = 0; r < rows + FRowShift; ++r) {
    bool selected = false;
    if (r < link->RecordCount()) {
      link->SetActiveRecord(r);
      selected = RecordIsInSelection();
    }
    FRowSelectedFlags->Add(selected ? "T" : "F");
  }
}

bool TwwDBGrid::IsRowSelected(int DataRow) {
  const int index = DataRow + FRowShift;
  return DataRow >= 0 && index < FRowSelectedFlags->Count() &&
         FRowSelectedFlags->Strings(index) == "T";
}

// Answered from the bookmarks, not the row flags: between a scroll and the next paint the
// flags still describe the rows as they were.
bool TwwDBGrid::IsCurrentRecordSelected() { return DataLink()->Active() && RecordIsInSelection(); }

bool TwwDBGrid::RecordIsInSelection() {
  TDataSet* dataSet = DataLink()->DataSet();
  if (!dataSet || dataSet->State() == dsEdit || dataSet->State() == dsInsert) return false;
  const TBookmark current = dataSet->GetBookmark();
  return !current.empty() && FSelectedSet.count(current) > 0;
}

int TwwDBGrid::FindSelectedBookmark() {
  if (!RecordIsInSelection()) return -1;
  const TBookmark current = DataLink()->DataSet()->GetBookmark();
  const auto found = std::find(FSelectedBookmarks.begin(), FSelectedBookmarks.end(), current);
  return found == FSelectedBookmarks.end() ? -1
                                           : static_cast<int>(found - FSelectedBookmarks.begin());
}

bool TwwDBGrid::AskMultiSelectRecord(bool Selecting) {
  bool accept = true;
  if (OnMultiSelectRecord) OnMultiSelectRecord(this, Selecting, accept);
  return accept;
}

void TwwDBGrid::SelectCurrentRecord() {
  TDataSet* dataSet = DataLink()->DataSet();
  if (!DataLink()->Active() || !dataSet) return;
  if (FShiftSelecting) {
    dataSet->CheckBrowseMode();
    FShiftAnchor = dataSet->GetBookmark();
  }
  dataSet->CheckBrowseMode();
  RefreshSelectionCache();
  if (RecordIsInSelection()) return;
  if (!AskMultiSelectRecord(true)) return;
  const TBookmark current = dataSet->GetBookmark();
  if (current.empty()) return;
  AddBookmark(current);
  InvalidateCurrentRow();
}

void TwwDBGrid::UnselectCurrentRecord() {
  const int index = DataLink()->Active() ? FindSelectedBookmark() : -1;
  if (index < 0 || !AskMultiSelectRecord(false)) return;
  FSelectedSet.erase(FSelectedBookmarks[static_cast<size_t>(index)]);
  FSelectedBookmarks.erase(FSelectedBookmarks.begin() + index);
  InvalidateCurrentRow();
}

void TwwDBGrid::ClearRecordSelection() {
  bool accept = true;
  if (OnMultiSelectAllRecords) OnMultiSelectAllRecords(this, false, accept);
  if (!accept) return;
  FSelectedBookmarks.clear();
  FSelectedSet.clear();
  Invalidate();
  RefreshSelectionCache();
}

void TwwDBGrid::AddBookmark(const TBookmark& Bookmark) {
  if (FSelectedSet.insert(Bookmark).second) FSelectedBookmarks.push_back(Bookmark);
  FSelectionRecordCount = DataLink()->DataSet()->RecordCount();
}

// A record that a filter or the master's move hides stays selected, and shows so again when
// it comes back; only a deleted record leaves the selection. The dataset answers for the whole
// list at once, so a filter over a large selection does not ask the file for each record.
void TwwDBGrid::DropVanishedSelection() {
  TDataSet* dataSet = DataLink()->DataSet();
  if (FSelectedBookmarks.empty() || !dataSet || !dataSet->Active()) return;
  const int count = dataSet->RecordCount();
  const bool fewer = count < FSelectionRecordCount;
  FSelectionRecordCount = count;
  if (!fewer) return;
  const std::vector<bool> exists = dataSet->RecordsExist(FSelectedBookmarks);
  if (std::find(exists.begin(), exists.end(), false) == exists.end()) return;
  std::vector<TBookmark> kept;
  kept.reserve(FSelectedBookmarks.size());
  for (size_t i = 0; i < FSelectedBookmarks.size(); ++i) {
    if (exists[i])
      kept.push_back(std::move(FSelectedBookmarks[i]));
    else
      FSelectedSet.erase(FSelectedBookmarks[i]);
  }
  FSelectedBookmarks = std::move(kept);
}

void TwwDBGrid::AddCurrentToSelection() {
  if (!AskMultiSelectRecord(true)) return;
  const TBookmark current = DataLink()->DataSet()->GetBookmark();
  if (!current.empty()) AddBookmark(current);
}

void TwwDBGrid::SelectRecordsUpTo(const TBookmark& Last) {
  TDataSet* dataSet = DataLink()->DataSet();
  for (;;) {
    AddCurrentToSelection();
    if (dataSet->CompareBookmarks(dataSet->GetBookmark(), Last) >= 0) return;
    dataSet->Next();
    if (dataSet->Eof()) return;
  }
}

// Runs with the dataset's controls disabled, so the grid repaints once at the end, with the
// record that was current back on the row it stood on.
void TwwDBGrid::SelectRecordRange(const TBookmark& From, const TBookmark& To) {
  TDataSet* dataSet = DataLink()->DataSet();
  if (From.empty() || To.empty() || !dataSet) return;
  const int savedRow = CurrentDataRow();
  const TBookmark current = dataSet->GetBookmark();
  dataSet->DisableControls();
  TScopeExit restore([this, dataSet, savedRow, current] {
    if (dataSet->BookmarkValid(current)) dataSet->GotoBookmark(current);
    dataSet->EnableControls();
    KeepRowPosition(savedRow);
  });
  if (dataSet->CompareBookmarks(From, To) < 0) {
    UnselectRecordRange(From, To);
    dataSet->GotoBookmark(From);
    SelectRecordsUpTo(To);
    return;
  }
  // Backwards the walk starts at To; a record that went away meanwhile ends it quietly.
  try {
    dataSet->GotoBookmark(To);
    UnselectRecordRange(To, From);
    SelectRecordsUpTo(From);
  } catch (const Exception&) {
  }
}

void TwwDBGrid::UnselectRecordRange(const TBookmark& From, const TBookmark& To) {
  TDataSet* dataSet = DataLink()->DataSet();
  if (!dataSet) return;
  std::vector<TBookmark> kept;
  kept.reserve(FSelectedBookmarks.size());
  for (TBookmark& b : FSelectedBookmarks) {
    const bool inRange =
        dataSet->CompareBookmarks(From, b) <= 0 && dataSet->CompareBookmarks(b, To) <= 0;
    if (inRange && AskMultiSelectRecord(false))
      FSelectedSet.erase(b);
    else
      kept.push_back(std::move(b));
  }
  FSelectedBookmarks = std::move(kept);
  Invalidate();
}

void TwwDBGrid::SelectAll() {
  TDataSet* dataSet = DataLink()->DataSet();
  if (!DataLink()->Active() || !dataSet || dataSet->IsEmpty()) return;
  dataSet->CheckBrowseMode();
  const TBookmark current = dataSet->GetBookmark();
  TBookmark first;
  TBookmark last;
  dataSet->DisableControls();
  {
    TScopeExit back([dataSet, &current] {
      dataSet->GotoBookmark(current);
      dataSet->EnableControls();
    });
    dataSet->Last();
    last = dataSet->GetBookmark();
    dataSet->First();
    first = dataSet->GetBookmark();
  }
  SelectRecordRange(first, last);
}

void TwwDBGrid::SortSelectedBookmarks() {
  if (FSelectedBookmarks.size() > 1)
    QuickSortBookmarks(0, static_cast<int>(FSelectedBookmarks.size()) - 1);
}

void TwwDBGrid::QuickSortBookmarks(int Left, int Right) {
  TDataSet* dataSet = DataLink()->DataSet();
  int i = Left;
  int j = Right;
  const TBookmark pivot = FSelectedBookmarks[static_cast<size_t>((Left + Right) / 2)];
  while (i <= j) {
    while (dataSet->CompareBookmarks(FSelectedBookmarks[i], pivot) < 0) ++i;
    while (dataSet->CompareBookmarks(FSelectedBookmarks[j], pivot) > 0) --j;
    if (i <= j) std::swap(FSelectedBookmarks[i++], FSelectedBookmarks[j--]);
  }
  if (Left < j) QuickSortBookmarks(Left, j);
  if (i < Right) QuickSortBookmarks(i, Right);
}
