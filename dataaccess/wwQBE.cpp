// TwwQBE: running a query-by-example text through the engine.

#include "dataaccess/wwQBE.h"

#include <cctype>

#include "dataaccess/wwBusyDataSet.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "framework/Exceptions.h"
#include "inspector/wwCommon.h"

namespace {

// Initialising this constant at program start is what registers the properties, so that routines
// which look them up by name find them on this class.
const bool QBEPublished = [] {
  PublishDataSetConfig<TwwQBE>();
  PublishObjectProp<TwwQBE>("QBE", [](TwwQBE* q) { return q->QBE(); });
  PublishStrProp<TwwQBE>(
      "AnswerTable", [](TwwQBE* q) { return q->AnswerTable; },
      [](TwwQBE* q, const std::string& v) { q->AnswerTable = v; });
  PublishBoolProp<TwwQBE>(
      "AuxiliaryTables", [](TwwQBE* q) { return q->AuxiliaryTables; },
      [](TwwQBE* q, bool v) { q->AuxiliaryTables = v; });
  PublishBoolProp<TwwQBE>(
      "BlankAsZero", [](TwwQBE* q) { return q->BlankAsZero; },
      [](TwwQBE* q, bool v) { q->BlankAsZero = v; });
  PublishMethodProp<TwwQBE>("OnError", [](TwwQBE* q) { return q->OnError; });
  PublishMethodProp<TwwQBE>("OnFilter", [](TwwQBE* q) { return q->OnFilter(); });
  PublishMethodProp<TwwQBE>("OnFilterEscape", [](TwwQBE* q) { return q->OnFilterEscape; });
  return true;
}();

bool IsVariableChar(char C) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char can hold for accented letters.
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return c == '#' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Relies on the order of the enumeration: each code from eeFieldRights to eePassword is taken as a
// matter of rights.
bool IsRightsError(TEngineResult Code) { return Code >= eeFieldRights && Code <= eePassword; }

}  // namespace

// Replaces each tilde and the variable characters after it with one space, so "~name,10" becomes "
// ,10". A line without a tilde returns unchanged at any length; only a rewritten line is held to
// 255 characters.
std::string BlankTildeVariables(const std::string& Line) {
  if (Line.find('~') == std::string::npos) return Line;
  std::string result;
  for (size_t i = 0; i < Line.size(); ++i) {
    if (Line[i] != '~') {
      result += Line[i];
      continue;
    }
    while (i + 1 < Line.size() && IsVariableChar(Line[i + 1])) ++i;
    result += ' ';
  }
  return result.substr(0, 255);
}

TwwQBE::TwwQBE(TComponent* AOwner) : TDBDataSet(AOwner), FQBE(std::make_unique<TStringList>()) {}

TwwQBE::~TwwQBE() {
  Destroying();
  // Closing here, while this class is still whole, lets its own CloseCursor run and reach FFilter;
  // from the base destructor the override would no longer be called.
  Close();
}

void TwwQBE::SetQBE(TStrings* Value) {
  FQBE->Assign(Value);
  // An open dataset is run again at once, so its rows belong to the new text; a closed one only
  // stores it.
  if (!Active()) return;
  Close();
  Open();
}

// Without a handler the callback is empty, which stands for no filter. The function returned holds
// a pointer to this object, so it must not outlive it.
TFilterRecordEvent TwwQBE::Callback() {
  if (!FOnFilter) return {};
  return [this](TDataSet*, bool& Accept) {
    Accept = FFilter.Run(
        this, [this](bool& Keep) { FOnFilter(this, Keep); }, OnFilterEscape, true);
  };
}

void TwwQBE::SetOnFilter(const TwwQBEFilterEvent& Value) {
  // Stored first because Callback reads FOnFilter to decide whether there is a filter at all.
  FOnFilter = Value;
  SetWrapperFilterCallback(this, FFilter, Callback(),
                           "Local Filtering is not supported on this QBE.");
}

void TwwQBE::SetOnFilterOptions(TwwOnFilterOptions Value) {
  FFilter.SetOptions(this, Value, static_cast<bool>(FOnFilter));
}

// An empty text, or an action query that answers no rows, leaves the dataset closed.
std::unique_ptr<TCursorProvider> TwwQBE::CreateHandle() {
  // Only the first line is tested, so a text that starts with an empty line counts as empty.
  if (FQBE->Count() == 0 || FQBE->Strings(0).empty()) Abort();
  std::unique_ptr<TCursorProvider> cursor = RunForAnswer();
  if (!cursor) Abort();
  return cursor;
}

// Refused rights or a missing password ask the session for one and try again while one is
// given; any other failure makes the opening fail.
std::unique_ptr<TCursorProvider> TwwQBE::RunForAnswer() {
  for (;;) {
    std::unique_ptr<TCursorProvider> cursor;
    TEngineResult result = eeNone;
    try {
      result = ExecuteQBE(cursor);
    } catch (const EDatabaseError&) {
      DatabaseError("Error creating cursor handle");
    }
    if (IsRightsError(result)) {
      // Each new try goes through ExecuteQBE from the start, with a fresh statement and cursor.
      if (Session().GetPassword()) continue;
      DatabaseError("Error creating cursor handle");
    }
    if (result != eeNone) DatabaseError("Error creating cursor handle");
    return cursor;
  }
}

// Failures come back in two ways: allocating the statement or setting its properties raises an
// exception, while preparing and executing return a code that RunForAnswer can answer with a
// password prompt.
TEngineResult TwwQBE::ExecuteQBE(std::unique_ptr<TCursorProvider>& Cursor) {
  TStringList lines;
  // The variables are blanked in a copy, so the QBE property keeps its tildes.
  for (int i = 0; i < FQBE->Count(); ++i) lines.Add(BlankTildeVariables(FQBE->Strings(i)));
  TDBEngine& engine = Session().Engine();
  std::unique_ptr<TEngineStatement> statement;
  TEngineResult result = engine.AllocStatement(OpenDatabase(), qlQBE, statement);
  if (result != eeNone) EngineError(result, engine.ErrorDetail);
  auto check = [&](TEngineResult Code) {
    if (Code != eeNone) EngineError(Code, statement->ErrorDetail);
  };
  check(statement->SetProperty(spAuxiliaryTables, AuxiliaryTables ? 1 : 0));
  if (BlankAsZero) check(statement->SetProperty(spBlankAsZero, 1));
  result = statement->Prepare(StringListToPChar(&lines, false));
  if (result == eeNone) {
    // The busy scope covers the execution alone and has ended before an OnError handler runs.
    TwwBusyDataSet busy(this, false);
    result = statement->Execute(Cursor);
  }
  // The handler is only told of the error. The code is still returned, so the opening fails or is
  // tried again, and OnError can fire once per try.
  if (result != eeNone && OnError) OnError(this, result);
  return result;
}

// The connection is opened first, outside the handle's creation, whose failures all read as
// "Error creating cursor handle": a missing file fails naming itself. The answer is kept once
// its cursor is open.
void TwwQBE::OpenCursor() {
  OpenDatabase();
  TDBDataSet::OpenCursor();
  SaveAnswerTable(this, Handle(), AnswerTable);
}

void TwwQBE::CloseCursor() {
  TDBDataSet::CloseCursor();
  // The filter handle belonged to the cursor just closed; DoAfterOpen installs a filter on the
  // next one.
  FFilter.FCallbackFilterHandle = 0;
}

void TwwQBE::DataEvent(TDataEvent Event, intptr_t Info) {
  TDBDataSet::DataEvent(Event, Info);
  FFilter.EndFilterHourglass();
  FFilter.AfterDataEvent(this);
}

void TwwQBE::DoAfterOpen() {
  TDBDataSet::DoAfterOpen();
  // A new cursor starts without the local filter, so it is installed after each opening while a
  // handler is set.
  if (FOnFilter) InstallFilterCallback(this, FFilter, Callback());
}

void TwwQBE::DoOnCalcFields() {
  // The configured fields are filled before the inherited step, so an OnCalcFields handler can
  // read or replace their values.
  CalcConfiguredFields(this);
  TDBDataSet::DoOnCalcFields();
}

// A local filter leaves out rows, so record numbers no longer follow the rows shown.
bool TwwQBE::IsSequenced() const { return TDBDataSet::IsSequenced() && !FOnFilter; }
