#pragma once
// A table of numbered names in memory and a data link that writes down what it hears, for
// the tests of the dataset layer.

#include <string>
#include <vector>

#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"

// Each notification as a line: "DataSetChanged", "DataSetScrolled(1)", "RecordChanged(Name)".
class TRecordingLink : public TDataLink {
 public:
  explicit TRecordingLink(TDataSource* Source, int Buffers = 1) {
    SetBufferCount(Buffers);
    SetDataSource(Source);
  }
  std::vector<std::string> Events;
  // Runs inside RecordChanged, with the field told.
  std::function<void(TField*)> OnRecordChanged;
  int Count(const std::string& Event) const {
    int n = 0;
    for (const std::string& e : Events) n += e == Event;
    return n;
  }
  // The ID of each record of the link's window, top first; the active record stays as it was.
  std::vector<int> WindowIds() {
    std::vector<int> ids;
    int active = ActiveRecord();
    for (int i = 0; i < RecordCount(); ++i) {
      SetActiveRecord(i);
      ids.push_back(static_cast<int>(DataSet()->FieldByName("ID")->AsInteger()));
    }
    SetActiveRecord(active);
    return ids;
  }

 protected:
  void ActiveChanged() override { Events.push_back("ActiveChanged"); }
  void DataSetChanged() override { Events.push_back("DataSetChanged"); }
  void DataSetScrolled(int Distance) override {
    Events.push_back("DataSetScrolled(" + std::to_string(Distance) + ")");
  }
  void EditingChanged() override { Events.push_back("EditingChanged"); }
  void LayoutChanged() override { Events.push_back("LayoutChanged"); }
  void RecordChanged(TField* Field) override {
    Events.push_back("RecordChanged(" + (Field ? Field->FieldName() : std::string("nil")) + ")");
    if (OnRecordChanged) OnRecordChanged(Field);
  }
};

// Columns ID (integer), Name (string of 20) and Price (float); row n (1 to Rows) holds n,
// "Name n" and n * 1.5.
inline void FillNames(TMemoryCursor& Store, int Rows) {
  Store.AddFieldDef("ID", ftInteger);
  Store.AddFieldDef("Name", ftString, 20);
  Store.AddFieldDef("Price", ftFloat);
  for (int n = 1; n <= Rows; ++n) Store.AppendRow({n, "Name " + std::to_string(n), n * 1.5});
}

class DataSetFixture {
 protected:
  explicit DataSetFixture(int Rows = 10) {
    FillNames(Table.Store(), Rows);
    Source.SetDataSet(&Table);
  }
  int CurrentId() { return static_cast<int>(Table.FieldByName("ID")->AsInteger()); }
  std::string CurrentName() { return Table.FieldByName("Name")->AsString(); }

  TMemoryDataSet Table{nullptr};
  TDataSource Source{nullptr};
};
