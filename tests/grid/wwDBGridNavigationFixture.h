#pragma once
// A data grid on a shown, active form, over an in-memory table of Count records (ID, Name,
// Price, Born), with an edit beside it to take the focus. Each data cell paints a colour of
// its record's ID, so moved pixels can be told from repainted ones; the grid records the
// rectangles its paints cover.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Dialogs.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "grid/wwInplaceEdit.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwGridPaintOptions.h"

// A dataset that publishes PictureMasks and OnInvalidValue, as the library's datasets do.
class TMaskedDataSet : public TMemoryDataSet {
  FW_CLASS(TMaskedDataSet, TMemoryDataSet)
 public:
  using TMemoryDataSet::TMemoryDataSet;
  TStringList PictureMasks;
  TwwInvalidValueEvent OnInvalidValue;
};

inline const bool MaskedDataSetPublished = [] {
  PublishObjectProp<TMaskedDataSet>("PictureMasks",
                                    [](TMaskedDataSet* d) { return &d->PictureMasks; });
  PublishMethodProp<TMaskedDataSet>("OnInvalidValue",
                                    [](TMaskedDataSet* d) { return d->OnInvalidValue; });
  return true;
}();

class TNavigationGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TCustomGrid::ScrollBarOf;
  using TCustomGrid::TabStops;
  using TwwCustomDBGrid::CanEditModify;
  using TwwCustomDBGrid::DataLink;
  using TwwDBGrid::TwwDBGrid;

  bool AltRowParity() const { return FAltRowParity; }
  // The colour a data cell of the record with this ID paints.
  static TColor RecordColor(int Id) { return static_cast<TColor>(0x102030 + Id * 0x050301); }

  bool RecordPaints = false;
  std::vector<TRect> Painted;

 protected:
  void Paint() override {
    if (RecordPaints) Painted.push_back(Canvas()->ClipRect());
    TwwDBGrid::Paint();
  }
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    if (ARow < TitleRows() || ACol < IndicatorCols() || !DataLink()->Active()) return;
    const int data = ARow - TitleRows();
    if (data >= DataLink()->RecordCount()) return;
    const int saved = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(data);
    const int id = DataLink()->DataSet()->FieldByName("ID")->AsInteger();
    DataLink()->SetActiveRecord(saved);
    Canvas()->Brush()->SetColor(RecordColor(id));
    Canvas()->FillRect(ARect);
  }
};

class wwDBGridNavigationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Price", ftFloat);
    store.AddFieldDef("Born", ftDateTime);
    for (int i = 1; i <= Count(); ++i)
      store.AppendRow({i, "N" + std::to_string(i), i + 0.5, 40000.0 + i});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 520, 320);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
    Other->SetParent(Form);
    Other->SetBounds(410, 0, 100, 24);
    Grid->SetTabOrder(0);
    Grid->KeyOptions = {dgAllowDelete, dgAllowInsert};
    // Born is edited in the in-place editor here, not in the grid's date/time picker.
    Grid->EditControlOptions.Include(ecoDisableDateTimePicker);
    Answered = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Asked.push_back(Request.Text);
      return Answer;
    });
  }
  void TearDown() override {
    SetDialogAnswerer(Answered);
    delete Form;
  }
  virtual int Count() const { return 30; }

  // Opens the table, binds the grid, shows and activates the form and focuses the grid.
  void Show() {
    if (!Data->Active()) Data->Open();
    Grid->SetDataSource(Source);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  }

  // A key typed while the grid (or its editor) has the focus, as a person types it.
  void Key(uint16_t VirtualKey, TShiftState Shift = {}) {
    ASSERT_TRUE(Grid->Focused() || (Editor() && Editor()->Focused()))
        << "the grid must have the focus before the key";
    TestInput::KeyPress(Grid, VirtualKey, Shift);
    Application->ProcessMessages();
  }

  TwwInplaceEdit* Editor() const { return dynamic_cast<TwwInplaceEdit*>(Grid->InplaceEditor()); }
  int RecNo() const { return Data->RecNo(); }
  int FieldIndex() const { return Grid->GetCurrentFieldIndex(); }

  TForm* Form = new TForm(nullptr);
  TMaskedDataSet* Data = new TMaskedDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TNavigationGrid* Grid = new TNavigationGrid(Form);
  TCustomEdit* Other = new TCustomEdit(Form);
  std::vector<std::string> Asked;
  int Answer = IDOK;
  TDialogAnswerer Answered;
};
