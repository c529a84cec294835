#pragma once
// Lookup fields of the dataset wrappers: a calculated field showing a value of another table.
// Each is configured by an entry of the wrapper's "LookupFields" list
//   field;database;table;display field;index name            (5 parts), or
//   field;database;table;display field;key field;...;flag     (6 or more parts, flag "N":
//                                                              the table name up to its ".")
// and the entry at the same place of its "LookupLinks" list: source field;lookup field;...
// During each calculated-field pass the wrapper opens (once) a read-only lookup table per
// distinct database, table and link, seeks the linked record and copies the text shown.

#include <string>
#include <vector>

#include "framework/Strings.h"
#include "framework/db/DBTables.h"

class RovUrevu;

// The lookup tables a wrapper made; the wrapper owns them.
using TwwLookupTableList = std::vector<RovUrevu*>;

// One pass over the current record of DataSet (inside its calculated-field step).
void CalcLookupFields(TDataSet* DataSet, TStrings* LookupFields, TStrings* LookupLinks,
                      TwwLookupTableList& LookupTables);
// Puts Table on the record Source links to through the link's parts; false when none is.
bool SeekLookupRecord(TDataSet* Table, TDataSet* Source, const std::vector<std::string>& Link);
// Puts the lookup table of the dataset's calculated field FieldName on the record the
// dataset's current record links to; FirstLinkField is the link's first source field.
bool SyncLookupTable(TDataSet* DataSet, TDataSet* LookupTable, const std::string& FieldName,
                     std::string& FirstLinkField);
// Implements the inspector's GetLinkedLookupText for the wrappers' lookup tables.
bool wwGetLinkedLookupText(TField* Field, std::string& KeyText, TField*& DisplayField);
void GetLookupFieldInfo(TField* Field, std::string& DatabaseName, std::string& TableName,
                        std::string& LinkEntry, std::string& DisplayField);
void GetLookupLinkEntry(TDataSet* DataSet, const std::string& FieldName, std::string& LinkEntry);
void GetLookupDisplayFieldName(TDataSet* DataSet, const std::string& FieldName,
                               std::string& DisplayField);
// The lookup tables of one of the four wrappers; nil for any other dataset.
TwwLookupTableList* GetLookupTableList(TDataSet* DataSet);

std::string TextBeforeDot(const std::string& Text);
bool HasStripExtensionFlag(const std::vector<std::string>& Entry);
bool IsLookupTableFor(const RovUrevu* Table, const std::vector<std::string>& Entry);
