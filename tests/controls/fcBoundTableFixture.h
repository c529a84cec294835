#pragma once
// A table in memory for the data-aware controls: a name (string), a colour (integer), notes
// (memo) and a birthday (date) in two records, shown through a data source; a form with an
// edit to move the focus to; and the errors that reach the application, written down.

#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/SysUtils.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "tests/controls/fcComboDriver.h"

class BoundTableFixture : protected FcComboDriver {
 protected:
  BoundTableFixture() {
    FillTable();
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 360);
    Other = new TCustomEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 300, 100, 20);
    Application->OnException = [this](TObject*, Exception* E) { Errors.push_back(E->Message); };
  }
  ~BoundTableFixture() {
    Application->OnException = nullptr;
    delete Form;
  }

  // Fills Table (a new one, after a test freed the old) and opens it behind Source.
  void FillTable() {
    TMemoryCursor& store = Table->Store();
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Colour", ftInteger);
    store.AddFieldDef("Notes", ftMemo);
    store.AddFieldDef("Born", ftDate);
    store.AppendRow({"Red", clRed, "First line\r\nSecond line", EncodeDate(2001, 2, 3)});
    store.AppendRow({"Blue", clBlue, "", EncodeDate(1999, 12, 31)});
    Source->SetDataSet(Table.get());
    Table->Open();
  }

  TField* FieldOf(const std::string& Name) { return Table->FieldByName(Name); }
  // Writes a value into the first record as a program would, and leaves it browsing.
  void Store(const std::string& Name, const Variant& Value) {
    Table->First();
    Table->Edit();
    FieldOf(Name)->SetValue(Value);
    Table->Post();
  }

  std::unique_ptr<TMemoryDataSet> Table = std::make_unique<TMemoryDataSet>(nullptr);
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TCustomEdit* Other = nullptr;
  std::vector<std::string> Errors;
};
