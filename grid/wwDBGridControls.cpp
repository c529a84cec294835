// The cell controls of TwwDBGrid: the controls its ControlType list names, and its own
// date/time picker for date/time fields, laid over the current cell while they show it and
// hidden when the cell, the column or the focus moves on.

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

bool IsDesigningControl(const TComponent* Component) {
  return Component->ComponentState().Contains(csDesigning);
}

// Null where the control stands on no form; the comparisons in DrawCellUnderControl and ColExit
// then fail, so neither treats the grid as focused.
TWinControl* FormActiveControl(const TControl* Control) {
  TCustomForm* form = GetParentForm(Control);
  return form ? form->ActiveControl() : nullptr;
}

// The control or one of its children holds the focus.
bool HoldsFocus(TWinControl* Control) {
  TWinControl* focused = Screen->ActiveControl();
  return Control->Focused() || (focused && Control->ContainsControl(focused));
}

}  // namespace

// ----- Binding -----

void TwwDBGrid::Loaded() {
  TwwCustomDBGrid::Loaded();
  if (TCustomForm* form = GetParentForm(this)) FIniAttributes->FParentFormName = form->Name();
  FLoaded = true;
  // PrepareCustomControls gives up while csLoading is set, so an attempt made during loading left
  // FControlsPrepared false and is repeated here.
  if (!FControlsPrepared) RefreshCustomControls();
}

// The picker lets go of its field before the base class handles the change, so it is not left
// naming a field of a dataset that is closing or being replaced.
void TwwDBGrid::LinkActiveChanged(bool Active) {
  if (FDateTimePickerCtl) SetDataFieldProp(FDateTimePickerCtl, "");
  TwwCustomDBGrid::LinkActiveChanged(Active);
  if (Active) BindDataSet();
}

void TwwDBGrid::BindDataSet() {
  TDataSet* dataSet = DataLink()->DataSet();
  if (FBinding || !Selected() || !dataSet) return;
  if (Options().Contains(dgProportionalColResize)) RebuildLayout();
  PrepareCustomControls();
  dataSet->DisableControls();
  FActiveCellControl = nullptr;
  // Entries for fields the dataset no longer has would name columns that cannot be shown.
  if (ControlInfoInDataset)
    PruneMissingFieldEntries(dataSet, GetLookupFieldsList(dataSet), GetLookupLinksList(dataSet),
                             GetControlTypeProp(dataSet));
  FBinding = true;
  // The destructor runs on return and on an exception alike, so DisableControls is always paired.
  // Controls are enabled while FBinding is still true: a notification that leads back into
  // BindDataSet then returns at once instead of binding again.
  struct TDone {
    TwwDBGrid* Grid;
    TDataSet* DataSet;
    ~TDone() {
      DataSet->EnableControls();
      Grid->FBinding = false;
      Grid->FBoundOnce = true;
    }
  } done{this, dataSet};
  // One calculated field is enough to skip the stored layout at run time; a grid being designed
  // applies it regardless.
  bool calculated = false;
  for (TField* field : dataSet->Fields()) calculated |= field->Calculated();
  if (Selected()->Count() > 0 && (IsDesigningControl(this) || !calculated)) ApplySelectedLayout();
}

// With UseTFields the columns are the dataset's fields, so Selected (a stored layout) is
// written into them; otherwise the Selected entries are the columns themselves.
void TwwDBGrid::ApplySelectedLayout() {
  if (!Selected()) return;
  TDataSet* dataSet = DataLink()->DataSet();
  // UseTFields without a dataset takes neither branch, as there are no fields to write the layout
  // into. An empty Selected list is still handed to the fields, but brings no rebuild.
  if (UseTFields() && dataSet) {
    ApplySelectedFields(dataSet, Selected());
    if (Selected()->Count() > 0) RebuildLayout();
  } else if (!UseTFields()) {
    RefreshCustomControls();
  }
  UpdateDateTimePicker();
}

void TwwDBGrid::ApplyColumnLayout() {
  ApplyFixedCols();
  TwwCustomDBGrid::ApplyColumnLayout();
  if (DataLink()->Active()) {
    for (int c = FIndicatorCols; c < ColCount(); ++c) {
      TField* field = GetMappedField(DataCol(c));
      // Only calculated columns are looked at: those with a control, a selection check box or an
      // image get their tab stop turned on, and the others keep what the base class gave them.
      if (!field || !field->Calculated()) continue;
      std::string type;
      std::string parameters;
      GetControlType(field->FieldName(), type, parameters);
      TWinControl* control = nullptr;
      // FTitleRows is the index of the first row below the titles, so the column is judged by a
      // data cell and not by its title.
      if (GetCellControl(c, FTitleRows, control) || IsSelectedCheckColumn(c) ||
          SameText(type, "Bitmap") || SameText(type, "ImageIndex"))
        SetTabStops(c, true);
    }
  }
  UpdateDateTimePicker();
}

// The named controls become the grid's children, hidden, bound to the grid's record and
// without their own borders; once per binding.
void TwwDBGrid::PrepareCustomControls() {
  // At run time a finished pass is not repeated until RefreshCustomControls clears the flag; at
  // design time every call runs again. The early return below leaves the flag unset, so a later
  // call can still do the work.
  if (FControlsPrepared && !IsDesigningControl(this)) return;
  if (!DataLink()->DataSet() || ComponentState().Contains(csLoading) ||
      EditControlOptions.Contains(ecoDisableCustomControls))
    return;
  TStrings* list = GetEffectiveControlTypeList();
  for (int i = 0; i < list->Count(); ++i) {
    // An entry reads field;type;control. "City;T;Combo1" binds the control Combo1 to the field
    // City, provided T is an edit control type; an entry with fewer than three parts is skipped.
    const std::vector<std::string> tokens = SplitEntry(list->Strings(i), ';');
    if (tokens.size() < 3 || !IsEditControlTypeName(tokens[1])) continue;
    TWinControl* control = FindControlByName(tokens[2]);
    if (!control || (DataSource() && IsDesigningControl(DataSource()))) continue;
    // Hidden before it changes parent, so it does not flash up inside the grid at the position it
    // had on its old parent.
    control->Hide();
    control->SetParent(this);
    SetDataSourceProp(control, DataSource());
    SetDataFieldProp(control, tokens[0]);
    control->Font()->Assign(Font());
    if (control->InheritsFrom("TwwDataInspector"))
      SetOrdPropIfPublished(control, "ScrollBars", 0);
    else
      SetBorderStyleProp(control, false);
  }
  FControlsPrepared = true;
}

void TwwDBGrid::RefreshCustomControls() {
  FControlsPrepared = false;
  PrepareCustomControls();
  RebuildLayout();
  TWinControl* control = nullptr;
  // The rebuilt columns may have left the current cell without a control; a pointer kept here
  // would let UpdateCustomControl show the old one over it.
  if (!CurrentCellControl(control)) FActiveCellControl = nullptr;
}

// Go by the result, not by Control: when the cell has a control that may not show now, Control is
// already filled in although the answer is false.
bool TwwDBGrid::CurrentCellControl(TWinControl*& Control) {
  if (!GetCellControl(Col(), Row(), Control)) return false;
  return CanShowCellControls() || Control->InheritsFrom("TwwExpandButton");
}

// Each property is compared before it is set, so a control that is already bound correctly is not
// bound anew. With no current field the name is empty, which unbinds the control.
void TwwDBGrid::BindCellControl(TWinControl* Control) {
  if (Control->Parent() != this) Control->SetParent(this);
  if (GetDataSourceProp(Control) != DataSource()) SetDataSourceProp(Control, DataSource());
  TField* field = GetCurrentField();
  const std::string fieldName = field ? field->FieldName() : std::string();
  if (!SameText(GetDataFieldProp(Control), fieldName)) SetDataFieldProp(Control, fieldName);
  if (Control->InheritsFrom("TwwDataInspector"))
    SetOrdPropIfPublished(Control, "ScrollBars", 0);
  else
    SetBorderStyleProp(Control, false);
  PlaceCellControl();
}

// ----- The date/time picker -----

TwwDBCustomDateTimePicker* TwwDBGrid::CreateDateTimePicker() {
  return new TwwDBDateTimePicker(this);
}

void TwwDBGrid::DoCreateDateTimePicker(TwwDBCustomDateTimePicker* Picker) {
  if (OnCreateDateTimePicker) OnCreateDateTimePicker(this, Picker);
}

void TwwDBGrid::UpdateDateTimePicker() {
  if (IsDesigningControl(this) || Options().Contains(dgRowSelect)) return;
  TWinControl* control = nullptr;
  // Another control of the current cell takes precedence over the picker. If the cell's control is
  // the picker itself, the code goes on below to bind it to the current field.
  if (CurrentCellControl(control) && control != static_cast<TWinControl*>(FDateTimePickerCtl)) {
    BindCellControl(control);
    return;
  }
  TField* field = GetCurrentField();
  // The cast also yields null when there is no current field, so that case leaves here too.
  if (EditControlOptions.Contains(ecoDisableDateTimePicker) ||
      !dynamic_cast<TDateTimeField*>(field))
    return;
  // Created at the first date/time cell and then reused: one picker serves all such columns and is
  // bound again for each.
  if (!FDateTimePickerCtl) {
    FDateTimePickerCtl = CreateDateTimePicker();
    DoCreateDateTimePicker(FDateTimePickerCtl);
  }
  SetReadOnlyProp(FDateTimePickerCtl,
                  field->ReadOnly() || ColumnByIndex(GetCurrentFieldIndex())->ReadOnly());
  FDateTimePickerCtl->Hide();
  BindCellControl(FDateTimePickerCtl);
  FDateTimePickerCtl->HandleNeeded();
}

// ----- Placing, showing and hiding -----

void TwwDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // A call that arrives while a cell is being drawn is dropped; the reset below lifts the guard on
  // every way out.
  if (FInDrawCell) return;
  FInDrawCell = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FInDrawCell};
  TWinControl* control = nullptr;
  if (ACol == Col() && ARow == Row() && CurrentCellControl(control)) {
    // These two members carry the result of the drawing to UpdateCustomControl, which runs after
    // the paint and shows or focuses the control.
    FActiveCellControl = control;
    FPlacingControl = true;
    if (AState.Contains(gdSelected) && !IsDesigningControl(this) &&
        DrawCellUnderControl(control, ARow, ARect, AState))
      return;
  }
  TwwCustomDBGrid::DrawCell(ACol, ARow, ARect, AState);
}

// Moves the control only when an edge differs, which spares needless moves during a paint. For r
// from 40 to 120, a control with Left 40 and Width 80 ends at 120 and stays put horizontally.
void TwwDBGrid::PlaceCellControlOver(TWinControl* Control, const TRect& Cell) {
  const TRect r = LayoutRect(Cell);
  if (Control->Left() != r.Left || Control->Left() + Control->Width() != r.Right ||
      Control->Top() != r.Top || Control->Height() != r.Height())
    Control->SetBoundsRect(r);
}

// True means the control now covers the cell with its text and the caller skips the normal
// drawing. A control that has the focus is only placed and false is returned, so the cell is still
// painted and the text being edited is left alone.
bool TwwDBGrid::DrawCellUnderControl(TWinControl* Control, int ARow, const TRect& Rect,
                                     TGridDrawState State) {
  // FRowShift separates grid rows from the link's records: with active record 5 and a shift of 2,
  // data row 3 is the active one. SetActiveRecord below adds the shift back, 3 + 2 = 5.
  const bool activeRecord =
      DataLink()->Active() && DataRow(ARow) == DataLink()->ActiveRecord() - FRowShift;
  bool highlighted =
      State.Contains(gdSelected) || (activeRecord && PaintOptions()->ActiveRecordColor() != clNone);
  if (highlighted && !Options().Contains(dgAlwaysShowSelection) && !FHasFocus) highlighted = false;
  TWinControl* active = FormActiveControl(this);
  if (Control->Parent() == this && active == Control) {
    PlaceCellControlOver(Control, Rect);
    return false;
  }
  if (!highlighted || active != this) return false;
  std::string text;
  {
    // The display text is read from the link's active record, so that is switched to the drawn row
    // for the read. The inner block ends before the control is touched, and by then the real
    // record is restored, even after an exception.
    const int saved = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(DataRow(ARow) + FRowShift);
    struct TRestore {
      TDataLink* Link;
      int Record;
      ~TRestore() { Link->SetActiveRecord(Record); }
    } restore{DataLink(), saved};
    text = GetColumnDisplayText(DataCol(Col()));
  }
  if (Control->InheritsFrom("TCustomEdit") && !Control->InheritsFrom("TCustomRichEdit") &&
      !Control->InheritsFrom("TfcTreeCombo"))
    Control->SetText(text);
  if (Control->Parent() != this) {
    Control->SetParent(this);
    if (!Control->InheritsFrom("TwwDataInspector")) SetBorderStyleProp(Control, false);
  }
  PlaceCellControlOver(Control, Rect);
  return true;
}

void TwwDBGrid::Paint() {
  RefreshSelectionCache();
  // A control bound to a field that is no longer shown has nothing left to edit.
  TWinControl* control = FActiveCellControl;
  const std::string fieldName = control ? GetDataFieldProp(control) : std::string();
  if (!fieldName.empty() && control->Visible() && IsDataSetActive()) {
    int index = 0;
    TField* field = DataLink()->DataSet()->FindField(fieldName);
    const bool shown =
        UseTFields() ? field && field->Visible() : FindSelectedEntry(Selected(), fieldName, index);
    if (!shown) control->Hide();
  }
  // Cleared before the cells are drawn, so it is true afterwards only if this paint drew the
  // current cell with its control.
  FPlacingControl = false;
  TwwCustomDBGrid::Paint();
}

void TwwDBGrid::WMPaint(TMessage& Message) {
  TwwCustomDBGrid::WMPaint(Message);
  if (!ControlState.Contains(csPaintCopy)) UpdateCustomControl();
}

// After a paint the control placed over the current cell is shown (and, with
// dgAlwaysShowEditor, focused); a cell without one gets the in-place editor instead.
void TwwDBGrid::UpdateCustomControl() {
  const int c = Col();
  const int r = Row();
  if (Focused() && !IsMemoCell(c, r) && !HasCellControl(c, r) &&
      Options().Contains(dgAlwaysShowEditor)) {
    FActiveCellControl = nullptr;
    if (InplaceEditor() && InplaceEditor()->Focused())
      InvalidateEditor();
    else
      ShowEditorIfAllowed();
    return;
  }
  TWinControl* control = FActiveCellControl;
  if (!control) return;
  // Without the focus in the grid a hidden control stays hidden.
  if (!FHasFocus) return;
  if (!control->Visible()) {
    // A control not placed by this paint has no valid position, so it is shown past the right
    // edge: in a grid 400 wide it goes to 410.
    if (!FPlacingControl) control->SetLeft(Width() + 10);
    control->Show();
    // Text put in by the drawing is not the user's edit; only what is typed from here on counts as
    // a change.
    if (auto* edit = dynamic_cast<TCustomEdit*>(control)) edit->SetModified(false);
  }
  if (FPlacingControl && Options().Contains(dgAlwaysShowEditor)) {
    TCustomForm* form = GetParentForm(this);
    // An inspector may hold the focus in one of its children, so it is asked through HoldsFocus
    // first; focusing it again would pull the focus out of that child.
    if (control->InheritsFrom("TwwDataInspector")) {
      if (!HoldsFocus(control) && control->CanFocus()) control->SetFocus();
    } else if (form && form->Active() && Focused() && control->CanFocus()) {
      control->SetFocus();
    }
    control->Invalidate();
  }
  HideEditor();
}

// A control that cannot give the focus back (its exit step raised, say) is hidden all the
// same, so the grid never keeps a focused control over a cell it no longer shows; the step
// that asked for the hiding then ends quietly.
void TwwDBGrid::HideCellControls() {
  TWinControl* control = FActiveCellControl;
  if (!control || !control->Visible() || control->Parent() != this) return;
  bool refused = false;
  if (HoldsFocus(control)) {
    control->SetLeft(OutOfSightLeft());
    try {
      // Moving the focus runs the control's exit step, which may raise. A focus that did not
      // arrive, with or without an exception, counts as refused below.
      if (CanFocus()) SetFocus();
    } catch (const Exception&) {
      refused = true;
    }
    refused = refused || !Focused();
  }
  control->Hide();
  if (refused) {
    // The second try comes after hiding. Abort then raises the silent exception, so callers such
    // as ColumnMoved and DoExit never reach their base class call. FActiveCellControl stays set;
    // ColExit clears it itself.
    if (CanFocus()) SetFocus();
    Abort();
  }
}

void TwwDBGrid::TopLeftChanged() {
  // Whole-row selection shows the data window from its first row: the grid never scrolls
  // its rows away under the titles.
  if (Options().Contains(dgRowSelect) && !FSettingTopRow) {
    // Setting the top row can lead back into this method; the flag stops that call from setting it
    // again.
    FSettingTopRow = true;
    TScopeExit reset([this] { FSettingTopRow = false; });
    SetTopRow(Options().Contains(dgTitles) ? 1 : 0);
  }
  TwwCustomDBGrid::TopLeftChanged();
  TWinControl* control = FActiveCellControl;
  if (!control || !control->Visible()) return;
  const TRect r = GetCellRect(Col(), Row());
  if (IsRectEmpty(r)) {
    HideCellControls();
  } else if (control->Left() != r.Left || control->Top() != r.Top) {
    // The cell is still in view but has moved: the control is hidden, and the repaint places it at
    // the new position.
    HideCellControls();
    Invalidate();
  }
}

void TwwDBGrid::ScrollRecords(int Distance) {
  TWinControl* control = FActiveCellControl;
  // The focus goes back to the grid before the records move, so the control's exit step runs on
  // the record it was showing and not on the next one.
  if (Visible() && control && control->Visible() && HoldsFocus(control) && CanFocus()) SetFocus();
  TwwCustomDBGrid::ScrollRecords(Distance);
  RefreshSelectionCache();
}

void TwwDBGrid::DataChanged() {
  DropVanishedSelection();
  TwwCustomDBGrid::DataChanged();
  RefreshSelectionCache();
}

// A cell control holds the user's pick until its exit step stores it, so the commit asks it
// for that step while it still shows.
void TwwDBGrid::CommitCellEdit() {
  TwwCustomDBGrid::CommitCellEdit();
  TWinControl* control = FActiveCellControl;
  // The message is sent directly, so the step has finished when Perform returns, and the focus
  // does not have to move.
  if (control && control->Visible()) control->Perform(CM_EXIT, 0, 0);
}

void TwwDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
  // Comes first, so a control that refuses to let go aborts before the base class handles the
  // move.
  HideCellControls();
  TwwCustomDBGrid::ColumnMoved(FromIndex, ToIndex);
}

void TwwDBGrid::DoExit() {
  HideCellControls();
  HideEditor();
  TwwCustomDBGrid::DoExit();
}

void TwwDBGrid::ColEnter() {
  UpdateDateTimePicker();
  TwwCustomDBGrid::ColEnter();
}

void TwwDBGrid::ColExit() {
  TWinControl* active = FormActiveControl(this);
  // Acts only if the form's active control is the grid or the cell control. The pointer is cleared
  // after hiding, so the next paint cannot show this column's control in the new one.
  if (!IsDesigningControl(this) && FActiveCellControl &&
      (active == this || active == FActiveCellControl)) {
    HideCellControls();
    FActiveCellControl = nullptr;
  }
  TwwCustomDBGrid::ColExit();
}

bool TwwDBGrid::CanEditShow() {
  if (!TwwCustomDBGrid::CanEditShow()) return false;
  // A grid without the focus does not open a hidden in-place editor just because
  // dgAlwaysShowEditor is set; an editor already visible may stay.
  if (Options().Contains(dgAlwaysShowEditor) && !Focused() && InplaceEditor() &&
      !InplaceEditor()->Visible())
    return false;
  return !HasCellControl(Col(), Row()) && !IsMemoCell(Col(), Row());
}
