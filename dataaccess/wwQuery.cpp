// TwwQuery and TwwStoredProc.

#include "dataaccess/wwQuery.h"

#include "dataaccess/wwPropertyRoutines.h"

namespace {

// The cursors of both run SQL answers, so a refused callback has one explanation.
const char* const LiveQueryFilterRefused =
    "Local filtering is not supported on a Live-Query which contains a Where clause in the SQL "
    "string. To perform a local filter on this query, you will need to set its RequestLive "
    "property to False.";

// Both wrappers go through this one template, so each must offer ValidateWithMask, OnFilter() and
// OnFilterEscape under exactly these names. The two events are published with a getter only.
template <class C>
void PublishWrapper() {
  PublishDataSetConfig<C>();
  PublishBoolProp<C>(
      "ValidateWithMask", [](C* d) { return d->ValidateWithMask; },
      [](C* d, bool v) { d->ValidateWithMask = v; });
  PublishMethodProp<C>("OnFilter", [](C* d) { return d->OnFilter(); });
  PublishMethodProp<C>("OnFilterEscape", [](C* d) { return d->OnFilterEscape; });
}

// The flag exists for its initializer: the lambda runs during static initialization and so
// publishes both classes without an explicit call.
const bool WrappersPublished = [] {
  PublishWrapper<TwwQuery>();
  PublishWrapper<TwwStoredProc>();
  return true;
}();

}  // namespace

// ----- TwwQuery -----

TwwQuery::TwwQuery(TComponent* AOwner) : TQuery(AOwner) {}

// Closing happens here, while the overrides, FFilter and FOnFilter still exist; once this body
// ends, virtual calls no longer reach this class.
TwwQuery::~TwwQuery() {
  Destroying();
  Close();
}

TFilterRecordEvent TwwQuery::Callback() {
  // An empty function stands for "no filter", which lets SetOnFilter pass the result on whether a
  // handler was set or cleared.
  if (!FOnFilter) return {};
  return [this](TDataSet*, bool& Accept) {
    Accept = FFilter.Run(
        this, [this](bool& Keep) { FOnFilter(this, Keep); }, OnFilterEscape, true);
  };
}

void TwwQuery::SetOnFilter(const TwwQueryFilterEvent& Value) {
  // Callback() tests FOnFilter, so the new handler has to be stored before the callback is built.
  FOnFilter = Value;
  SetWrapperFilterCallback(this, FFilter, Callback(), LiveQueryFilterRefused);
}

void TwwQuery::SetOnFilterOptions(TwwOnFilterOptions Value) {
  FFilter.SetOptions(this, Value, static_cast<bool>(FOnFilter));
}

void TwwQuery::OpenCursor() {
  TQuery::OpenCursor();
  // Saving the answer needs the handle that the inherited opening has just produced.
  SaveAnswerTable(this, Handle(), AnswerTableName);
}

void TwwQuery::CloseCursor() {
  TQuery::CloseCursor();
  // The filter handle belonged to the cursor just closed. Forgetting it keeps a stale handle from
  // being used later; DoAfterOpen installs the callback again on the next cursor.
  FFilter.FCallbackFilterHandle = 0;
}

void TwwQuery::DataEvent(TDataEvent Event, intptr_t Info) {
  TQuery::DataEvent(Event, Info);
  FFilter.EndFilterHourglass();
  FFilter.AfterDataEvent(this);
}

void TwwQuery::DoAfterOpen() {
  TQuery::DoAfterOpen();
  if (FOnFilter) InstallFilterCallback(this, FFilter, Callback());
}

void TwwQuery::DoBeforePost() {
  TQuery::DoBeforePost();
  // The masks are checked after the inherited step, so they see the record as that step leaves it.
  if (ValidateWithMask) ValidateRecordPictureMasks(this, OnInvalidValue);
}

void TwwQuery::DoOnCalcFields() {
  // The configured fields are computed first, so the inherited calculation can build on their
  // values.
  CalcConfiguredFields(this);
  TQuery::DoOnCalcFields();
}

// A filter handler alone makes the query unsequenced, even when the base class could number its
// records.
bool TwwQuery::IsSequenced() const { return TQuery::IsSequenced() && !FOnFilter; }

// ----- TwwStoredProc -----

TwwStoredProc::TwwStoredProc(TComponent* AOwner) : TStoredProc(AOwner) {}

TwwStoredProc::~TwwStoredProc() {
  Destroying();
  Close();
}

// The procedure's filter runs on every record: neither its options nor Esc stop it.
TFilterRecordEvent TwwStoredProc::Callback() {
  if (!FOnFilter) return {};
  return [this](TDataSet*, bool& Accept) {
    // The last argument is false here and true in TwwQuery: that is what keeps the options and Esc
    // from stopping this filter.
    Accept = FFilter.Run(
        this, [this](bool& Keep) { FOnFilter(this, Keep); }, OnFilterEscape, false);
  };
}

void TwwStoredProc::SetOnFilter(const TwwStoredProcFilterEvent& Value) {
  FOnFilter = Value;
  SetWrapperFilterCallback(this, FFilter, Callback(), LiveQueryFilterRefused);
}

void TwwStoredProc::SetOnFilterOptions(TwwOnFilterOptions Value) {
  FFilter.SetOptions(this, Value, static_cast<bool>(FOnFilter));
}

void TwwStoredProc::CloseCursor() {
  TStoredProc::CloseCursor();
  FFilter.FCallbackFilterHandle = 0;
}

void TwwStoredProc::DataEvent(TDataEvent Event, intptr_t Info) {
  TStoredProc::DataEvent(Event, Info);
  FFilter.EndFilterHourglass();
  FFilter.AfterDataEvent(this);
}

void TwwStoredProc::DoAfterOpen() {
  TStoredProc::DoAfterOpen();
  // Each opening yields a new cursor, so a handler set earlier has to be installed again here.
  if (FOnFilter) InstallFilterCallback(this, FFilter, Callback());
}

void TwwStoredProc::DoBeforePost() {
  TStoredProc::DoBeforePost();
  if (ValidateWithMask) ValidateRecordPictureMasks(this, OnInvalidValue);
}

void TwwStoredProc::DoOnCalcFields() {
  CalcConfiguredFields(this);
  TStoredProc::DoOnCalcFields();
}

bool TwwStoredProc::IsSequenced() const { return TStoredProc::IsSequenced() && !FOnFilter; }
