#pragma once
// TwwQBE: a dataset on the answer of a query-by-example text run by the engine, optionally
// kept as an answer table, with the library's additions (configuration lists, lookup fields
// and the OnFilter callback). An action query runs and leaves the dataset closed.

#include <functional>
#include <memory>
#include <string>

#include "dataaccess/wwDataSetConfig.h"
#include "framework/db/DBTables.h"

class TwwQBE;
using TwwQBEFilterEvent = std::function<void(TwwQBE* Qbe, bool& Accept)>;
using TwwQBEErrorEvent = std::function<void(TwwQBE* Qbe, TEngineResult ErrorCode)>;

class TwwQBE : public TDBDataSet, public TwwDataSetConfig {
  FW_CLASS(TwwQBE, TDBDataSet)
 public:
  explicit TwwQBE(TComponent* AOwner);
  ~TwwQBE() override;

  // The query text; setting it on an open dataset runs it again.
  TStrings* QBE() const { return FQBE.get(); }
  void SetQBE(TStrings* Value);
  std::string AnswerTable;
  bool AuxiliaryTables = true;
  bool BlankAsZero = true;
  // The engine refused the text or failed to run it.
  TwwQBEErrorEvent OnError;
  const TwwQBEFilterEvent& OnFilter() const { return FOnFilter; }
  void SetOnFilter(const TwwQBEFilterEvent& Value);
  TwwOnFilterOptions OnFilterOptions() const { return FFilter.Options(); }
  void SetOnFilterOptions(TwwOnFilterOptions Value);

  bool IsSequenced() const override;

 protected:
  // Runs the text: its engine result, and its answer in Cursor (none for an action query).
  virtual TEngineResult ExecuteQBE(std::unique_ptr<TCursorProvider>& Cursor);
  std::unique_ptr<TCursorProvider> CreateHandle() override;
  void OpenCursor() override;
  void CloseCursor() override;
  void DataEvent(TDataEvent Event, intptr_t Info = 0) override;
  void DoAfterOpen() override;
  void DoOnCalcFields() override;

 private:
  TFilterRecordEvent Callback();
  std::unique_ptr<TCursorProvider> RunForAnswer();

  std::unique_ptr<TStringList> FQBE;
  TwwQBEFilterEvent FOnFilter;
};

// Each "~" of the line with the name that follows it (letters, digits, "_", "#") becomes one
// blank: tilde variables have no values here.
std::string BlankTildeVariables(const std::string& Line);
