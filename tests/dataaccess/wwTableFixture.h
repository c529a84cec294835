/*
 * Runs each test with the application initialized and answers every dialog with IDOK, keeping the
 * texts in order so that a test can check what was said. SetUp installs the answerer last and
 * TearDown takes it out first, so only the test's own dialogs are recorded.
 */
#pragma once
// A SQLite file of the test's own with the dialogs answered and recorded, for the dataset
// wrappers' tests.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Strings.h"
#include "tests/db/SQLiteFixture.h"

class wwTableFixture : public SQLiteFixture {
 protected:
  void SetUp() override {
    Application->Initialize();
    SQLiteFixture::SetUp();
    FOldAnswerer = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Dialogs.push_back(Request.Text);
      return IDOK;
    });
  }
  void TearDown() override {
    // The answerer holds this fixture's address, so the earlier one must be back before the
    // fixture goes.
    SetDialogAnswerer(FOldAnswerer);
    SQLiteFixture::TearDown();
  }
  static std::vector<int64_t> Ids(TDataSet& DataSet) {
    std::vector<int64_t> ids;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
      ids.push_back(DataSet.FieldByName("ID")->AsInteger());
    return ids;
  }
  static std::unique_ptr<TStringList> Lines(std::initializer_list<const char*> Texts) {
    auto list = std::make_unique<TStringList>();
    for (const char* text : Texts) list->Add(text);
    return list;
  }

  std::vector<std::string> Dialogs;

 private:
  TDialogAnswerer FOldAnswerer;
};
