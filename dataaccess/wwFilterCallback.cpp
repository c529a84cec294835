// The OnFilter record callback of the dataset wrappers.

#include "dataaccess/wwFilterCallback.h"

#include "dataaccess/wwFilter.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"

namespace {

// Sets a flag for the lifetime of a scope, also when it is left by an exception.
class TFilterFlagScope {
 public:
  explicit TFilterFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFilterFlagScope() { FFlag = false; }
  TFilterFlagScope(const TFilterFlagScope&) = delete;
  TFilterFlagScope& operator=(const TFilterFlagScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

bool TwwFilterCallback::Run(TBDEDataSet* DataSet, const std::function<void(bool& Accept)>& Filter,
                            const TDataSetNotifyEvent& OnFilterEscape, bool HonourOptions) {
  if (DataSet->ComponentState().Contains(csDestroying) || !Filter || FInFilterEvent) return true;
  if (HonourOptions && !FOptions.Contains(ofoEnabled)) return true;
  TFilterFlagScope inCallback(FInCallback);
  bool accept = true;
  try {
    TFilterFlagScope inEvent(FInFilterEvent);
    Filter(accept);
  } catch (...) {
    // A handler that raises ends the pass: the hourglass must not stay behind.
    EndFilterHourglass();
    throw;
  }
  if (!HonourOptions) return accept;
  if (FOptions.Contains(ofoShowHourGlass) && !accept && !FFilterHourglass) {
    if (Screen && Screen->Cursor() != crHourGlass) Screen->SetCursor(crHourGlass);
    FFilterHourglass = true;
  }
  if (FOptions.Contains(ofoCancelOnEscape)) CheckEscape(DataSet, OnFilterEscape);
  return accept;
}

void TwwFilterCallback::CheckEscape(TBDEDataSet* DataSet,
                                    const TDataSetNotifyEvent& OnFilterEscape) {
  if (++FFilterCallCount >= 32000) FFilterCallCount = 0;
  // EscapePressed turns ofoEnabled off through the dataset's OnFilterOptions.
  if (FFilterCallCount % 100 != 0 || !EscapePressed(DataSet)) return;
  if (OnFilterEscape) OnFilterEscape(DataSet);
}

void TwwFilterCallback::EndFilterHourglass() {
  if (!FOptions.Contains(ofoShowHourGlass) || !FFilterHourglass) return;
  if (Screen && Screen->Cursor() != crDefault) Screen->SetCursor(crDefault);
  FFilterHourglass = false;
}

void TwwFilterCallback::SetOptions(TBDEDataSet* DataSet, TwwOnFilterOptions Value, bool HasFilter) {
  bool turnedOff = FOptions.Contains(ofoEnabled) && !Value.Contains(ofoEnabled);
  FOptions = Value;
  if (!turnedOff || !HasFilter) return;
  // The engine is listing the records: listing them again from inside would pull the rows
  // from under it.
  if (FInCallback)
    FShowAgainPending = true;
  else if (DataSet->Active())
    DataSet->Refresh();
}

void TwwFilterCallback::AfterDataEvent(TBDEDataSet* DataSet) {
  if (!FShowAgainPending || FInCallback || DataSet->State() != dsBrowse) return;
  FShowAgainPending = false;
  DataSet->Refresh();
}

bool InstallFilterCallback(TBDEDataSet* DataSet, TwwFilterCallback& Filter,
                           const TFilterRecordEvent& Callback) {
  return InstallCallbackFilter(Callback, DataSet, Filter.FCallbackFilterHandle);
}

void SetWrapperFilterCallback(TBDEDataSet* DataSet, TwwFilterCallback& Filter,
                              const TFilterRecordEvent& Callback, const std::string& Refusal) {
  if (!Callback) {
    InstallFilterCallback(DataSet, Filter, nullptr);
    return;
  }
  if (!DataSet->Active()) return;
  InstallFilterCallback(DataSet, Filter, Callback);
  if (!Filter.FCallbackFilterHandle) MessageDlg(Refusal, mtWarning, {mbOK});
}
