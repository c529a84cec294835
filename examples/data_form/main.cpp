// A form with a data grid over the SQLite table "notes" of notes.sqlite in the current folder
// (made on the first run): a program of another project using the data library (README.md).
#include "dataaccess/RegisterDataAccess.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Database.h"
#include "grid/wwDBGrid.h"

int main() {
  Application->Initialize();
  RegisterDataAccess();
  Session().AddAlias("NOTES", "notes.sqlite");
  Session().OpenDatabase("NOTES")->OpenOrCreate();
  TQuery make(nullptr);
  make.SetDatabaseName("NOTES");
  make.SQL()->Add("CREATE TABLE IF NOT EXISTS notes (ID INTEGER PRIMARY KEY, Title VARCHAR(40))");
  make.ExecSQL();

  TForm* form = nullptr;
  Application->CreateForm(form);
  auto* table = new RovUrevu(form);
  table->SetDatabaseName("NOTES");
  table->SetTableName("notes");
  auto* source = new TDataSource(form);
  source->SetDataSet(table);
  auto* grid = new TwwDBGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->SetDataSource(source);
  // A row still being typed is kept when the window closes, as moving off it keeps it; one
  // that cannot be written leaves the window open with the error shown.
  form->OnCloseQuery = [table](TObject*, bool&) { table->CheckBrowseMode(); };
  table->Open();
  Application->Run();
}
