// The filters of an engine cursor.

#include "framework/db/CursorFilters.h"

#include <algorithm>

#include "framework/SysUtils.h"
#include "framework/db/DBTypes.h"

TFilterHandle TCursorFilters::AddExpression(std::unique_ptr<TFilterNode> Expression,
                                            const std::vector<TFieldDef>& Columns) {
  CheckNotRunning();
  if (!Expression) DatabaseError("A filter needs an expression");
  // Binding comes before the handle is issued, so an expression that fails to bind leaves the
  // filters and the counter as they were.
  Expression->Bind(Columns);
  TFilter filter;
  // Handles start at 1 and are not reused after a drop, so an old handle cannot come to mean a
  // newer filter.
  filter.Handle = ++FLastHandle;
  filter.Expression = std::move(Expression);
  FFilters.push_back(std::move(filter));
  return FLastHandle;
}

TFilterHandle TCursorFilters::AddCallback(TFilterRecordCallback Callback) {
  CheckNotRunning();
  if (!Callback) DatabaseError("A filter needs a callback");
  TFilter filter;
  filter.Handle = ++FLastHandle;
  filter.Callback = std::move(Callback);
  FFilters.push_back(std::move(filter));
  return FLastHandle;
}

// Adding or dropping would move the elements Accepts is looping over. Activate and Deactivate only
// flip a flag and need no such check.
void TCursorFilters::CheckNotRunning() const {
  if (FRunning > 0) DatabaseError("Filters cannot be added or dropped while they run");
}

// The reference holds only until the next add or drop, which may move the filters.
TCursorFilters::TFilter& TCursorFilters::Find(TFilterHandle Handle) {
  auto found = std::find_if(FFilters.begin(), FFilters.end(),
                            [Handle](const TFilter& f) { return f.Handle == Handle; });
  if (found == FFilters.end()) DatabaseError("Filter " + IntToStr(int64_t{Handle}) + " not found");
  return *found;
}

bool TCursorFilters::Activate(TFilterHandle Handle) {
  TFilter& filter = Find(Handle);
  if (filter.Active) return false;
  filter.Active = true;
  return true;
}

bool TCursorFilters::Deactivate(TFilterHandle Handle) {
  TFilter& filter = Find(Handle);
  if (!filter.Active) return false;
  filter.Active = false;
  return true;
}

bool TCursorFilters::Drop(TFilterHandle Handle) {
  CheckNotRunning();
  // Find also raises for an unknown handle here, before anything is erased.
  bool wasActive = Find(Handle).Active;
  std::erase_if(FFilters, [Handle](const TFilter& f) { return f.Handle == Handle; });
  return wasActive;
}

bool TCursorFilters::AnyActive() const {
  return std::any_of(FFilters.begin(), FFilters.end(), [](const TFilter& f) { return f.Active; });
}

bool TCursorFilters::Accepts(const TRecordValues& Row) const {
  // A count rather than a flag, so a callback that calls Accepts again does not lift the guard on
  // return. The destructor lowers it even when a filter throws.
  ++FRunning;
  struct TDone {
    int& Running;
    ~TDone() { --Running; }
  } done{FRunning};
  for (const TFilter& filter : FFilters) {
    if (!filter.Active) continue;
    bool kept = filter.Expression ? filter.Expression->Accepts(Row) : filter.Callback(Row);
    // The first refusal decides, so later filters, callbacks included, do not run for this row.
    // With no active filter every row is kept.
    if (!kept) return false;
  }
  return true;
}

std::vector<bool> TCursorFilters::ColumnsRead(size_t Count) const {
  std::vector<bool> read(Count, false);
  for (const TFilter& filter : FFilters) {
    if (!filter.Active) continue;
    // A callback receives the whole row, so which columns it reads cannot be known.
    if (!filter.Expression) return std::vector<bool>(Count, true);
    filter.Expression->MarkColumnsRead(read);
  }
  return read;
}
