#pragma once
// Routines the lookup controls and the dataset wrappers share: configuration lists and
// properties read by published name (any dataset or grid that publishes a property of the
// name takes part), a field's control type, typed text checked against a field's type, the
// incremental index search, switching index on a SQL server, alias paths and answer tables.
// The pruning of configuration entries and the selected-fields layout, which the data grid
// needs too, are inspector/wwDataRoutines.h's.

#include <string>

#include "framework/db/DBTables.h"
#include "framework/db/DBTypes.h"
#include "inspector/wwDataRoutines.h"

class TComponent;
class TObject;
class TStrings;

// ----- published properties by name (nil, empty or the default when absent) -----

TStrings* GetControlTypeList(TObject* Component);
void GetDatabaseNameProp(TObject* DataSet, std::string& Name);

// ----- control types and configuration entries -----

// The type and parameters of the last "ControlType" entry naming FieldName (case-sensitive):
// field;type;parameters. An entry without a second ";" gives the whole entry as parameters.
void GetFieldControlType(TObject* Component, const std::string& FieldName, std::string& TypeName,
                         std::string& Parameters);
bool IsDataSetAssigned(TDataSet* DataSet);
// Calculated and lookup fields, and fields of datasets that are no engine datasets, are read
// record by record through the dataset.
bool NeedsFieldLevelRead(TField* Field);

// ----- typed text -----

bool IsValidTextForType(TFieldType DataType, const std::string& Text);
bool IsValidFieldTypeText(TField* Field, const std::string& Text);
// An empty text fits only types that hold text (or nothing at all); nil fits nothing.
bool IsValidFieldText(TField* Field, const std::string& Text);
bool IsNumericIndexType(TFieldType DataType);

// ----- searches on an index -----

// Moves the table to the first record whose key at FieldIndex (0: the first index field)
// begins with Text, or narrows it to those records (NarrowSearch), and answers whether the
// record reached matches. Shows "Table <Name>: Table index not found" for a table without
// index fields.
bool IncrementalIndexSearch(TDataSet* DataSet, const std::string& Text, int FieldIndex);
// Orders the table by the index; on a SQL server (SyncSQLByRange) reopens it on that index
// with a range starting at the record that was current.
void SwitchIndexKeepingRecord(TDataSet* DataSet, const TIndexDef& Def);

// ----- aliases and answer tables -----

// The "path" of the alias in the engine's configuration; empty when there is no such alias.
void GetAliasPath(const std::string& Alias, std::string& Path);
// Keeps the answer set of an executed statement (Cursor) as the table AnswerTable;
// ":ALIAS:table" names a table under an alias's path.
void SaveAnswerTable(TDBDataSet* DataSet, TCursorProvider* Cursor, const std::string& AnswerTable);
