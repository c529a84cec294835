#pragma once
// A lookup combo over a SQLite table of cities that follows a master table of countries
// (Italy: Rome, Milan; France: Lyon), on a form with a dataset of orders in memory for the
// test to lay its fields on and bind the combo to.

#include <string>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/Form.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "tests/dataaccess/wwTableFixture.h"

class wwCityLookupFixture : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec("CREATE TABLE country (ID INTEGER PRIMARY KEY, Name TEXT)");
    Exec("INSERT INTO country VALUES (1, 'Italy'), (2, 'France')");
    Exec("CREATE TABLE city (ID INTEGER PRIMARY KEY, CountryID INTEGER, Name TEXT)");
    Exec("INSERT INTO city VALUES (1, 1, 'Rome'), (2, 1, 'Milan'), (3, 2, 'Lyon')");
    Exec("CREATE INDEX ByCountry ON city (CountryID)");
    for (RovUrevu* table : {Countries, Cities}) table->SetDatabaseName("TESTDB");
    Countries->SetTableName("country");
    Cities->SetTableName("city");
    Cities->SetIndexName("ByCountry");
    CountrySource->SetDataSet(Countries);
    Cities->SetMasterSource(CountrySource);
    Cities->SetMasterFields("ID");
    Countries->Open();
    Cities->Open();
    Form->SetBounds(60, 40, 300, 200);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, Combo->Height());
    Combo->Selected()->Add("Name\t12\tName");
    Combo->SetLookupTable(Cities);
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }
  // Opens the orders, binds the combo to their DataField and shows the form.
  void BindAndShow(const std::string& DataField) {
    Orders->Open();
    OrderSource->SetDataSet(Orders);
    Combo->SetDataSource(OrderSource);
    Combo->SetDataField(DataField);
    Form->Show();
  }

  TForm* Form = new TForm(nullptr);
  RovUrevu* Countries = new RovUrevu(Form);
  RovUrevu* Cities = new RovUrevu(Form);
  TDataSource* CountrySource = new TDataSource(Form);
  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* OrderSource = new TDataSource(Form);
  TwwDBLookupCombo* Combo = new TwwDBLookupCombo(Form);
};
