#pragma once
// The inspector's bindings to a dataset: the inspector's own link, which every item without a
// data source of its own follows, and the field link each item owns for a data source of its
// own. Both hand what the dataset tells them to the inspector, which keeps its rows, its
// record columns and its editors in step.

#include "framework/db/DataLink.h"

class TwwDataInspector;
class TwwInspectorItem;

class TwwDataInspectorDataLink : public TDataLink {
  FW_CLASS(TwwDataInspectorDataLink, TDataLink)
 public:
  explicit TwwDataInspectorDataLink(TwwDataInspector* Inspector) : FInspector(Inspector) {}

  // The user changed the current row's value: UpdateData writes it into the field.
  void Modified() { FModified = true; }
  bool IsModified() const { return FModified; }
  // Drops a pending change and shows the record's values again.
  void Reset();
  // An item's own link heard the dataset change while its item is the current row.
  void ItemDataSetChanged();

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void EditingChanged() override;
  void FocusControl(TField*& Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  TwwDataInspector* FInspector;
  bool FInUpdateData = false;
  bool FModified = false;
};

class TwwInspectorFieldDataLink : public TFieldDataLink {
  FW_CLASS(TwwInspectorFieldDataLink, TFieldDataLink)
 public:
  explicit TwwInspectorFieldDataLink(TwwInspectorItem* Item);

 protected:
  void DataSetChanged() override;

 private:
  TwwInspectorItem* FItem;
};
