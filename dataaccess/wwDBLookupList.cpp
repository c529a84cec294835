// The lookup list and the combo's pop-up grid: the lookup source, the roles of the
// lookup-table fields, the value state, the highlighted row and the pop-up window.

#include "dataaccess/wwDBLookupList.h"

#include "dataaccess/wwDBLookupCombo.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Strings.h"
#include "framework/WindowBorder.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwGridColumn.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// Part Index (0-based) of a ";" list; empty past the last.
std::string PartOf(const std::string& List, size_t Index) {
  const std::vector<std::string> parts = SplitEntry(List, ';');
  return Index < parts.size() ? parts[Index] : std::string();
}

}  // namespace

// ----- TwwDBLookupList -----

TwwDBLookupList::TwwDBLookupList(TComponent* AOwner) : TwwCustomDBGrid(AOwner) {
  SetWriteBackWidths(false);
  TwwCustomDBGrid::SetOptions({dgRowSelect, dgRowLinesDisableFixed});
  SetFixedCols(0);
  SetFixedRows(0);
  SetWidth(121);
  SetHeight(97);
  FLookupSource = new TDataSource(this);
  SetGridDataSource(FLookupSource);
  RelinkLookupTable();
}

TDataSet* TwwDBLookupList::LookupTable() const {
  return FLookupSource ? FLookupSource->DataSet() : nullptr;
}

void TwwDBLookupList::SetLookupTable(TDataSet* Value) {
  FLookupSource->SetDataSet(Value);
  RelinkLookupTable();
}

void TwwDBLookupList::SetLookupField(const std::string& Value) {
  if (Value == FLookupField) return;
  FLookupField = Value;
  RelinkLookupTable();
}

void TwwDBLookupList::SetOptions(TwwDBLookupListOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  TwwDBGridOptions grid = {dgRowSelect, dgRowLinesDisableFixed};
  if (Value.Contains(loColLines)) grid.Include(dgColLines);
  if (Value.Contains(loRowLines)) grid.Include(dgRowLines);
  if (Value.Contains(loTitles)) grid.Include(dgTitles);
  FFirstDataRow = Value.Contains(loTitles) ? 1 : 0;
  TwwCustomDBGrid::SetOptions(grid);
}

int TwwDBLookupList::LinkRecordCount() const { return DataLink()->RecordCount(); }

void TwwDBLookupList::RelinkLookupTable() {
  BuildFieldRoles(true);
  RebuildLayout();
  FLookupValue.clear();
  FLookupValue2.clear();
  FLookupValue3.clear();
}

// ----- Field roles -----

void TwwDBLookupList::BuildFieldRoles(bool ReportMissing) {
  FDisplayField = FValueField = FValueField2 = FValueField3 = nullptr;
  TDataSet* table = LookupTable();
  if (!DataLink()->Active() || FLookupField.empty() || !table) return;
  FValueField = table->FindField(PartOf(FLookupField, 0));
  if (!FValueField && ReportMissing)
    throw EInvalidOperation("Field '" + FLookupField + "' not found");
  const std::string second = PartOf(FLookupField, 1);
  const std::string third = PartOf(FLookupField, 2);
  if (!second.empty()) FValueField2 = table->FindField(second);
  if (!third.empty()) FValueField3 = table->FindField(third);
  if (!FValueField) return;
  if (Selected()->Count() > 0) {
    const std::string entry = Selected()->Strings(0);
    const size_t tab = entry.find('\t');
    if (tab != std::string::npos) FDisplayField = table->FindField(entry.substr(0, tab));
  }
  if (!FDisplayField) FDisplayField = FValueField;
}

void TwwDBLookupList::BuildFieldMap() {
  BuildFieldRoles(false);
  if (FValueField) TwwCustomDBGrid::BuildFieldMap();
}

// ----- The value -----

void TwwDBLookupList::FindCurrentValue(bool Reorder) {
  FValueFound = false;
  TDataSet* table = LookupTable();
  if (!HandleAllocated() || !table || !table->Active() || !FValueField) return;
  if (table->State() == dsSetKey) return;
  if (FOwnerCombo && !FOwnerCombo->DataLinkHasDataSet() && FValueField == FDisplayField) {
    FLookupValue = FOwnerCombo->Text();
    FDisplayText = FLookupValue;
  }
  std::string value = FLookupValue;
  if (FOwnerCombo && FOwnerCombo->DataLinkField()) value = FOwnerCombo->DataLinkField()->AsString();
  FValueFound = table->Locate(FValueField->FieldName(), {Variant(value)}, {});
  if (!Reorder) return;
  if (FOwnerCombo) {
    FOwnerCombo->FValueInList = FValueFound;
    FOwnerCombo->FTypedText = FOwnerCombo->Text();
    const std::string searchText =
        FOwnerCombo->IsEditableText() ? FOwnerCombo->Text() : FLookupValue;
    if (searchText.empty()) FOwnerCombo->FValueInList = true;
  }
  if (!FValueFound) table->First();
}

void TwwDBLookupList::AssignValue(const std::string& Value) {
  HandleNeeded();
  if (!DataLink()->Active() || !FValueField) return;
  FLookupValue = Value;
  FHighlightRow = -1;
  if (FValueField == FDisplayField) {
    FDisplayText = Value;
    return;
  }
  FindCurrentValue(false);
  FDisplayText = FValueFound && FDisplayField ? FDisplayField->AsString() : std::string();
}

void TwwDBLookupList::TakeRecordValues() {
  if (!FDisplayField) return;
  FDisplayText = FDisplayField->AsString();
  FLookupValue = FValueField == FDisplayField ? FDisplayText : FValueField->AsString();
  if (FValueField2) FLookupValue2 = FValueField2->AsString();
  if (FValueField3) FLookupValue3 = FValueField3->AsString();
}

// ----- The highlighted row -----

bool TwwDBLookupList::RowHoldsValue(int DataRow) {
  TwwGridDataLink* link = DataLink();
  const int saved = link->ActiveRecord();
  link->SetActiveRecord(DataRow);
  bool holds = false;
  try {
    holds = FValueField->AsString() == FLookupValue &&
            (!FValueField2 || FValueField2->AsString() == FLookupValue2) &&
            (!FValueField3 || FValueField3->AsString() == FLookupValue3);
  } catch (...) {
    link->SetActiveRecord(saved);
    throw;
  }
  link->SetActiveRecord(saved);
  return holds;
}

bool TwwDBLookupList::IsHighlightCell(int, int DataRow, TGridDrawState, const std::string&) {
  if (!DataLink()->Active() || !FValueField) return false;
  if (DataRow < 0 || DataRow >= DataLink()->RecordCount() || !RowHoldsValue(DataRow)) return false;
  FHighlightRow = DataRow;
  return true;
}

// ----- Window -----

void TwwDBLookupList::WMSize(TMessage& Message) {
  if (ComponentState().Contains(csDestroying)) return;
  if (!Visible() && !FSizeWhileHidden) return;
  TwwCustomDBGrid::WMSize(Message);
  ApplyColumnLayout();
}

void TwwDBLookupList::ResetHorzScrollRange() {
  const TScrollInfo& info = ScrollBarOf(SB_HORZ).Info();
  ScrollBarOf(SB_HORZ).SetInfo(0, 0, info.Page, 0);
}

// ----- TwwPopupGrid -----

namespace {

TwwDBCustomLookupCombo* ComboOwner(TComponent* AOwner) {
  auto* combo = dynamic_cast<TwwDBCustomLookupCombo*>(AOwner);
  if (!combo) throw EInvalidCast("Invalid class typecast");
  return combo;
}

}  // namespace

TwwPopupGrid::TwwPopupGrid(TComponent* AOwner) : TwwDBLookupList(ComboOwner(AOwner)) {
  FOwnerCombo = static_cast<TwwDBCustomLookupCombo*>(AOwner);
  ControlStyle.Include(csNoDesignVisible);
  ControlStyle.Include(csReplicatable);
  FFocusOnScroll = false;
  SetTabStop(false);
  // Whole repaints instead of moved pixels keep the border drawn over the grid's edge intact.
  PaintOptions()->FastRecordScrolling = false;
}

// A bordered tool window of its own, above the form, while the combo stays its parent.
void TwwPopupGrid::CreateParams(TCreateParams& Params) {
  TwwDBLookupList::CreateParams(Params);
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  Params.ClassStyle = CS_SAVEBITS;
}

void TwwPopupGrid::PaintWindow(TCanvas* DC) {
  TwwDBLookupList::PaintWindow(DC);
  PaintBorder(DC, Rect(0, 0, Width(), Height()), WS_BORDER, 0);
}
