// The routine unit's dataset routines.

#include "inspector/wwDataRoutines.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "framework/MessageQueue.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwIntl.h"
#include "inspector/wwPictureMaskRoutines.h"

namespace {

// A missing property, one that is not of class kind and one without a reader all give null, so
// callers need a single test before casting the result.
TObject* ObjectProp(TObject* Instance, const char* Name) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  return info && info->Kind == tkClass && info->GetObject ? info->GetObject(Instance) : nullptr;
}

// An entry without a semicolon is a field name as a whole, because find then gives npos and substr
// takes everything.
std::string FieldPart(const std::string& Entry) { return Entry.substr(0, Entry.find(';')); }

// Walks List deleting the entries whose field the dataset lacks, with Partner's entry at the
// same place when there is one.
void PruneList(TDataSet* DataSet, TStrings* List, TStrings* Partner) {
  // After a deletion the next entry slides into place i, so i advances only past entries that
  // stay. Deleting at the same i in Partner keeps the two lists in step, and the count test allows
  // for a shorter Partner.
  int i = 0;
  while (i < List->Count()) {
    if (HasFieldNamed(DataSet, FieldPart(List->Strings(i)))) {
      ++i;
      continue;
    }
    List->Delete(i);
    if (Partner && i < Partner->Count()) Partner->Delete(i);
  }
}

// Index counts from 0, and a part that is not there reads as empty. In "Name TAB 20 TAB Title",
// index 1 starts after the first tab and gives "20". For the last part find returns npos, and the
// huge length that results is cut by substr at the end of the entry.
std::string TabPart(const std::string& Entry, int Index) {
  size_t start = 0;
  for (int i = 0; i < Index; ++i) {
    start = Entry.find('\t', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return Entry.substr(start, Entry.find('\t', start) - start);
}

// There is one part more than there are tabs, so even an empty entry counts as one part.
int TabPartCount(const std::string& Entry) {
  return 1 + static_cast<int>(std::count(Entry.begin(), Entry.end(), '\t'));
}

// A property passes only when it is ordinal and has a reader, so callers may call GetOrd at once
// but must still test SetOrd before writing.
const TPropInfo* FilterOptionsProp(TObject* DataSet) {
  const TPropInfo* info = GetPropInfo(DataSet, "OnFilterOptions");
  return info && info->IsOrdinal() && info->GetOrd ? info : nullptr;
}

// An option's ordinal is its bit number: ofoEnabled is 1, ofoShowHourGlass 2 and ofoCancelOnEscape
// 4. The value 5 therefore reads as ofoEnabled with ofoCancelOnEscape. Reordering the enum would
// change what published values mean.
TwwOnFilterOptions OptionsOfBits(int64_t Bits) {
  TwwOnFilterOptions options;
  for (TwwOnFilterOption o : {ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape})
    if (Bits & (int64_t{1} << o)) options.Include(o);
  return options;
}

// The inverse of OptionsOfBits; both walk the same three options, so a new option has to be added
// to the two lists together.
int64_t BitsOfOptions(TwwOnFilterOptions Options) {
  int64_t bits = 0;
  for (TwwOnFilterOption o : {ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape})
    if (Options.Contains(o)) bits |= int64_t{1} << o;
  return bits;
}

bool IsBlobField(const TField* Field) {
  switch (Field->DataType()) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftOraBlob:
    case ftOraClob: return true;
    default: return false;
  }
}

// The test goes by class name through the inheritance chain, so descendants count too, and a null
// dataset answers false.
bool IsRovUrevu(const TDataSet* DataSet) {
  return DataSet && ClassNameInherits(DataSet->ClassInfo(), "RovUrevu");
}

// The static inside the function is built on the first call, so a registration made while other
// units are still initialising finds a constructed object whatever the order. The same holds for
// the two routines below.
TwwFindMatchingRecord& FindMatchingRecordRoutine() {
  static TwwFindMatchingRecord routine;
  return routine;
}

TwwGetLinkedLookupText& LinkedLookupTextRoutine() {
  static TwwGetLinkedLookupText routine;
  return routine;
}

TwwGetParadoxPictureMask& ParadoxPictureMaskRoutine() {
  static TwwGetParadoxPictureMask routine;
  return routine;
}

// Initialising this constant runs the lambda at program start, which publishes the four numbers
// under their names. The value true serves only to give the constant an initialiser.
const bool FormPositionPublished = [] {
  PublishOrdProp<TwwFormPosition>(
      "Left", tkInteger, [](TwwFormPosition* p) { return p->Left; },
      [](TwwFormPosition* p, int64_t v) { p->Left = static_cast<int>(v); });
  PublishOrdProp<TwwFormPosition>(
      "Top", tkInteger, [](TwwFormPosition* p) { return p->Top; },
      [](TwwFormPosition* p, int64_t v) { p->Top = static_cast<int>(v); });
  PublishOrdProp<TwwFormPosition>(
      "Width", tkInteger, [](TwwFormPosition* p) { return p->Width; },
      [](TwwFormPosition* p, int64_t v) { p->Width = static_cast<int>(v); });
  PublishOrdProp<TwwFormPosition>(
      "Height", tkInteger, [](TwwFormPosition* p) { return p->Height; },
      [](TwwFormPosition* p, int64_t v) { p->Height = static_cast<int>(v); });
  return true;
}();

}  // namespace

// ----- links and events -----

TDataSource* GetDataSourceProp(TObject* Component) {
  return dynamic_cast<TDataSource*>(ObjectProp(Component, "DataSource"));
}

TDataSource* GetMasterSourceProp(TObject* DataSet) {
  return dynamic_cast<TDataSource*>(ObjectProp(DataSet, "MasterSource"));
}

bool SetDataSourceProp(TObject* Control, TDataSource* DataSource) {
  const TPropInfo* info = GetPropInfo(Control, "DataSource");
  if (!info || info->Kind != tkClass || !info->SetObject) return false;
  info->SetObject(Control, DataSource);
  return true;
}

TwwInvalidValueEvent GetOnInvalidValueEvent(TObject* DataSet) {
  const TPropInfo* info = GetPropInfo(DataSet, "OnInvalidValue");
  if (!info || info->Kind != tkMethod || !info->GetMethod) return {};
  // The pointer form of any_cast gives null when the property holds an event of another type,
  // where the reference form would throw. Such a property then reads as an empty event.
  std::any method = info->GetMethod(DataSet);
  const auto* event = std::any_cast<TwwInvalidValueEvent>(&method);
  return event ? *event : TwwInvalidValueEvent();
}

TStrings* GetControlTypeProp(TObject* Component) {
  return dynamic_cast<TStrings*>(ObjectProp(Component, "ControlType"));
}

bool GetPictureMaskFromDataSetProp(TObject* Grid) {
  const TPropInfo* info = GetPropInfo(Grid, "PictureMaskFromDataSet");
  // Each way of not having a readable ordinal property answers true, so only a published value of
  // 0 turns the dataset's masks off.
  return !info || !info->IsOrdinal() || !info->GetOrd || info->GetOrd(Grid) != 0;
}

// The dataset wins only if all three conditions hold: there is one, the grid has not opted out,
// and it has a mask list. The result may thus be the grid although Component was given.
TObject* GetPictureMaskOwner(TObject* Grid, TObject* Component) {
  if (!Component) {
    TDataSource* source = GetDataSourceProp(Grid);
    Component = source ? source->DataSet() : nullptr;
  }
  if (Component && GetPictureMaskFromDataSetProp(Grid) && GetPictureMasksList(Component))
    return Component;
  return Grid;
}

void GetControlTypeEntry(TStrings* List, const std::string& FieldName, std::string& TypeName,
                         std::string& Parameters) {
  TypeName.clear();
  Parameters.clear();
  if (!List) return;
  // The loop does not stop at a match, so a later entry for the same field overwrites an earlier
  // one. "Qty;Spin;1" gives type "Spin" and parameters "1"; "Qty;Spin" gives "Spin" and the whole
  // entry; "Qty" alone gives an empty type and "Qty". Parameters are cut to 255 characters.
  for (int i = 0; i < List->Count(); ++i) {
    const std::string& entry = List->Strings(i);
    size_t first = entry.find(';');
    if (entry.substr(0, first) != FieldName) continue;
    if (first == std::string::npos) {
      // The type is cleared again because an earlier matching entry may have filled it.
      TypeName.clear();
      Parameters = entry.substr(0, 255);
      continue;
    }
    size_t second = entry.find(';', first + 1);
    TypeName = entry.substr(first + 1,
                            second == std::string::npos ? std::string::npos : second - first - 1);
    Parameters = second == std::string::npos ? entry.substr(0, 255) : entry.substr(second + 1, 255);
  }
}

// ----- filter options -----

TwwOnFilterOptions GetFilterOptions(TObject* DataSet) {
  if (const TPropInfo* info = FilterOptionsProp(DataSet))
    return OptionsOfBits(info->GetOrd(DataSet));
  const TPropInfo* filtered = GetPropInfo(DataSet, "Filtered");
  if (filtered && filtered->IsOrdinal() && filtered->GetOrd && filtered->GetOrd(DataSet) != 0)
    return {ofoEnabled};
  return {};
}

// The current options are read first and written back with one changed, so the hourglass and
// escape settings survive. A dataset without a writable property is left as it is.
void SetFilterEnabled(TObject* DataSet, bool Enabled) {
  const TPropInfo* info = FilterOptionsProp(DataSet);
  if (!info || !info->SetOrd) return;
  TwwOnFilterOptions options = OptionsOfBits(info->GetOrd(DataSet));
  if (Enabled)
    options.Include(ofoEnabled);
  else
    options.Exclude(ofoEnabled);
  info->SetOrd(DataSet, BitsOfOptions(options));
}

bool EscapePressed(TObject* DataSet) {
  // The filter is switched off before true is returned, so a caller that stops its pass on true
  // already finds ofoEnabled cleared where the dataset has a writable property.
  if (!pollEscapePressed()) return false;
  SetFilterEnabled(DataSet, false);
  return true;
}

// ----- fields and layouts -----

int CompareDataSetBookmarks(TDataSet* DataSet, const TBookmark& A, const TBookmark& B) {
  // Without a dataset two bookmarks count as the same, since 0 is the answer for equality.
  return DataSet ? DataSet->CompareBookmarks(A, B) : 0;
}

// Index is written only on success, so a caller's earlier value survives a false answer. Both
// names are upper-cased before the comparison, and the entry is cut at its first tab.
bool FindSelectedEntry(TStrings* List, const std::string& FieldName, int& Index) {
  if (!List) return false;
  const std::string wanted = AnsiUpperCase(FieldName);
  for (int i = 0; i < List->Count(); ++i) {
    const std::string& entry = List->Strings(i);
    if (AnsiUpperCase(entry.substr(0, entry.find('\t'))) == wanted) {
      Index = i;
      return true;
    }
  }
  return false;
}

TStrings* GetLookupFieldsList(TObject* DataSet) {
  return dynamic_cast<TStrings*>(ObjectProp(DataSet, "LookupFields"));
}

TStrings* GetLookupLinksList(TObject* DataSet) {
  return dynamic_cast<TStrings*>(ObjectProp(DataSet, "LookupLinks"));
}

bool HasFieldNamed(TDataSet* DataSet, const std::string& Name) {
  return DataSet && DataSet->FindField(Name) != nullptr;
}

// Without a dataset no field counts as present, so each list that is passed would be emptied. Own
// is pruned by itself and does not affect the other two.
void PruneMissingFieldEntries(TDataSet* DataSet, TStrings* Paired, TStrings* Partner,
                              TStrings* Own) {
  if (Paired) PruneList(DataSet, Paired, Partner);
  if (Own) PruneList(DataSet, Own, nullptr);
}

void ApplySelectedFields(TDataSet* DataSet, TStrings* List) {
  DataSet->DisableControls();
  // The destructor turns the controls on again on each way out, including the early return for a
  // null List and an exception from a field setter. Without it the bound controls would stay
  // frozen.
  struct TEnable {
    TDataSet* DataSet;
    ~TEnable() { DataSet->EnableControls(); }
  } enable{DataSet};
  // Hiding everything first is what makes List exhaustive: a field it does not name simply stays
  // hidden, and a null List hides them all.
  for (TField* field : DataSet->Fields()) field->SetVisible(false);
  if (!List) return;
  for (int i = 0; i < List->Count(); ++i) {
    const std::string& entry = List->Strings(i);
    TField* field = DataSet->FindField(TabPart(entry, 0));
    if (!field) continue;
    int width = 0;
    if (TryStrToInt(TabPart(entry, 1), width)) field->SetDisplayWidth(width);
    // Counting the parts tells a missing title from an empty one: "Name TAB 10" keeps the label,
    // while "Name TAB 10 TAB" sets it to an empty text.
    if (TabPartCount(entry) > 2) field->SetDisplayLabel(TabPart(entry, 2));
    field->SetIndex(i);
    field->SetVisible(true);
  }
}

// The entries have the form that ApplySelectedFields reads, so a layout taken here can be applied
// again later.
void GetVisibleFieldLayout(TDataSet* DataSet, TStrings* List) {
  List->Clear();
  for (TField* field : DataSet->Fields())
    if (field->Visible())
      List->Add(field->FieldName() + "\t" + IntToStr(int64_t{field->DisplayWidth()}) + "\t" +
                field->DisplayLabel());
}

bool IsCalcOrLookupField(const TField* Field) {
  return Field && (Field->Calculated() || Field->Lookup());
}

void WriteFieldFromText(TField* Field, const std::string& Text) {
  const TFieldType type = Field->DataType();
  // Memo types come before the test for empty text, so clearing a memo stores an empty string
  // where other fields become null.
  if (type == ftMemo || type == ftOraBlob || type == ftOraClob) {
    Field->SetAsString(Text);
    return;
  }
  if (Text.empty()) {
    Field->Clear();
    return;
  }
  // IsDateText accepts a text only if the date reaches its end, so one with a time after the date
  // goes on to the branches below. With the epoch 1950, year 49 becomes 2049 and year 50 becomes
  // 1950.
  if (dynamic_cast<TDateTimeField*>(Field) && type == ftDateTime && IsDateText(Text)) {
    TDateTime date = 0;
    if (TextToDateValueEpoch(Text, date, 1950)) {
      Field->SetAsDateTime(date + std::fmod(DateTimeTextToValue(Text), 1.0));
      return;
    }
  }
  const auto* number = dynamic_cast<const TNumericField*>(Field);
  double value = 0;
  // Only a field with a display format comes here, because its text may hold currency signs or
  // grouping that plain number reading refuses. When the text still yields no number, the field's
  // own reading gets its turn.
  if (number && !number->DisplayFormat().empty() &&
      FormattedTextToFloat(Text, value, number->DisplayFormat())) {
    // A numeric field that is not a TFloatField takes whole numbers, so 2.6 is stored as 3 and a
    // half is rounded away from zero.
    Field->SetAsFloat(dynamic_cast<const TFloatField*>(Field) ? value : std::round(value));
    return;
  }
  Field->SetText(Text);
}

// The configured type is looked up first because it needs no field data. The comparison covers
// only the beginning of the entry, so parameters after "RichEdit" do not matter. The stored text
// is read only if ReadData allows it.
bool IsRichTextField(TField* Field, bool ReadData) {
  if (!Field || !IsBlobField(Field)) return false;
  if (TStrings* types = GetControlTypeProp(Field->DataSet())) {
    const std::string prefix = Field->FieldName() + ";RichEdit";
    for (int i = 0; i < types->Count(); ++i)
      if (types->Strings(i).compare(0, prefix.size(), prefix) == 0) return true;
  }
  if (!ReadData) return false;
  std::string start = Field->AsString().substr(0, 5);
  start.resize(5, ' ');
  return start == "{\\rtf";
}

// ----- tables -----

bool HasIndexFields(TDataSet* DataSet) {
  // The cast and the class-name test are both needed: the cast gives access to the index fields,
  // the name limits the answer to one kind of table.
  auto* table = dynamic_cast<TTable*>(DataSet);
  return IsRovUrevu(DataSet) && table && table->IndexFieldCount() > 0;
}

bool TableHasQuery(TDataSet* DataSet) {
  if (!IsRovUrevu(DataSet)) return false;
  auto* query = dynamic_cast<TStrings*>(ObjectProp(DataSet, "Query"));
  return query && query->Count() > 0;
}

void SelectIndexForFields(TTable* Table, const std::string& Fields) {
  TIndexDefs& defs = Table->IndexDefs();
  defs.Update();
  // The exact comparison runs over the whole list before the loose one begins. With indexes on
  // "CITY" and then "City", asking for "City" picks the second, though the first would also match
  // when case is ignored.
  for (bool caseSensitive : {true, false})
    for (int i = 0; i < defs.Count(); ++i) {
      const TIndexDef& def = defs.Items(i);
      // An expression index is ordered by a computed value, so its field list cannot stand for the
      // order asked for.
      if (def.Options.Contains(ixExpression)) continue;
      if (caseSensitive ? def.Fields == Fields : AnsiSameText(def.Fields, Fields)) {
        Table->SetIndexName(def.Name);
        return;
      }
    }
}

// ----- finding a value -----

// The finder lives in the data-access library: without it no search could tell a missing
// record from one it never looked for, so it says so instead of answering "not found".
bool FindMatchingRecord(bool FromFirst, TDataSet* DataSet, const std::string& FieldName,
                        const std::string& Text, int MatchType, bool CaseSensitive,
                        bool UseLocate) {
  const TwwFindMatchingRecord& routine = FindMatchingRecordRoutine();
  if (!routine)
    DatabaseError("No record finder is registered to search the field " + FieldName +
                  ": call RegisterDataAccess() first");
  return routine(FromFirst, DataSet, FieldName, Text, MatchType, CaseSensitive, UseLocate);
}

// A later registration replaces the earlier one, and an empty function puts the unit back into the
// unregistered state, in which FindMatchingRecord raises.
void RegisterFindMatchingRecord(TwwFindMatchingRecord Routine) {
  FindMatchingRecordRoutine() = std::move(Routine);
}

bool FindMatchingRecordRegistered() { return static_cast<bool>(FindMatchingRecordRoutine()); }

bool LocateFieldValue(TDataSet* DataSet, const std::string& Value, const std::string& FieldName,
                      int MatchType, bool CaseSensitive) {
  // The current record is tried first, which avoids moving the dataset when it already fits. This
  // test compares the whole text whatever MatchType says. A field that does not exist goes
  // straight to the finder.
  if (TField* field = DataSet->FindField(FieldName)) {
    const std::string text = field->Text();
    if (CaseSensitive ? text == Value : AnsiLowerCase(text) == AnsiLowerCase(Value)) return true;
  }
  return FindMatchingRecord(true, DataSet, FieldName, Value, MatchType, CaseSensitive, false);
}

// ----- lookup text of calculated fields -----

bool GetLinkedLookupText(TField* Field, std::string& KeyText, TField*& DisplayField) {
  // DisplayField is set before the routine is called, so it points to the field itself when none
  // is registered; a registered routine may replace it.
  DisplayField = Field;
  const TwwGetLinkedLookupText& routine = LinkedLookupTextRoutine();
  return routine && routine(Field, KeyText, DisplayField);
}

void RegisterGetLinkedLookupText(TwwGetLinkedLookupText Routine) {
  LinkedLookupTextRoutine() = std::move(Routine);
}

bool GetLinkedLookupTextRegistered() { return static_cast<bool>(LinkedLookupTextRoutine()); }

// ----- picture masks of tables -----

std::string GetParadoxPictureMask(TDataSet* Table, const std::string& FieldName) {
  // Unlike the record finder, a missing routine is no error here: an empty mask means that there
  // is nothing to check.
  const TwwGetParadoxPictureMask& routine = ParadoxPictureMaskRoutine();
  return routine ? routine(Table, FieldName) : std::string();
}

void RegisterGetParadoxPictureMask(TwwGetParadoxPictureMask Routine) {
  ParadoxPictureMaskRoutine() = std::move(Routine);
}

bool GetParadoxPictureMaskRegistered() { return static_cast<bool>(ParadoxPictureMaskRoutine()); }

std::string GetTablePictureMask(TDataSet* Table, const std::string& FieldName) {
  // Other datasets are turned away before the registered routine is asked, so it is called only
  // for tables of this class.
  return IsRovUrevu(Table) ? GetParadoxPictureMask(Table, FieldName) : std::string();
}

void ValidateRecordPictureMasks(TDataSet* DataSet, const TwwInvalidValueEvent& OnInvalidValue) {
  for (TField* field : DataSet->Fields()) {
    std::string mask;
    bool autoFill = true, flag2 = true;
    GetFieldPictureMask(DataSet, field->FieldName(), true, mask, autoFill, flag2);
    // A field without a mask, one with fitting text and a read-only one are passed over. A
    // read-only field cannot be corrected by the user, so stopping at it would block the record
    // for good.
    if (mask.empty() || IsValidPictureText(mask, field->Text()) || field->ReadOnly()) continue;
    // The focus moves before the event fires and the error is raised, since nothing after the
    // raise would run. Fields behind the first failing one are therefore not checked until that
    // one is corrected.
    field->FocusControl();
    if (OnInvalidValue) OnInvalidValue(DataSet, field);
    DatabaseError(GlobalIntl()->UserMessages()->PictureValidateError + field->DisplayName());
  }
}

// ----- form placement -----

void TwwFormPosition::Assign(TPersistent* Source) {
  // A null source and an object of another class both fail the cast and go to the base class,
  // which decides what to do with them.
  auto* source = dynamic_cast<TwwFormPosition*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  Left = source->Left;
  Top = source->Top;
  Width = source->Width;
  Height = source->Height;
}
