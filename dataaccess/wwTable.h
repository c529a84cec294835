#pragma once
// RovUrevu: the library's table. A TTable with the configuration lists the grid and the
// lookup controls read, a text filter the engine runs ("wwFilter"), a record-callback filter
// with hourglass and Esc handling (OnFilter), the option to open on the answer of a QBE or
// SQL statement held in "Query", index routines that choose indexes by field names, key
// searches that work by range on SQL servers, and the picture masks a Paradox table keeps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwDataSetConfig.h"
#include "framework/db/DBTables.h"

class RovUrevu;
using RovUrevuFilterEvent = std::function<void(RovUrevu* Table, bool& Accept)>;

class RovUrevu : public TTable, public TwwDataSetConfig {
  FW_CLASS(RovUrevu, TTable)
 public:
  explicit RovUrevu(TComponent* AOwner);
  ~RovUrevu() override;

  // ----- published -----
  // One condition a line, joined by AND; setting it on an open table installs it at once.
  TStrings* wwFilter() const { return FwwFilter.get(); }
  void SetwwFilter(TStrings* Value);
  // A QBE (first word "query") or SQL statement whose answer the table opens on; setting a
  // non-empty one closes the table and clears TableName, the index and the master link.
  TStrings* Query() const { return FQuery.get(); }
  void SetQuery(TStrings* Value);
  // Setting a non-empty name clears Query.
  void SetTableName(const std::string& Value);
  bool SyncSQLByRange = false;
  bool NarrowSearch = false;
  int NarrowSearchUpperChar = 255;
  bool ValidateWithMask = true;
  const RovUrevuFilterEvent& OnFilter() const { return FOnFilter; }
  void SetOnFilter(const RovUrevuFilterEvent& Value);
  TwwOnFilterOptions OnFilterOptions() const { return FFilter.Options(); }
  void SetOnFilterOptions(TwwOnFilterOptions Value);

  // ----- the filter -----
  // The wwFilter lines without trailing blanks, empty ones skipped, the first as written and
  // each later one as " AND (" line ")".
  std::string GetFilterText() const;

  // ----- table kind -----
  bool IsParadoxTable() const;
  bool IsDBaseTable() const;

  // ----- indexes -----
  void RefreshIndexDefs();
  // The ";" fields of the index of that name ("PrimaryKey" for an empty name); empty: none.
  std::string IndexFieldsOfName(const std::string& Name);
  // The index fitting the ";" fields: case-insensitive exact, case-sensitive exact, then the
  // same two as a prefix; "?" when none fits.
  std::string IndexNameForFields(const std::string& Fields);
  void SelectIndexByName(const std::string& Name);
  // True when an index fitting the fields is (now) the table's order.
  bool UseIndexForFields(const std::string& Fields);
  bool UseIndexForSelectedFields(TStrings* Selected);

  // ----- searches and ranges -----
  bool FindIndexValue(const std::string& Text, int FieldIndex);
  bool LocateValue(const std::string& Value, const std::string& FieldName, int MatchType,
                   bool CaseSensitive);
  // Puts the table on the record whose leading index fields hold KeyValues (compared as
  // lower-cased text); on a SQL server with SyncSQLByRange by a range.
  bool FindKeyOrRange(const std::vector<Variant>& KeyValues);
  // A range from KeyValues onward.
  void SetRangeFrom(const std::vector<Variant>& KeyValues);
  // Removes the search range: a SQL table is reopened (keeping its visible field layout) while
  // the library's range-reset option is on.
  void ClearSearchRange();

  // ----- picture masks -----
  // The picture a Paradox table stores for the field; read once per table object.
  std::string GetParadoxPictureMask(const std::string& FieldName);

  // Raised by the searches and by the lookup controls around their own seeks.
  int FFindDepth = 0;
  // The lookup-table fields of a table a wrapper made for its lookup fields.
  std::string FLinkEntry;
  bool FLookupDone = false;
  bool FLookupFound = false;
  bool FSeekingLookup = false;
  bool FIndexIgnoresMaster = false;

  bool IsSequenced() const override;

 protected:
  std::unique_ptr<TCursorProvider> CreateHandle() override;
  void OpenCursor() override;
  void CloseCursor() override;
  void PrepareCursor() override;
  void DataEvent(TDataEvent Event, intptr_t Info = 0) override;
  void DoBeforePost() override;
  void DoOnCalcFields() override;

 private:
  bool InstallFilters();
  void FilterRecordCallback(bool& Accept);
  std::unique_ptr<TCursorProvider> OpenQueryCursor();
  std::string FindIndexForFields(const std::string& Fields, bool CaseSensitive, bool ExactLength);
  bool CurrentRecordMatches(const std::vector<Variant>& KeyValues);
  bool FindKeyByRange(const std::vector<Variant>& KeyValues);
  void LoadParadoxMasks();
  std::vector<TFieldDef> ColumnsForMasks();

  std::unique_ptr<TStringList> FwwFilter;
  std::unique_ptr<TStringList> FQuery;
  std::string FQueryKind;
  RovUrevuFilterEvent FOnFilter;
  TFilterHandle FFilterHandle = 0;
  bool FOpeningCursor = false;
  std::unique_ptr<TStringList> FPdxMasks;
  bool FPdxMasksPending = true;
};
