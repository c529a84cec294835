// The published data grid: the properties it publishes by name, its own properties and the
// text its cells show.

#include "grid/wwDBGrid.h"

#include "framework/ClassRegistry.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/GraphicsObjects.h"
#include "framework/RichEdit.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwGridPaintOptions.h"
#include "inspector/wwRichTextCell.h"

namespace {

// A published set is read and written as its members' bits (member n is bit n).
template <class E>
int64_t BitsOf(TSet<E> Set, int Members) {
  // Members 0 and 3 of a set give 1 + 8 = 9. The shift is done in 64 bits so that members above 30
  // keep their bit.
  int64_t bits = 0;
  for (int m = 0; m < Members; ++m)
    if (Set.Contains(static_cast<E>(m))) bits |= int64_t{1} << m;
  return bits;
}

template <class E>
TSet<E> SetOf(int64_t Bits, int Members) {
  // The inverse of BitsOf. Bits at or above Members are dropped: with Members 3, the value 9
  // yields member 0 alone.
  TSet<E> set;
  for (int m = 0; m < Members; ++m)
    if (Bits & (int64_t{1} << m)) set.Include(static_cast<E>(m));
  return set;
}

// Get and Set are plain function pointers, so the lambdas passed in may not capture anything. E
// must be named in the call, because it cannot be deduced from a lambda.
template <class E>
void PublishSetProp(const char* Name, int Members, TSet<E> (*Get)(TwwDBGrid*),
                    void (*Set)(TwwDBGrid*, TSet<E>)) {
  PublishOrdProp<TwwDBGrid>(
      Name, tkSet, [Get, Members](TwwDBGrid* g) { return BitsOf(Get(g), Members); },
      [Set, Members](TwwDBGrid* g, int64_t v) { Set(g, SetOf<E>(v, Members)); });
}

// This wrapper and the two after it fix the class, and where needed the type kind, so that a call
// gives just the name and its two accessors.
template <class Get, class Set>
void PublishBool(const char* Name, Get Reader, Set Writer) {
  PublishBoolProp<TwwDBGrid>(Name, Reader, Writer);
}

template <class Get, class Set>
void PublishInt(const char* Name, Get Reader, Set Writer) {
  PublishOrdProp<TwwDBGrid>(Name, tkInteger, Reader, Writer);
}

template <class Get, class Set>
void PublishEnum(const char* Name, Get Reader, Set Writer) {
  PublishOrdProp<TwwDBGrid>(Name, tkEnumeration, Reader, Writer);
}

void PublishOptionSets() {
  // The member count is the last enumerator plus one. A member added behind that one needs the
  // count raised here, or its bit is lost in both reading and writing.
  PublishSetProp<TwwDBGridOption>(
      "Options", dgHideBottomDataLine + 1, [](TwwDBGrid* g) { return g->Options(); },
      [](TwwDBGrid* g, TwwDBGridOptions v) { g->SetOptions(v); });
  PublishSetProp<TwwDBGridKeyOption>(
      "KeyOptions", dgAllowInsert + 1, [](TwwDBGrid* g) { return g->KeyOptions; },
      [](TwwDBGrid* g, TwwDBGridKeyOptions v) { g->KeyOptions = v; });
  PublishSetProp<TwwMultiSelectOption>(
      "MultiSelectOptions", msoShiftSelect + 1, [](TwwDBGrid* g) { return g->MultiSelectOptions; },
      [](TwwDBGrid* g, TwwMultiSelectOptions v) { g->MultiSelectOptions = v; });
  PublishSetProp<TwwEditControlOption>(
      "EditControlOptions", ecoDisableEditorIfReadOnly + 1,
      [](TwwDBGrid* g) { return g->EditControlOptions; },
      [](TwwDBGrid* g, TwwEditControlOptions v) { g->EditControlOptions = v; });
}

void PublishLists() {
  // The cast gives null for an object of another class, so such an assignment leaves the grid
  // without a data source.
  PublishReferenceProp<TwwDBGrid>(
      "DataSource", [](TwwDBGrid* g) { return g->DataSource(); },
      [](TwwDBGrid* g, TObject* v) { g->SetDataSource(dynamic_cast<TDataSource*>(v)); });
  // Object properties are published with a reader alone: the grid keeps its own object, and a
  // change is made inside it.
  PublishObjectProp<TwwDBGrid>("Selected", [](TwwDBGrid* g) { return g->Selected(); });
  PublishObjectProp<TwwDBGrid>("ControlType", [](TwwDBGrid* g) { return g->ControlType(); });
  PublishObjectProp<TwwDBGrid>("PictureMasks", [](TwwDBGrid* g) { return g->PictureMasks(); });
  PublishObjectProp<TwwDBGrid>("TitleFont", [](TwwDBGrid* g) { return g->TitleFont(); });
  PublishObjectProp<TwwDBGrid>("LineColors", [](TwwDBGrid* g) { return g->LineColors(); });
  PublishObjectProp<TwwDBGrid>("PaintOptions", [](TwwDBGrid* g) { return g->PaintOptions(); });
}

void PublishFlags() {
  // Properties held in plain members are written straight into them with no further step, while
  // those with a setter below go through it and get whatever it does besides storing.
  PublishBool(
      "ReadOnly", [](TwwDBGrid* g) { return g->ReadOnly; },
      [](TwwDBGrid* g, bool v) { g->ReadOnly = v; });
  PublishBool(
      "EditCalculated", [](TwwDBGrid* g) { return g->EditCalculated; },
      [](TwwDBGrid* g, bool v) { g->EditCalculated = v; });
  PublishBool(
      "UseTFields", [](TwwDBGrid* g) { return g->UseTFields(); },
      [](TwwDBGrid* g, bool v) { g->SetUseTFields(v); });
  PublishBool(
      "ControlInfoInDataset", [](TwwDBGrid* g) { return g->ControlInfoInDataset; },
      [](TwwDBGrid* g, bool v) { g->ControlInfoInDataset = v; });
  PublishBool(
      "PictureMaskFromDataSet", [](TwwDBGrid* g) { return g->PictureMaskFromDataSet; },
      [](TwwDBGrid* g, bool v) { g->PictureMaskFromDataSet = v; });
  PublishBool(
      "TitleButtons", [](TwwDBGrid* g) { return g->TitleButtons(); },
      [](TwwDBGrid* g, bool v) { g->SetTitleButtons(v); });
  PublishBool(
      "ShowHorzScrollBar", [](TwwDBGrid* g) { return g->ShowHorzScrollBar(); },
      [](TwwDBGrid* g, bool v) { g->SetShowHorzScrollBar(v); });
  PublishBool(
      "ShowVertScrollBar", [](TwwDBGrid* g) { return g->ShowVertScrollBar(); },
      [](TwwDBGrid* g, bool v) { g->SetShowVertScrollBar(v); });
  PublishBool(
      "HideAllLines", [](TwwDBGrid* g) { return g->HideAllLines; },
      [](TwwDBGrid* g, bool v) { g->HideAllLines = v; });
}

void PublishLooks() {
  // Colours and sizes are published as plain integers and cast back to their own type in the
  // setter.
  PublishInt(
      "TitleColor", [](TwwDBGrid* g) { return g->TitleColor(); },
      [](TwwDBGrid* g, int64_t v) { g->SetTitleColor(static_cast<TColor>(v)); });
  PublishEnum(
      "TitleAlignment", [](TwwDBGrid* g) { return g->TitleAlignment(); },
      [](TwwDBGrid* g, int64_t v) { g->SetTitleAlignment(static_cast<TAlignment>(v)); });
  PublishInt(
      "TitleLines", [](TwwDBGrid* g) { return g->TitleLines(); },
      [](TwwDBGrid* g, int64_t v) { g->SetTitleLines(static_cast<int>(v)); });
  PublishInt(
      "RowHeightPercent", [](TwwDBGrid* g) { return g->RowHeightPercent(); },
      [](TwwDBGrid* g, int64_t v) { g->SetRowHeightPercent(static_cast<int>(v)); });
  PublishInt(
      "IndicatorIconColor", [](TwwDBGrid* g) { return g->IndicatorIconColor(); },
      [](TwwDBGrid* g, int64_t v) { g->SetIndicatorIconColor(static_cast<TColor>(v)); });
  PublishEnum(
      "LineStyle", [](TwwDBGrid* g) { return g->LineStyle; },
      [](TwwDBGrid* g, int64_t v) { g->LineStyle = static_cast<TwwGridLineStyle>(v); });
  PublishEnum(
      "PadColumnStyle", [](TwwDBGrid* g) { return g->PadColumnStyle; },
      [](TwwDBGrid* g, int64_t v) { g->PadColumnStyle = static_cast<TwwPadColumnStyle>(v); });
  PublishInt(
      "FooterColor", [](TwwDBGrid* g) { return g->FooterColor(); },
      [](TwwDBGrid* g, int64_t v) { g->SetFooterColor(static_cast<TColor>(v)); });
  PublishInt(
      "FooterCellColor", [](TwwDBGrid* g) { return g->FooterCellColor(); },
      [](TwwDBGrid* g, int64_t v) { g->SetFooterCellColor(static_cast<TColor>(v)); });
  PublishInt(
      "FooterHeight", [](TwwDBGrid* g) { return g->FooterHeight(); },
      [](TwwDBGrid* g, int64_t v) { g->SetFooterHeight(static_cast<int>(v)); });
  PublishInt(
      "DragVertOffset", [](TwwDBGrid* g) { return g->DragVertOffset; },
      [](TwwDBGrid* g, int64_t v) { g->DragVertOffset = static_cast<int>(v); });
}

// The edits over the grid's cells read this option's bit by position.
static_assert(GridOptionAlwaysShowEditor == static_cast<int>(dgAlwaysShowEditor));

// Initialising this constant runs the registration of all the groups above; the value itself
// carries nothing.
const bool DBGridPublished = [] {
  PublishOptionSets();
  PublishLists();
  PublishFlags();
  PublishLooks();
  PublishMethodProp<TwwDBGrid>("OnCalcCellColors",
                               [](TwwDBGrid* g) { return g->OnCalcCellColors; });
  return true;
}();

}  // namespace

TwwDBGrid::TwwDBGrid(TComponent* AOwner)
    : TwwCustomDBGrid(AOwner),
      FIniAttributes(std::make_unique<TwwIniAttributes>(this)),
      FExportOptions(std::make_unique<TwwExportOptions>(this)),
      FRowSelectedFlags(std::make_unique<TStringList>()) {}

// A layout that cannot be written is lost quietly here: nobody is left to be told.
TwwDBGrid::~TwwDBGrid() {
  // The layout is stored on destruction only when the attributes are enabled.
  if (!FIniAttributes->Enabled) return;
  // The grid is marked as being destroyed before the save, so code reached from there can tell
  // that it is going away.
  Destroying();
  // An exception leaving a destructor would end the program, so every kind is caught. The virtual
  // call below reaches TwwDBGrid's own version here, as a derived part is already gone.
  try {
    SaveToIniFile();
  } catch (...) {
  }
}

// Without a handler Accept keeps the value the caller gave it, so the caller must set it
// beforehand.
void TwwDBGrid::DoExportField(TField* Field, bool& Accept) {
  if (OnExportField) OnExportField(this, Field, Accept);
}

// Format likewise comes in filled, and stays as it is when no handler changes it.
void TwwDBGrid::DoExportSYLKFormat(TField* Field, std::string& Format) {
  if (OnExportSYLKFormat) OnExportSYLKFormat(this, Field, Format);
}

void TwwDBGrid::SetMemoAttributes(TwwMemoAttributes Value) {
  FMemoAttributes = Value;
  // Binds again on every call, also when the attributes are the same as before.
  BindDataSet();
}

// A negative count is kept as given (a stored form may hold one) but fixes nothing.
void TwwDBGrid::SetFixedCols(int Value) {
  // Only the designer refuses a value. With one indicator column and five columns in all, 3 passes
  // (1 + 3 < 5) and 4 is refused, so one scrolled column is left. At run time the value is stored
  // unchecked and ApplyFixedCols skips a count that does not fit.
  if (ComponentState().Contains(csDesigning) &&
      (Value < 0 || (IsDataSetActive() && FIndicatorCols + Value >= ColCount()))) {
    MessageDlg("Invalid value for FixedCols", mtWarning, {mbOK});
    return;
  }
  // Counts data columns only; the indicator column is added where the count is applied.
  FFixedDataCols = Value;
  RebuildLayout();
}

void TwwDBGrid::ApplyFixedCols() {
  const int count = FIndicatorCols + FFixedDataCols;
  // A negative count leaves both the base grid's fixed columns and the tab stops untouched.
  if (FFixedDataCols < 0) return;
  // The base grid is told only of a real change, and only while the dataset is active and at least
  // one scrolled column would remain.
  if (count != TCustomGrid::FixedCols() && IsDataSetActive() && count < ColCount()) {
    TCustomGrid::SetFixedCols(count);
    // When the fixed columns can be edited and the grid stands at its first scrolled column, the
    // current cell moves to the first data column, which is now a fixed one.
    if (Options().Contains(dgFixedEditable) && LeftCol() == count) SetCurrentFieldIndex(0);
  }
  // Tab passes over the fixed columns unless they are edited in place; the first scrolled
  // column stays a tab stop.
  const int last = Options().Contains(dgFixedEditable) ? FIndicatorCols : count;
  // With one indicator and two fixed columns, 0 to 2 lose their tab stop, or just 0 when
  // dgFixedEditable is set. The second bound matters when the count was too large to be applied.
  // Stops are only taken away here, not given back.
  for (int c = 0; c < last && c < ColCount(); ++c) SetTabStops(c, false);
}

TColor TwwDBGrid::GetColumnColor(int ACol) {
  return ACol > FFixedDataCols ? Color() : TitleColor();
}

void TwwDBGrid::GetControlType(const std::string& FieldName, std::string& TypeName,
                               std::string& Parameters) const {
  TwwCustomDBGrid::GetControlType(FieldName, TypeName, Parameters);
  // Only the type name is cleared; Parameters stays filled. Callers therefore have to go by the
  // type, and the column then counts as one without an edit control.
  if (EditControlOptions.Contains(ecoDisableCustomControls) && IsEditControlTypeName(TypeName))
    TypeName.clear();
}

bool TwwDBGrid::HasCellControl(int ACol, int ARow) {
  // Title and indicator cells have no field, so they are ruled out before the field is fetched.
  if (!IsDataCell(ACol, ARow)) return false;
  TField* field = GetMappedField(DataCol(ACol));
  std::string type;
  std::string parameters;
  GetControlType(field->FieldName(), type, parameters);
  if (SameText(type, "Bitmap") || SameText(type, "ImageIndex") || SameText(type, "CheckBox"))
    return true;
  // The first entry of the parameters names the control: "A;B" looks for a control called "A". If
  // none is found the date test below still applies, so a date column can fall back to the grid's
  // picker.
  if (IsEditControlTypeName(type)) {
    const std::vector<std::string> tokens = SplitEntry(parameters, ';');
    if (!tokens.empty() && FindControlByName(tokens[0])) return true;
  }
  return !EditControlOptions.Contains(ecoDisableDateTimePicker) &&
         dynamic_cast<TDateTimeField*>(field);
}

// A date/time column shows the grid's picker over its current cell: its width gives the
// picker's button room beside the text, so that the whole date stands left of it.
int TwwDBGrid::CellControlRoom(TField* Field) {
  // With row selection or with the picker switched off no picker will stand over the cell, so no
  // room is kept for it.
  if (!dynamic_cast<TDateTimeField*>(Field) || Options().Contains(dgRowSelect) ||
      EditControlOptions.Contains(ecoDisableDateTimePicker))
    return 0;
  std::string type;
  std::string parameters;
  GetControlType(Field->FieldName(), type, parameters);
  // A column with an edit control of its own shows that control and not the picker, and so needs
  // no picker room. Since GetControlType clears disabled custom controls, such a date column
  // counts as a picker column again.
  return IsEditControlTypeName(type) ? 0 : TwwDBCustomDateTimePicker::DefaultButtonRoom();
}

// ----- Display text -----

std::string TwwDBGrid::GetColumnDisplayText(int FieldIndex) {
  // A caller that reads many records can keep the route and repeat only the ColumnText step.
  return ColumnText(ColumnTextRoute(FieldIndex));
}

// An export that runs keeps the controls over its columns' cells: it hears of one freed meanwhile.
void TwwDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TwwCustomDBGrid::Notification(AComponent, Operation);
  // The export options are tested because a notice may come while the member is still empty.
  if (Operation == opRemove && FExportOptions) FExportOptions->ComponentFreed(AComponent);
}

TwwColumnTextRoute TwwDBGrid::ColumnTextRoute(int FieldIndex) {
  TwwColumnTextRoute route;
  TField* field = GetMappedField(FieldIndex);
  // A column without a field gets the route as it was constructed, with no field set.
  if (!field) return route;
  route.Field = field;
  std::string type;
  std::string parameters;
  GetControlType(field->FieldName(), type, parameters);
  // The order decides. Rich text is tested before the memo types, because a memo field may be a
  // blob field too and would otherwise show its raw rich-text codes.
  if (dynamic_cast<TBlobField*>(field) && SameText(type, "RichEdit"))
    route.Kind = TwwColumnTextRoute::ckRichText;
  else if (field->DataType() == ftMemo || field->DataType() == ftOraClob)
    route.Kind = TwwColumnTextRoute::ckMemo;
  else if (SameText(type, "URL-Link"))
    route.Kind = TwwColumnTextRoute::ckUrlLink;
  else
    route.Kind = TwwColumnTextRoute::ckField;
  TWinControl* control = nullptr;
  // Only plain columns look for a control over their cells. The indicator count turns the field
  // index into a grid column, and FTitleRows is the first data row. The grid's own picker is
  // passed over, as it maps no values to other texts.
  if (route.Kind != TwwColumnTextRoute::ckField ||
      !GetCellControl(FieldIndex + FIndicatorCols, FTitleRows, control) ||
      control == static_cast<TWinControl*>(FDateTimePickerCtl))
    return route;
  // At most one of Edit and Group is set. A control of any other class leaves the kind at ckField,
  // so the field's own text is shown.
  route.Edit = dynamic_cast<TwwDBCustomEdit*>(control);
  route.Group = route.Edit ? nullptr : dynamic_cast<TwwRadioGroup*>(control);
  if (route.Edit) route.Kind = TwwColumnTextRoute::ckEdit;
  if (route.Group) route.Kind = TwwColumnTextRoute::ckRadioGroup;
  return route;
}

std::string TwwDBGrid::ColumnText(const TwwColumnTextRoute& Route) {
  TField* field = Route.Field;
  switch (Route.Kind) {
    case TwwColumnTextRoute::ckNone: return {};
    case TwwColumnTextRoute::ckRichText: return RichTextDisplayText(field);
    case TwwColumnTextRoute::ckMemo: return MemoDisplayText(field);
    case TwwColumnTextRoute::ckUrlLink: {
      // The stored text holds a title and a link; the cell shows the title part alone.
      std::string shown;
      std::string link;
      SplitTitleText(field->AsString(), shown, link);
      return shown;
    }
    case TwwColumnTextRoute::ckEdit: {
      std::string mapped;
      // A value the control cannot map leaves the switch and is shown as the field's own display
      // text.
      if (!Route.Edit->MapValueToDisplay(field->AsString(), mapped)) break;
      // The flag is raised here but not cleared, so code that reads it has to reset it before
      // asking for the text.
      FMappedText = true;
      return mapped;
    }
    case TwwColumnTextRoute::ckRadioGroup: return Route.Group->GetDisplayText(field->AsString());
    case TwwColumnTextRoute::ckField: break;
  }
  // DisplayText applies the field's display format, whereas the mapped kinds above start from the
  // unformatted AsString.
  return field->DisplayText();
}

std::string TwwDBGrid::RichTextDisplayText(TField* Field) {
  if (!FRichEditHelper) {
    // The class is looked up by name, so the grid does not depend on it at build time. When it is
    // not registered the helper stays null, the field's text is returned as it stands, and the
    // next call looks again.
    const TComponentClass richEdit = GetClass("TwwDBRichEdit");
    if (!richEdit.Create) return Field->AsString();
    // The grid is the owner and frees the helper, which is why a raw pointer is enough. One helper
    // serves all rich-text cells.
    FRichEditHelper = static_cast<TCustomRichEdit*>(richEdit.Create(this));
    // It is hidden and loses its border before it gets a parent, so that it does not appear on the
    // grid.
    FRichEditHelper->SetVisible(false);
    SetBorderStyleProp(FRichEditHelper, false);
    FRichEditHelper->SetParent(this);
  }
  // Perform returns only after the message is handled, so the text read next belongs to this
  // field. A limit of 0 asks for the whole text.
  FRichEditHelper->Perform(RichTextCellMessage(), PointerParam(Field),
                           LoadAllRTF ? 0 : RichTextCellChunkLimit);
  return FRichEditHelper->Text();
}

std::string TwwDBGrid::MemoDisplayText(TField* Field) {
  TDataSet* dataSet = Field->DataSet();
  // Bof and Eof together mean an empty dataset, whose memo cell stays blank. A record being
  // inserted is exempt because it exists only in the edit buffer.
  if (dataSet->Bof() && dataSet->Eof() && dataSet->State() != dsInsert) return {};
  if (!FMemoAttributes.Contains(mGridShow)) return "(Memo)";
  // A memo that cannot be read shows the placeholder, so that one bad record does not stop the
  // grid from being drawn.
  try {
    return Field->AsString();
  } catch (const Exception&) {
    return "(Memo)";
  }
}

void TwwDBGrid::DoFieldChanged(TField* Field) {
  TwwCustomDBGrid::DoFieldChanged(Field);
  // Set after the base class has done its work and not cleared here; code that waits for the
  // report must reset the flag before it stores a field.
  FFieldChangeReported = true;
}

void TwwDBGrid::ColumnSizingStarted(int X, int Y) {
  // The column is noted at the press because the pointer will have moved by the time of the
  // release, when SizingReleased reports it.
  FSizingStartCol = CellBeforeBoundary(X, Y, 8).X;
}

void TwwDBGrid::SizingReleased(bool WasColSizing) {
  // Releasing after a row was sized raises no event.
  if (WasColSizing && OnColWidthChanged) OnColWidthChanged(this, FSizingStartCol);
}
