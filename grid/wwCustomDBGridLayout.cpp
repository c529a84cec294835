// The data grid's field map (which dataset field each field column shows) and the layout
// pass that rebuilds the columns, widths and row heights from it.

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/Strings.h"
#include "framework/db/DataSet.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// Raises a counter for a scope, and lowers it on every way out.
template <class T>
class TCounterRaise {
 public:
  explicit TCounterRaise(T& Counter) : FCounter(Counter) { ++FCounter; }
  ~TCounterRaise() { --FCounter; }
  TCounterRaise(const TCounterRaise&) = delete;
  TCounterRaise& operator=(const TCounterRaise&) = delete;

 private:
  T& FCounter;
};

}  // namespace

// ----- The field map -----

bool TwwGridDataLink::AddFieldMapping(const std::string& FieldName) {
  if (FFieldCount >= MaxMappedFields)
    throw EInvalidGridOperation("Grid requested to display more than 256 columns");
  TDataSet* dataSet = DataSet();
  TField* field = dataSet ? dataSet->FindField(FieldName) : nullptr;
  if (!field) return false;
  if (FFieldMap.empty()) {
    FFieldMap.resize(8);
  } else if (FFieldCount == MapCapacity()) {
    FFieldMap.resize(std::min(MapCapacity() * 2, MaxMappedFields));
  }
  FFieldMap[FFieldCount++] = field->Index();
  return true;
}

TField* TwwGridDataLink::MappedField(int Index) const {
  TDataSet* dataSet = DataSet();
  if (!dataSet || Index < 0 || Index >= FFieldCount) return nullptr;
  const int fieldIndex = FFieldMap[Index];
  return fieldIndex < dataSet->FieldCount() ? dataSet->Fields()[fieldIndex] : nullptr;
}

void TwwCustomDBGrid::BuildFieldMap() {
  TDataSet* dataSet = FLink->DataSet();
  if (!dataSet) return;
  if (FUseTFields) {
    for (TField* field : dataSet->Fields())
      if (field->Visible()) FLink->AddFieldMapping(field->FieldName());
  } else {
    if (FLink->Active()) DropEntriesOfMissingFields();
    for (int i = 0; i < FSelected->Count(); ++i)
      FLink->AddFieldMapping(SplitEntry(FSelected->Strings(i), '\t')[0]);
  }
  // New column objects keep the footer texts of the columns they replace.
  std::vector<std::unique_ptr<TwwColumn>> columns;
  for (int i = 0; i < FLink->MappedCount(); ++i) {
    TField* field = FLink->MappedField(i);
    auto column = std::make_unique<TwwColumn>(this, field->FieldName());
    for (const auto& old : FColumns)
      if (old->FieldName() == column->FieldName()) {
        column->SetFooterText(old->FooterText());
        break;
      }
    columns.push_back(std::move(column));
  }
  FColumns = std::move(columns);
}

// A stored layout may name thousands of fields the dataset lacks: they go in one pass.
void TwwCustomDBGrid::DropEntriesOfMissingFields() {
  TDataSet* dataSet = FLink->DataSet();
  std::vector<std::string> kept;
  kept.reserve(static_cast<size_t>(FSelected->Count()));
  for (int i = 0; i < FSelected->Count(); ++i) {
    std::string entry = FSelected->Strings(i);
    if (dataSet->FindField(entry.substr(0, entry.find('\t')))) kept.push_back(std::move(entry));
  }
  if (kept.size() == static_cast<size_t>(FSelected->Count())) return;
  FSelected->BeginUpdate();
  FSelected->Clear();
  for (const std::string& entry : kept) FSelected->Add(entry);
  FSelected->EndUpdate();
}

// ----- The layout pass -----

bool TwwCustomDBGrid::UsesProportionalColResize() const {
  return !FUseTFields && FOptions.Contains(dgProportionalColResize);
}

void TwwCustomDBGrid::RebuildLayout() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) ||
      !HandleAllocated() || FLayoutLock != 0)
    return;
  TCounterRaise<uint8_t> lock(FLayoutLock);
  {
    TCounterRaise<int> widths(FColWidthUpdateDepth);
    FTitleRows = 0;
    const TScrollStyle bars = ScrollBars();
    if (FShowHorzScrollBar && UsesProportionalColResize() &&
        (bars == ssHorizontal || bars == ssBoth))
      SetShowHorzScrollBar(FShowHorzScrollBar);
    FTitleRows = FOptions.Contains(dgTitles) ? 1 : 0;
    CalcRowHeights();
    FIndicatorCols = FOptions.Contains(dgIndicator) ? 1 : 0;

    FLink->ClearMapping();
    if (FLink->Active()) BuildFieldMap();
    const int mapped = FLink->MappedCount();
    const int count = FUseTFields || mapped > 0 ? mapped : FSelected->Count();
    SetColCount(std::max(count, 1) + FIndicatorCols);
    // The indicator is the one fixed column of the base grid; without it none is fixed.
    if (FixedCols() != FIndicatorCols) SetFixedCols(FIndicatorCols);
    if (FOptions.Contains(dgIndicator)) {
      SetColWidths(0, FIndicatorColWidth);
      if (Col() == 0) SetCol(1);
    }

    HideCellControls();
    UpdateRowCount();
    const int visibleRows = VisibleRowCount();
    ApplyColumnLayout();
    if (VisibleRowCount() != visibleRows) UpdateRowCount();
  }
  SyncCurrentRow();
  Invalidate();
  FPaintOptions->FixedColumnColor = FTitleColor;
  FPaintOptions->FixedRowColor = FTitleColor;
}
