// The grid, the check box and the radio group hand the dataset actions they do not take
// themselves to their data links, so that a tool bar's actions work on the record they show.

#include <gtest/gtest.h>

#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"
#include "grid/wwRadioGroup.h"
#include "tests/db/DataSetActionsProbe.h"

namespace {

// Three records of ID, Done (a boolean) and Size ("S", "M" or "L"), shown by a grid, a check
// box and a radio group on an active form.
class wwDataSetActionsTest : public ::testing::Test, protected DataSetActionsProbe {
 protected:
  void SetUp() override {
    TMemoryCursor& store = Table->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Done", ftBoolean);
    store.AddFieldDef("Size", ftString, 1);
    store.AppendRow({1, true, "S"});
    store.AppendRow({2, false, "M"});
    store.AppendRow({3, true, "L"});
    Source->SetDataSet(Table);
    Table->Open();
    Form->SetBounds(40, 30, 520, 320);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 150);
    Grid->SetDataSource(Source);
    Box->SetParent(Form);
    Box->SetBounds(10, 160, 100, 20);
    Box->SetDataSource(Source);
    Box->SetDataField("Done");
    Group->SetParent(Form);
    Group->SetBounds(10, 190, 200, 100);
    for (const char* size : {"S", "M", "L"}) Group->Items()->Add(size);
    Group->SetDataSource(Source);
    Group->SetDataField("Size");
    Form->Show();
    TestInput::WaitUntilShown(Form);
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
  }
  void TearDown() override { delete Form; }

  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Table = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
  TwwCheckBox* Box = new TwwCheckBox(Form);
  TwwRadioGroup* Group = new TwwRadioGroup(Form);
};

TEST_F(wwDataSetActionsTest, TheGridTheCheckBoxAndTheRadioGroupHandDataSetActionsToTheirLinks) {
  for (TControl* control :
       {static_cast<TControl*>(Grid), static_cast<TControl*>(Box), static_cast<TControl*>(Group)}) {
    SCOPED_TRACE(control->ClassName());
    ExpectActionsFollow(control, Table);
  }
}

}  // namespace
