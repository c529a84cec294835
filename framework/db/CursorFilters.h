#pragma once
// The filters an engine cursor runs on its rows: expressions and record callbacks, each added
// inactive under a handle of its own, then activated, deactivated and dropped by that handle.
// A row belongs to the cursor when every active filter keeps it. The filters cannot be added
// or dropped while they run (a callback doing so raises EDatabaseError).

#include <functional>
#include <memory>
#include <vector>

#include "framework/db/FilterExpression.h"

// Answers whether the row is kept.
using TFilterRecordCallback = std::function<bool(const TRecordValues& Row)>;
// 0 stands for no filter.
using TFilterHandle = int;

class TCursorFilters {
 public:
  // The expression's fields are bound to Columns; EDatabaseError for a field that is none.
  TFilterHandle AddExpression(std::unique_ptr<TFilterNode> Expression,
                              const std::vector<TFieldDef>& Columns);
  TFilterHandle AddCallback(TFilterRecordCallback Callback);
  // Each raises EDatabaseError for a handle that names no filter; each answers whether the
  // set of active filters changed.
  bool Activate(TFilterHandle Handle);
  bool Deactivate(TFilterHandle Handle);
  bool Drop(TFilterHandle Handle);
  bool AnyActive() const;
  bool Accepts(const TRecordValues& Row) const;
  // Which of Count columns the active filters read: all of them when a callback is active.
  std::vector<bool> ColumnsRead(size_t Count) const;

 private:
  struct TFilter {
    TFilterHandle Handle = 0;
    std::unique_ptr<TFilterNode> Expression;
    TFilterRecordCallback Callback;
    bool Active = false;
  };
  TFilter& Find(TFilterHandle Handle);
  void CheckNotRunning() const;

  std::vector<TFilter> FFilters;
  TFilterHandle FLastHandle = 0;
  mutable int FRunning = 0;
};
