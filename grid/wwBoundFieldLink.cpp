// The bound controls' field link: its notifications, data source and record update.

#include "grid/wwBoundFieldLink.h"

#include <utility>

// Adapts the data link's sender-taking events to plain callbacks and binds the link to one
// control. That control is registered for the free notification of an attached source, and can
// take the focus back when writing the record throws.
TwwBoundFieldLink::TwwBoundFieldLink(TComponent* AControl, std::function<void()> DataChange,
                                     std::function<void()> UpdateData) {
  Control = AControl;
  OnDataChange = [DataChange = std::move(DataChange)](TObject*) { DataChange(); };
  OnUpdateData = [UpdateData = std::move(UpdateData)](TObject*) { UpdateData(); };
}

TwwBoundFieldLink::~TwwBoundFieldLink() {
  OnDataChange = nullptr;
  OnUpdateData = nullptr;
}

void TwwBoundFieldLink::AttachDataSource(TDataSource* Value) {
  SetDataSource(Value);
  if (Value) Value->FreeNotification(Control);
}

bool TwwBoundFieldLink::IsDataSourceRemoved(TComponent* AComponent, TOperation Operation) const {
  return Operation == opRemove && AComponent == DataSource();
}

void TwwBoundFieldLink::UpdateRecordOrRefocus(const std::function<void()>& Refocus) {
  // Refocus runs before the rethrow, so the control has had its chance to take the focus by the
  // time the caller sees the error.
  try {
    UpdateRecord();
  } catch (...) {
    Refocus();
    throw;
  }
}
