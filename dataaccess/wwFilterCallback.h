#pragma once
// The OnFilter record callback the dataset wrappers share: its options, the hourglass shown
// while it rejects records, and the Esc key that breaks off a long filter pass.

#include <functional>

#include "framework/db/DBTables.h"
#include "inspector/wwDataRoutines.h"

class TwwFilterCallback {
 public:
  // Runs Filter on the record the engine considers and answers whether it is kept. The record
  // is kept without asking while the dataset is being destroyed, without a filter, while the
  // filter already runs, and (HonourOptions) while ofoEnabled is off. HonourOptions also
  // shows the hourglass on the first rejected record and polls for Esc every 100th record:
  // Esc turns ofoEnabled off and calls OnFilterEscape.
  bool Run(TBDEDataSet* DataSet, const std::function<void(bool& Accept)>& Filter,
           const TDataSetNotifyEvent& OnFilterEscape, bool HonourOptions);
  // The records have been read: the hourglass the pass showed goes.
  void EndFilterHourglass();
  TwwOnFilterOptions Options() const { return FOptions; }
  // Stores Value; an open dataset whose filter loses ofoEnabled shows every record again
  // (once the pass ends, when it is turned off from inside one).
  void SetOptions(TBDEDataSet* DataSet, TwwOnFilterOptions Value, bool HasFilter);
  // Called after each of the dataset's events: shows the records again when a pass turned
  // the filter off.
  void AfterDataEvent(TBDEDataSet* DataSet);

  TFilterHandle FCallbackFilterHandle = 0;
  bool FInFilterEvent = false;
  bool FFilterHourglass = false;
  int FFilterCallCount = 0;

 private:
  void CheckEscape(TBDEDataSet* DataSet, const TDataSetNotifyEvent& OnFilterEscape);

  TwwOnFilterOptions FOptions{ofoEnabled, ofoShowHourGlass};
  bool FInCallback = false;
  bool FShowAgainPending = false;
};

// Setting OnFilter on a query, QBE or stored procedure: no handler removes the callback; a
// handler on an open dataset installs Callback, warning Refusal when the cursor takes none;
// a closed dataset installs it after opening.
void SetWrapperFilterCallback(TBDEDataSet* DataSet, TwwFilterCallback& Filter,
                              const TFilterRecordEvent& Callback, const std::string& Refusal);

// Installs the dataset's record callback (Callback empty: removes it) through Filter's handle;
// false when the dataset has no cursor or the engine refuses it.
bool InstallFilterCallback(TBDEDataSet* DataSet, TwwFilterCallback& Filter,
                           const TFilterRecordEvent& Callback);
