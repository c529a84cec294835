#pragma once
// The field link of the library's bound controls (the check box and the radio group): it
// tells its control of the field's changes and asks it for the value to write, lets the
// control hear when its data source is freed, and keeps the user in the control when writing
// the value fails. Also the data-binding properties those controls publish.

#include <functional>
#include <string>

#include "framework/Component.h"
#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"

class TwwBoundFieldLink : public TFieldDataLink {
  FW_CLASS(TwwBoundFieldLink, TFieldDataLink)
 public:
  // DataChange shows the field in AControl; UpdateData writes AControl's value into it.
  TwwBoundFieldLink(TComponent* AControl, std::function<void()> DataChange,
                    std::function<void()> UpdateData);
  // A control being freed is told nothing more.
  ~TwwBoundFieldLink() override;

  // Links Value, and the control hears when it is freed.
  void AttachDataSource(TDataSource* Value);
  // AComponent is the data source, being removed.
  bool IsDataSourceRemoved(TComponent* AComponent, TOperation Operation) const;
  // Writes the control's pending edit; when that fails, Refocus keeps the user in the control
  // and the error goes on.
  void UpdateRecordOrRefocus(const std::function<void()>& Refocus);
};

// DataField and DataSource of a bound control C, published in that order.
template <class C>
void PublishDataBinding() {
  PublishStrProp<C>(
      "DataField", [](C* c) { return c->DataField(); },
      [](C* c, const std::string& v) { c->SetDataField(v); });
  PublishReferenceProp<C>(
      "DataSource", [](C* c) { return c->DataSource(); },
      [](C* c, TObject* v) { c->SetDataSource(dynamic_cast<TDataSource*>(v)); });
}
