#pragma once
// TwwQuery and TwwStoredProc: the SQL query and the stored procedure with the library's
// additions (configuration lists, lookup fields, picture-mask validation before posting and
// the OnFilter callback). A query can keep its answer as a table.

#include <functional>
#include <string>

#include "dataaccess/wwDataSetConfig.h"
#include "framework/db/DBTables.h"

class TwwQuery;
class TwwStoredProc;
using TwwQueryFilterEvent = std::function<void(TwwQuery* Query, bool& Accept)>;
using TwwStoredProcFilterEvent = std::function<void(TwwStoredProc* StoredProc, bool& Accept)>;

class TwwQuery : public TQuery, public TwwDataSetConfig {
  FW_CLASS(TwwQuery, TQuery)
 public:
  explicit TwwQuery(TComponent* AOwner);
  ~TwwQuery() override;

  bool ValidateWithMask = true;
  const TwwQueryFilterEvent& OnFilter() const { return FOnFilter; }
  void SetOnFilter(const TwwQueryFilterEvent& Value);
  TwwOnFilterOptions OnFilterOptions() const { return FFilter.Options(); }
  void SetOnFilterOptions(TwwOnFilterOptions Value);
  // The table the answer is kept as after each opening; empty: none.
  std::string AnswerTableName;

  bool IsSequenced() const override;

 protected:
  void OpenCursor() override;
  void CloseCursor() override;
  void DataEvent(TDataEvent Event, intptr_t Info = 0) override;
  void DoAfterOpen() override;
  void DoBeforePost() override;
  void DoOnCalcFields() override;

 private:
  TFilterRecordEvent Callback();

  TwwQueryFilterEvent FOnFilter;
};

class TwwStoredProc : public TStoredProc, public TwwDataSetConfig {
  FW_CLASS(TwwStoredProc, TStoredProc)
 public:
  explicit TwwStoredProc(TComponent* AOwner);
  ~TwwStoredProc() override;

  bool ValidateWithMask = true;
  const TwwStoredProcFilterEvent& OnFilter() const { return FOnFilter; }
  void SetOnFilter(const TwwStoredProcFilterEvent& Value);
  // Kept for the grid and the lookup controls; the procedure's filter runs on every record
  // whatever they say.
  TwwOnFilterOptions OnFilterOptions() const { return FFilter.Options(); }
  void SetOnFilterOptions(TwwOnFilterOptions Value);

  bool IsSequenced() const override;

 protected:
  void CloseCursor() override;
  void DataEvent(TDataEvent Event, intptr_t Info = 0) override;
  void DoAfterOpen() override;
  void DoBeforePost() override;
  void DoOnCalcFields() override;

 private:
  TFilterRecordEvent Callback();

  TwwStoredProcFilterEvent FOnFilter;
};
