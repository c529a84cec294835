// Columns of the data grid: grid and data coordinates, the column objects, the control types
// of the columns and their cache, check-box values, the cell controls named in ControlType
// and their placement over the current cell.

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwStr.h"

// ----- Coordinates and columns -----

bool TwwCustomDBGrid::IsDataCell(int ACol, int ARow) const {
  TDataSet* dataSet = FLink->DataSet();
  const int dataCol = DataCol(ACol);
  // There is no upper limit on the row, so a row past the last record still passes.
  // GetCheckBoxValues and GetCellControl rely on this test before they use the mapped field
  // without a null check.
  return dataSet && dataCol >= 0 && dataCol < GetMappedFieldCount() && DataRow(ARow) >= 0 &&
         dataSet->Active();
}

TwwColumn* TwwCustomDBGrid::ColumnByName(const std::string& FieldName) const {
  // The comparison ignores case. An unknown name yields the default column rather than null, which
  // lets callers use the result directly.
  for (const auto& column : FColumns)
    if (SameTextUpper(column->FieldName(), FieldName)) return column.get();
  return FDefaultColumn.get();
}

TwwColumn* TwwCustomDBGrid::ColumnByIndex(int DataColumn) const {
  // With mapped fields the index goes straight into FColumns. Without them it counts entries of
  // the Selected list, and the column is then found by the name before the first tab.
  if (GetMappedFieldCount() > 0) {
    if (DataColumn < 0 || DataColumn >= static_cast<int>(FColumns.size()))
      return FDefaultColumn.get();
    return FColumns[DataColumn].get();
  }
  if (DataColumn < 0 || DataColumn >= FSelected->Count()) return FDefaultColumn.get();
  return ColumnByName(SplitEntry(FSelected->Strings(DataColumn), '\t')[0]);
}

std::string TwwCustomDBGrid::GetColumnFieldName(int ACol) const {
  const int dataCol = DataCol(ACol);
  // An active link answers from its mapped field; otherwise the name comes from the Selected
  // entry. A column outside the range gives an empty name.
  if (FLink->Active()) {
    TField* field = GetMappedField(dataCol);
    return field ? field->FieldName() : "";
  }
  if (dataCol < 0 || dataCol >= FSelected->Count()) return "";
  return SplitEntry(FSelected->Strings(dataCol), '\t')[0];
}

// ----- Control types -----

TStrings* TwwCustomDBGrid::GetEffectiveControlTypeList() const {
  TDataSet* dataSet = FLink->DataSet();
  // The dataset's own list takes precedence when ControlInfoInDataset is set and the dataset has
  // one; otherwise the grid's list is used. Either way the caller gets a borrowed pointer and must
  // not free it.
  if (ControlInfoInDataset && dataSet)
    if (TStrings* list = GetControlTypeProp(dataSet)) return list;
  return FControlType.get();
}

void TwwCustomDBGrid::GetControlType(const std::string& FieldName, std::string& TypeName,
                                     std::string& Parameters) const {
  GetControlTypeEntry(GetEffectiveControlTypeList(), FieldName, TypeName, Parameters);
}

TObject* TwwCustomDBGrid::GetPictureMaskComponent() { return GetPictureMaskOwner(this, nullptr); }

bool TwwCustomDBGrid::GetCheckBoxValues(int ACol, int ARow, std::string& CheckedValue,
                                        std::string& UncheckedValue) const {
  if (!IsDataCell(ACol, ARow)) return false;
  const std::string fieldName = GetMappedField(DataCol(ACol))->FieldName();
  TStrings* list = GetEffectiveControlTypeList();
  for (int i = 0; i < list->Count(); ++i) {
    const std::vector<std::string> tokens = SplitEntry(list->Strings(i), ';');
    // An entry "Paid;CheckBox;Y;N" gives Y as checked and N as unchecked. An entry without both
    // values is passed over and the search goes on. The field name must match exactly, case
    // included.
    if (tokens.size() > 3 && tokens[0] == fieldName && tokens[1] == "CheckBox") {
      CheckedValue = tokens[2];
      UncheckedValue = tokens[3];
      return true;
    }
  }
  return false;
}

bool TwwCustomDBGrid::IsSelectedCheckColumn(int ACol) const {
  std::string checked;
  std::string unchecked;
  // The values depend on the column alone; the row is passed just for the test in IsDataCell. The
  // field is dereferenced second, once the first call has shown that the column has one.
  return GetCheckBoxValues(ACol, 1, checked, unchecked) &&
         SameTextUpper(GetMappedField(DataCol(ACol))->FieldName(), "selected");
}

void TwwCustomDBGrid::RebuildColInfoCache() {
  // The cache holds one item for each grid column, the indicator included, so ColInfo is indexed
  // by grid column and not by field. Clearing it destroys the items, so a pointer from ColInfo
  // must not be kept across a rebuild.
  FColInfoCache.clear();
  for (int c = 0; c < ColCount(); ++c) {
    auto item = std::make_unique<TwwCacheColInfoItem>();
    TField* field = GetMappedField(DataCol(c));
    if (field) GetControlType(field->FieldName(), item->ControlType, item->Parameters);
    if (field && IsEditControlTypeName(item->ControlType)) {
      const std::vector<std::string> parameters = SplitEntry(item->Parameters, ';');
      // Parameters such as "cmbCity;T" name the control first; the "T" in second place asks for it
      // to be painted always.
      item->AlwaysPaint = parameters.size() > 1 && parameters[1] == "T";
      TWinControl* control = nullptr;
      if (GetCellControl(c, 1, control) &&
          control != static_cast<TWinControl*>(FDateTimePickerCtl)) {
        item->Control = control;
      } else {
        item->AlwaysPaint = false;
        item->ControlType.clear();
      }
    }
    FColInfoCache.push_back(std::move(item));
  }
}

TwwCacheColInfoItem* TwwCustomDBGrid::ColInfo(int ACol) const {
  // Null is a normal answer for a column outside the cache, as before the first rebuild, so
  // callers have to test for it.
  if (ACol < 0 || ACol >= static_cast<int>(FColInfoCache.size())) return nullptr;
  return FColInfoCache[ACol].get();
}

// ----- Cell controls -----

bool TwwCustomDBGrid::GetCellControl(int ACol, int ARow, TWinControl*& Control) const {
  if (EditControlOptions.Contains(ecoDisableCustomControls) || !IsDataCell(ACol, ARow))
    return false;
  TField* field = GetMappedField(DataCol(ACol));
  TStrings* list = GetEffectiveControlTypeList();
  for (int i = 0; i < list->Count(); ++i) {
    const std::vector<std::string> tokens = SplitEntry(list->Strings(i), ';');
    // The first entry with this field and an edit control type decides: whether or not its control
    // is found, the loop does not look at later ones.
    if (tokens[0] != field->FieldName() || tokens.size() < 2 || !IsEditControlTypeName(tokens[1]))
      continue;
    TWinControl* found = FindControlByName(tokens.size() > 2 ? tokens[2] : "");
    if (found) {
      // Control is written before the form is checked, so it can hold a value even when the method
      // returns false. Callers must go by the return value.
      Control = found;
      TCustomForm* form = GetParentForm(found);
      if (!(form && form->InheritsFrom("TwwRecordViewForm"))) return true;
    }
    break;
  }
  // The picker serves date fields for which no usable control was named, unless the options
  // disable it.
  if (FDateTimePickerCtl && !EditControlOptions.Contains(ecoDisableDateTimePicker) &&
      dynamic_cast<TDateTimeField*>(field)) {
    Control = FDateTimePickerCtl;
    return true;
  }
  return false;
}

TWinControl* TwwCustomDBGrid::FindControlByName(const std::string& Name) const {
  auto* self = const_cast<TwwCustomDBGrid*>(this);
  TComponent* form = EditControlOptions.Contains(ecoSearchOwnerForm)
                         ? GetOwnerFormOrFrame(self)
                         : static_cast<TComponent*>(GetParentForm(this));
  if (!form || Name.empty()) return nullptr;
  const size_t dot = Name.find('.');
  // A name without a dot is looked up on the form itself; a component that is not a windowed
  // control gives null.
  if (dot == std::string::npos) return dynamic_cast<TWinControl*>(form->FindComponent(Name));
  const std::string prefix = Name.substr(0, dot);
  const std::string suffix = Name.substr(dot + 1);
  if (suffix.empty()) return nullptr;
  TComponent* container = form->FindComponent(prefix);
  if (!(container && container->InheritsFrom("TCustomFrame"))) {
    // Not a frame of the form: the part after the dot is a control of the dataset's owner
    // (a data module, say), whatever the prefix said.
    TDataSet* dataSet = FLink->DataSet();
    container = dataSet ? dataSet->Owner() : nullptr;
  }
  return container ? dynamic_cast<TWinControl*>(container->FindComponent(suffix)) : nullptr;
}

bool TwwCustomDBGrid::CanShowCellControls() const {
  return !EditControlOptions.Contains(ecoDisableCustomControls) && CanEditGrid() &&
         !ComponentState().Contains(csDesigning) && !FOptions.Contains(dgRowSelect);
}

bool TwwCustomDBGrid::CanEditGrid() const { return FOptions.Contains(dgEditing) && !ReadOnly; }

void TwwCustomDBGrid::PlaceCellControl() {
  TWinControl* control = nullptr;
  if (!GetCellControl(Col(), Row(), control)) return;
  // Expand buttons are exempt, so they still appear in a grid that is read-only or selects whole
  // rows.
  if (!CanShowCellControls() && !control->InheritsFrom("TwwExpandButton")) return;
  // The control becomes the active one even when it is not moved below, as at design time or when
  // it has another parent.
  FActiveCellControl = control;
  if (ComponentState().Contains(csDesigning) || control->Parent() != this) return;
  const TRect r = LayoutRect(GetCellRect(Col(), Row()));
  if (control->Top() == r.Top && control->Left() == r.Left &&
      control->Left() + control->Width() == r.Right)
    return;
  control->SetBoundsRect(r);
}

void TwwCustomDBGrid::RestoreRowHeightPercent() {
  // The row height is set first because the layout is rebuilt from it.
  SetRowHeightPercent(FMinRowHeightPercent);
  RebuildLayout();
}

// ----- Expand buttons -----

TwwExpandButton* TwwCustomDBGrid::ActiveExpandButton() const {
  // Gives null both when no cell control is active and when the active one is of another kind.
  return dynamic_cast<TwwExpandButton*>(FActiveCellControl);
}

bool TwwCustomDBGrid::DetailGridShowing() const {
  TwwExpandButton* button = ActiveExpandButton();
  return button && button->Grid() && button->Grid()->Visible();
}

bool TwwCustomDBGrid::DetailGridHasFocus() const {
  if (!DetailGridShowing()) return false;
  TCustomGrid* detail = ActiveExpandButton()->Grid();
  // A TwwDBGrid is asked directly whether it has the focus. For other grids, focus on a child
  // control, such as an editor inside the grid, counts as well.
  if (detail->InheritsFrom("TwwDBGrid")) return detail->Focused();
  const TWinControl* focus = GetFocus();
  return focus && (focus == detail || detail->ContainsControl(focus));
}

void TwwCustomDBGrid::CollapseOpenExpandButton() {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TwwExpandButton*>(Controls(i));
    if (!button) continue;
    // A button in the middle of expanding ends the whole search, so nothing is collapsed while
    // that is under way.
    if (button->Expanding) return;
    if (!button->Grid() || !button->Grid()->Visible()) continue;
    try {
      // The state is read before SetExpanded, so the decision to click rests on how the button
      // stood before the collapse.
      const bool wasChecked = button->Checked();
      SetExpanded(button, false);
      if (!wasChecked) button->Click();
    } catch (const Exception&) {
    }
    // Only the first button with a visible detail grid is handled, even if collapsing it raised an
    // exception.
    return;
  }
}
