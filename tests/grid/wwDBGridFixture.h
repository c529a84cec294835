/*
 * Gives each grid test a fresh form that owns a dataset, a data source and a probe grid. SetUp
 * fills the dataset's store and gives the grid its window while it is still unbound. Open then
 * opens the table and binds the grid, so a test can change settings between the two steps. The
 * probe grid counts layout rebuilds, takes its selected rows from a set and can be made to throw
 * while applying columns.
 */
#pragma once
// A data grid on a form over a small in-memory table: ID, Name (20 characters), Price, Born
// (a date/time) and Notes (hidden once open), three records.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"

// A dataset that publishes ControlType, PictureMasks, LookupFields and LookupLinks lists, as
// the library's datasets do.
class TListedDataSet : public TMemoryDataSet {
  FW_CLASS(TListedDataSet, TMemoryDataSet)
 public:
  using TMemoryDataSet::TMemoryDataSet;
  TStringList ControlType;
  TStringList PictureMasks;
  TStringList LookupFields;
  TStringList LookupLinks;
};

// An inline variable, so the properties are registered once per program even when several test
// files include this header. Each getter hands out the address of the dataset's own list, so
// changes made through the property reach that list.
inline const bool ListedDataSetPublished = [] {
  PublishObjectProp<TListedDataSet>("ControlType",
                                    [](TListedDataSet* d) { return &d->ControlType; });
  PublishObjectProp<TListedDataSet>("PictureMasks",
                                    [](TListedDataSet* d) { return &d->PictureMasks; });
  PublishObjectProp<TListedDataSet>("LookupFields",
                                    [](TListedDataSet* d) { return &d->LookupFields; });
  PublishObjectProp<TListedDataSet>("LookupLinks",
                                    [](TListedDataSet* d) { return &d->LookupLinks; });
  return true;
}();

// The grid with its protected parts in reach of the tests.
class TProbeDBGrid : public TwwDBGrid {
 public:
  using TCustomGrid::TabStops;
  using TwwCustomDBGrid::ApplyColumnLayout;
  using TwwCustomDBGrid::DataLink;
  using TwwCustomDBGrid::FDateTimePickerCtl;
  using TwwCustomDBGrid::FSizingCol;
  using TwwCustomDBGrid::GetCellRect;
  using TwwCustomDBGrid::GetControlType;
  using TwwCustomDBGrid::GetGroupHeaderRect;
  using TwwCustomDBGrid::IsHighlightCell;
  using TwwCustomDBGrid::ResizeColumnsProportionally;
  using TwwDBGrid::TwwDBGrid;

  int Layouts = 0;
  // Data row numbers as IsRowSelected receives them; this set replaces the grid's own idea of what
  // is selected.
  std::set<int> SelectedRows;
  bool FailColumnLayout = false;
  int WidthUpdateDepth() const { return FColWidthUpdateDepth; }

 protected:
  bool IsRowSelected(int DataRow) override { return SelectedRows.count(DataRow) > 0; }
  void ApplyColumnLayout() override {
    // Throws before the base does any work, so a test can look at the state the callers leave
    // behind, such as WidthUpdateDepth.
    if (FailColumnLayout) throw Exception("column layout failed");
    TwwDBGrid::ApplyColumnLayout();
  }
  void RebuildLayout() override {
    // Counts a call only when the grid has a window, no layout lock is held and loading is over;
    // other calls still reach the base. The count rises first, so a rebuild that throws is counted
    // too.
    if (HandleAllocated() && FLayoutLock == 0 && !ComponentState().Contains(csLoading)) ++Layouts;
    TwwDBGrid::RebuildLayout();
  }
};

class wwDBGridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Price", ftFloat);
    store.AddFieldDef("Born", ftDateTime);
    store.AddFieldDef("Notes", ftString, 40);
    store.AppendRow({1, "Ann", 1.5, 40000.0, "a"});
    store.AppendRow({2, "Bob", 2.5, 41000.0, "b"});
    store.AppendRow({3, "Cid", 3.5, 42000.0, "c"});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 500, 300);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
    Grid->HandleNeeded();
  }
  // Form owns the dataset, the source and the grid, so they go with it. A test that deletes Form
  // itself must set it to null.
  void TearDown() override { delete Form; }

  // Opens the table with Notes hidden and binds the grid to it.
  void Open() {
    Data->Open();
    // Hidden before the grid is bound, so the first layout with data already leaves Notes out.
    Data->FieldByName("Notes")->SetVisible(false);
    Grid->SetDataSource(Source);
  }

  static void SetLines(TStrings* List, const std::vector<std::string>& Lines) {
    List->Clear();
    for (const std::string& line : Lines) List->Add(line);
  }

  // Text metrics in a font, as the grid measures them.
  static int WidthIn(TFont* Font, const std::string& Text) {
    TCanvas canvas;
    canvas.Font()->Assign(Font);
    return canvas.TextWidth(Text);
  }
  static int HeightIn(TFont* Font, const std::string& Text) {
    TCanvas canvas;
    canvas.Font()->Assign(Font);
    return canvas.TextHeight(Text);
  }
  int Zero() { return WidthIn(Grid->Font(), "0"); }

  // Must stay the first of these members: the initializers below pass it as owner, and members are
  // initialized in the order of declaration.
  TForm* Form = new TForm(nullptr);
  TListedDataSet* Data = new TListedDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TProbeDBGrid* Grid = new TProbeDBGrid(Form);
};
