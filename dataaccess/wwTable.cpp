// RovUrevu: construction, the published lists, opening on a table or a statement's answer,
// the text filter and the OnFilter callback, posting and the calculated-field step.

#include "dataaccess/wwTable.h"

#include "dataaccess/wwBusyDataSet.h"
#include "dataaccess/wwFilter.h"
#include "framework/Dialogs.h"
#include "framework/SysUtils.h"
#include "inspector/wwCommon.h"

namespace {

// This initializer runs at program start, before main, and registers the properties by name; the
// lambda returns true only so that there is a value to initialize with. Writes to TableName go
// through SetTableName, so a name set by property also clears Query.
const bool RovUrevuPublished = [] {
  PublishDataSetConfig<RovUrevu>();
  PublishObjectProp<RovUrevu>("wwFilter", [](RovUrevu* t) { return t->wwFilter(); });
  PublishObjectProp<RovUrevu>("Query", [](RovUrevu* t) { return t->Query(); });
  PublishStrProp<RovUrevu>(
      "TableName", [](RovUrevu* t) { return t->TableName(); },
      [](RovUrevu* t, const std::string& v) { t->SetTableName(v); });
  PublishBoolProp<RovUrevu>(
      "SyncSQLByRange", [](RovUrevu* t) { return t->SyncSQLByRange; },
      [](RovUrevu* t, bool v) { t->SyncSQLByRange = v; });
  PublishBoolProp<RovUrevu>(
      "NarrowSearch", [](RovUrevu* t) { return t->NarrowSearch; },
      [](RovUrevu* t, bool v) { t->NarrowSearch = v; });
  // Only the low 16 bits of a written value are kept: 65791 (65536 + 255) is stored as 255, and -1
  // as 65535.
  PublishOrdProp<RovUrevu>(
      "NarrowSearchUpperChar", tkInteger, [](RovUrevu* t) { return t->NarrowSearchUpperChar; },
      [](RovUrevu* t, int64_t v) { t->NarrowSearchUpperChar = static_cast<int>(v & 0xFFFF); });
  PublishBoolProp<RovUrevu>(
      "ValidateWithMask", [](RovUrevu* t) { return t->ValidateWithMask; },
      [](RovUrevu* t, bool v) { t->ValidateWithMask = v; });
  PublishMethodProp<RovUrevu>("OnFilter", [](RovUrevu* t) { return t->OnFilter(); });
  PublishMethodProp<RovUrevu>("OnFilterEscape", [](RovUrevu* t) { return t->OnFilterEscape; });
  return true;
}();

// Leading blanks stay. A line made only of blanks and tabs comes back empty, which is how
// GetFilterText knows to skip it.
std::string TrimRightBlanks(std::string Line) {
  while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\t')) Line.pop_back();
  return Line;
}

// The first word of the first line, up to the first blank.
std::string FirstWord(TStrings* Lines) {
  if (Lines->Count() == 0) return {};
  const std::string& line = Lines->Strings(0);
  return line.substr(0, line.find(' '));
}

}  // namespace

RovUrevu::RovUrevu(TComponent* AOwner)
    : TTable(AOwner),
      FwwFilter(std::make_unique<TStringList>()),
      FQuery(std::make_unique<TStringList>()),
      FPdxMasks(std::make_unique<TStringList>()) {}

// Closing has to happen here, while the string lists and FFilter still exist. Once this destructor
// is done, virtual calls from the base no longer reach this class's CloseCursor, which uses them.
RovUrevu::~RovUrevu() {
  Destroying();
  Close();
}

// ----- published -----

void RovUrevu::SetwwFilter(TStrings* Value) {
  FwwFilter->Assign(Value);
  ChangeFilterExpression(GetFilterText(), this, FFilterHandle);
}

void RovUrevu::SetQuery(TStrings* Value) {
  // The close comes before the new lines are assigned because CloseCursor looks at FQuery to
  // decide whether the table name goes, and it must judge by the statement the cursor was opened
  // on.
  if (Active()) Close();
  if (Value && Value->Count() > 0) {
    TTable::SetTableName("");
    SetIndexFieldNames("");
    SetMasterSource(nullptr);
    SetMasterFields("");
  }
  FQuery->Assign(Value);
}

void RovUrevu::SetTableName(const std::string& Value) {
  // Setting an empty name leaves the statement alone, so clearing the name of a table opened on a
  // statement does not lose it.
  if (!Value.empty()) FQuery->Clear();
  TTable::SetTableName(Value);
}

void RovUrevu::SetOnFilter(const RovUrevuFilterEvent& Value) {
  FOnFilter = Value;
  // Without a handler the callback stays empty and is passed on that way. The wrapper reads
  // FOnFilter when a record is tested, not when it is installed. InstallFilters passes FOnFilter
  // itself as Value; that self-assignment leaves it unchanged.
  TFilterRecordEvent callback;
  if (FOnFilter) callback = [this](TDataSet*, bool& Accept) { FilterRecordCallback(Accept); };
  InstallFilterCallback(this, FFilter, callback);
}

void RovUrevu::SetOnFilterOptions(TwwOnFilterOptions Value) {
  FFilter.SetOptions(this, Value, static_cast<bool>(FOnFilter));
}

// ----- opening -----

void RovUrevu::OpenCursor() {
  // The kind must be settled before the base opens the cursor, since OpenQueryCursor reads it.
  // "Query" in any letter case gives QBE; "select * from Orders" gives SQL.
  if (FQuery->Count() > 0)
    FQueryKind = AnsiLowerCase(FirstWord(FQuery.get())) == "query" ? "QBE" : "SQL";
  TTable::OpenCursor();
}

std::unique_ptr<TCursorProvider> RovUrevu::CreateHandle() {
  if (FQuery->Count() == 0) return TTable::CreateHandle();
  // The name, index or master link may have been set again since SetQuery cleared them, so they
  // are cleared once more before the statement runs.
  TTable::SetTableName("");
  SetIndexFieldNames("");
  SetMasterSource(nullptr);
  SetMasterFields("");
  return OpenQueryCursor();
}

// The statement's lines joined (CR LF for QBE, a blank for SQL) and run on the database.
std::unique_ptr<TCursorProvider> RovUrevu::OpenQueryCursor() {
  const bool qbe = FQueryKind == "QBE";
  TDBEngine& engine = Session().Engine();
  std::unique_ptr<TEngineStatement> statement;
  TEngineResult result = engine.AllocStatement(OpenDatabase(), qbe ? qlQBE : qlSQL, statement);
  if (result != eeNone) EngineError(result, engine.ErrorDetail);
  // Until the statement exists, error details come from the engine; from here on they come from
  // the statement, which is why the allocation above is tested separately.
  auto check = [&](TEngineResult Code) {
    if (Code != eeNone) EngineError(Code, statement->ErrorDetail);
  };
  if (qbe) {
    check(statement->SetProperty(spAuxiliaryTables, 0));
    check(statement->SetProperty(spBlankAsZero, 1));
  }
  check(statement->Prepare(StringListToPChar(FQuery.get(), !qbe)));
  std::unique_ptr<TCursorProvider> cursor;
  {
    // The inner block ends the busy state as soon as execution is over, also when check raises, so
    // it is gone before the missing-cursor error below.
    TwwBusyDataSet busy(this, false);
    check(statement->Execute(cursor));
  }
  // A statement can succeed and still give no cursor, as one that only changes data does; a table
  // cannot open on that.
  if (!cursor) DatabaseError("Error creating cursor handle");
  return cursor;
}

void RovUrevu::PrepareCursor() {
  TTable::PrepareCursor();
  // With neither filter text nor handler there is nothing to install, and no warning can appear.
  if (GetFilterText().empty() && !FOnFilter) return;
  // While the flag is up, InstallFilters swallows conversion errors and reports failure, so a bad
  // constant leads to the warning below and not to a failed open.
  FOpeningCursor = true;
  bool installed = InstallFilters();
  FOpeningCursor = false;
  // The table opens without its filter: the user must not take it for filtered.
  if (!installed) MessageDlg("Fail to set filter", mtWarning, {mbOK});
}

void RovUrevu::CloseCursor() {
  FreeLookupTables();
  TTable::CloseCursor();
  // The filters went with the cursor; a slot kept now would name a filter of the next one.
  FFilterHandle = 0;
  FFilter.FCallbackFilterHandle = 0;
  // Statement and table name exclude each other, so a table that stood on a statement closes with
  // its name empty.
  if (FQuery->Count() > 0) TTable::SetTableName("");
}

// ----- filters -----

std::string RovUrevu::GetFilterText() const {
  std::string text;
  bool first = true;
  for (int i = 0; i < FwwFilter->Count(); ++i) {
    std::string line = TrimRightBlanks(FwwFilter->Strings(i));
    if (line.empty()) continue;
    text += first ? line : " AND (" + line + ")";
    first = false;
  }
  return text;
}

bool RovUrevu::InstallFilters() {
  bool installed = false;
  try {
    installed = ApplyFilterExpression(GetFilterText(), this, FFilterHandle, FOpeningCursor);
  } catch (const EConvertError&) {
    // While opening, a constant the field cannot hold fails the filter like any other fault
    // of it: the table opens without it.
    if (!FOpeningCursor) throw;
  }
  // CloseCursor zeroed the callback's handle, so each opening installs the handler anew. The
  // result tells only about the text filter, not about this callback.
  if (FOnFilter) SetOnFilter(FOnFilter);
  return installed;
}

void RovUrevu::FilterRecordCallback(bool& Accept) {
  Accept = FFilter.Run(
      this, [this](bool& Keep) { FOnFilter(this, Keep); }, OnFilterEscape, true);
}

void RovUrevu::DataEvent(TDataEvent Event, intptr_t Info) {
  // The base goes first, so filtering set off by the event itself is over before the hourglass is
  // ended.
  TTable::DataEvent(Event, Info);
  FFilter.EndFilterHourglass();
  FFilter.AfterDataEvent(this);
}

bool RovUrevu::IsSequenced() const {
  // Under a filter, record numbers no longer tell a record's place among the visible ones, so the
  // table does not claim to be sequenced. Text that failed to install counts as well.
  return TTable::IsSequenced() && !FOnFilter && GetFilterText().empty();
}

// ----- posting and calculated fields -----

void RovUrevu::DoBeforePost() {
  // The base fires BeforePost first, so values filled in by that handler are checked against the
  // masks too.
  TTable::DoBeforePost();
  if (ValidateWithMask) ValidateRecordPictureMasks(this, OnInvalidValue);
}

void RovUrevu::DoOnCalcFields() {
  // The configured fields are computed before the base fires OnCalcFields, so a handler can use or
  // override them.
  CalcConfiguredFields(this);
  TTable::DoOnCalcFields();
}

// ----- table kind -----

bool RovUrevu::IsParadoxTable() const {
  if (TableType() == ttParadox) return true;
  const std::string name = AnsiLowerCase(TableName());
  // "orders.db" passes; "orders.dbf" contains ".db" but ends in "f" and fails. An empty name
  // already fails the find, so back() is not called on an empty string.
  return TableType() == ttDefault && name.find(".db") != std::string::npos && name.back() == 'b';
}

bool RovUrevu::IsDBaseTable() const {
  return TableType() == ttDBase || AnsiSameText(ExtractFileExt(TableName()), ".DBF");
}
