#pragma once
// The routine unit's dataset routines: configuration and links read through published
// properties by name (any dataset or control that publishes the property takes part), field
// layouts, index selection, finding a value, picture masks of a record, and the filter options
// a long filter pass reads. The record finder and the tables' stored picture masks belong to
// the data-access library above this one: it registers them at start-up, and until it does
// they answer "not found" and an empty mask.

#include <functional>
#include <string>

#include "framework/Persistent.h"
#include "framework/Set.h"
#include "framework/db/DBTypes.h"

class TDataSet;
class TDataSource;
class TField;
class TStrings;
class TTable;

// The filter options a dataset publishes as "OnFilterOptions".
enum TwwOnFilterOption { ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape };
using TwwOnFilterOptions = TSet<TwwOnFilterOption>;

// A record's field fails its picture mask (the "OnInvalidValue" event of a dataset).
using TwwInvalidValueEvent = std::function<void(TDataSet* DataSet, TField* Field)>;

// ----- links and events by property name -----

// The "DataSource", "MasterSource" properties; nil when the class publishes none.
TDataSource* GetDataSourceProp(TObject* Component);
TDataSource* GetMasterSourceProp(TObject* DataSet);
// Sets "DataSource" when the class publishes a writable one; otherwise nothing (false).
bool SetDataSourceProp(TObject* Control, TDataSource* DataSource);
// The "OnInvalidValue" event; empty when the class publishes none or it is unassigned.
TwwInvalidValueEvent GetOnInvalidValueEvent(TObject* DataSet);
// The "ControlType" string list; nil when the class publishes none.
TStrings* GetControlTypeProp(TObject* Component);
// "PictureMaskFromDataSet"; true when the grid publishes none.
bool GetPictureMaskFromDataSetProp(TObject* Grid);
// The object whose "PictureMasks" apply to the grid's cells: Component (nil: the dataset of
// the grid's data source) when the grid takes masks from the dataset and it has a list,
// else the grid.
TObject* GetPictureMaskOwner(TObject* Grid, TObject* Component);
// The type and parameters of the last entry of a "ControlType" list naming FieldName
// (case-sensitive): field;type;parameters. An entry without a second ";" gives the whole entry
// as parameters. Both empty when none names it or there is no list.
void GetControlTypeEntry(TStrings* List, const std::string& FieldName, std::string& TypeName,
                         std::string& Parameters);

// ----- filter options -----

// "OnFilterOptions"; without it, {ofoEnabled} when a published "Filtered" is true, else none.
TwwOnFilterOptions GetFilterOptions(TObject* DataSet);
// Sets or clears ofoEnabled in "OnFilterOptions" through its writer.
void SetFilterEnabled(TObject* DataSet, bool Enabled);
// Handles the pending events once; when the user pressed Esc, turns the dataset's filter off
// (ofoEnabled) and answers true. Other keys typed meanwhile still reach their controls.
bool EscapePressed(TObject* DataSet);

// ----- fields and layouts -----

// The grid's comparison: -1 A before B, 0 the same, 1 A after B (callers also take 2 as the
// same record).
int CompareDataSetBookmarks(TDataSet* DataSet, const TBookmark& A, const TBookmark& B);
// The "LookupFields" and "LookupLinks" string lists; nil when the class publishes none.
TStrings* GetLookupFieldsList(TObject* DataSet);
TStrings* GetLookupLinksList(TObject* DataSet);
// The dataset is one and has a field of that name, ignoring case.
bool HasFieldNamed(TDataSet* DataSet, const std::string& Name);
// Deletes the entries of Paired (with the entry at the same place of Partner) and of Own whose
// field (before the first ";") the dataset does not have.
void PruneMissingFieldEntries(TDataSet* DataSet, TStrings* Paired, TStrings* Partner,
                              TStrings* Own);
// Shows only the fields of List (name TAB width TAB title), each at the place of its entry.
// A missing or non-numeric width keeps the field's display width, a missing title its label.
void ApplySelectedFields(TDataSet* DataSet, TStrings* List);
// The first entry of a Selected list (field name, TAB, ...) naming FieldName, ignoring case.
bool FindSelectedEntry(TStrings* List, const std::string& FieldName, int& Index);
// Clears List and adds, for each visible field in order, name TAB display width TAB label.
void GetVisibleFieldLayout(TDataSet* DataSet, TStrings* List);
bool IsCalcOrLookupField(const TField* Field);
// Writes an edited text into Field: memo texts as they are, an empty text as null, a date
// read with the two-digit-year epoch plus the text's time of day, a number written in the
// field's display format by value, anything else through the field's own text reading.
void WriteFieldFromText(TField* Field, const std::string& Text);
// A BLOB field whose "ControlType" entry of its dataset has the type "RichEdit", or, with
// ReadData, whose stored data begins with "{\rtf".
bool IsRichTextField(TField* Field, bool ReadData);

// ----- tables -----

// A table of the class "RovUrevu" (by name) whose current order has fields.
bool HasIndexFields(TDataSet* DataSet);
// A "RovUrevu" whose published "Query" list has lines.
bool TableHasQuery(TDataSet* DataSet);
// Reads the index definitions again and orders the table by the index whose fields are
// Fields (";"-separated): a case-sensitive match first, then one ignoring case; none: nothing.
void SelectIndexForFields(TTable* Table, const std::string& Fields);

// ----- finding a value -----

// Match types: 0 the whole text, 1 its beginning, 2 anywhere.
// Makes current a record whose field matches Text; true when one was found. Raises
// EDatabaseError while no finder is registered (the data-access library registers its own).
using TwwFindMatchingRecord =
    std::function<bool(bool FromFirst, TDataSet* DataSet, const std::string& FieldName,
                       const std::string& Text, int MatchType, bool CaseSensitive, bool UseLocate)>;
bool FindMatchingRecord(bool FromFirst, TDataSet* DataSet, const std::string& FieldName,
                        const std::string& Text, int MatchType, bool CaseSensitive, bool UseLocate);
void RegisterFindMatchingRecord(TwwFindMatchingRecord Routine);
bool FindMatchingRecordRegistered();
// True at once when the current record's field text equals Value (ignoring case unless
// CaseSensitive); otherwise a search from the first record.
bool LocateFieldValue(TDataSet* DataSet, const std::string& Value, const std::string& FieldName,
                      int MatchType, bool CaseSensitive);

// ----- lookup text of calculated fields -----

// The key text and the lookup table's display field of a calculated field that a dataset
// wrapper fills from a lookup table, with that table on the key's record; false (DisplayField
// the field itself) when the field has no such table or the key is not found.
using TwwGetLinkedLookupText =
    std::function<bool(TField* Field, std::string& KeyText, TField*& DisplayField)>;
bool GetLinkedLookupText(TField* Field, std::string& KeyText, TField*& DisplayField);
void RegisterGetLinkedLookupText(TwwGetLinkedLookupText Routine);
bool GetLinkedLookupTextRegistered();

// ----- picture masks of tables -----

using TwwGetParadoxPictureMask =
    std::function<std::string(TDataSet* Table, const std::string& FieldName)>;
std::string GetParadoxPictureMask(TDataSet* Table, const std::string& FieldName);
void RegisterGetParadoxPictureMask(TwwGetParadoxPictureMask Routine);
bool GetParadoxPictureMaskRegistered();
// The table's own mask for the field: a "RovUrevu"'s stored picture; empty for the others.
std::string GetTablePictureMask(TDataSet* Table, const std::string& FieldName);
// Checks each field's text against its mask (the table's own winning); at the first writable
// field that fails, focuses its control, fires OnInvalidValue and raises EDatabaseError with
// the library's text and the field's display name.
void ValidateRecordPictureMasks(TDataSet* DataSet, const TwwInvalidValueEvent& OnInvalidValue);

// ----- form placement -----

// Where a library window opens (all zero: its own default).
class TwwFormPosition : public TPersistent {
  FW_CLASS(TwwFormPosition, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};
