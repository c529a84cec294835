#pragma once
// A SQLite table of notes (ID, Title, Notes as a memo, Body as a BLOB) open in a table, and a
// shown form holding a data-aware rich edit over it, whose field reads can be counted or made
// to fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dataaccess/wwDBRichEdit.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Stream.h"
#include "framework/TestInput.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "tests/dataaccess/CountingStream.h"
#include "tests/db/SQLiteFixture.h"

class TProbeDBRichEdit : public TwwDBRichEdit {
 public:
  using TwwDBRichEdit::TwwDBRichEdit;
  int64_t BytesRead = 0;
  bool FailReads = false;
  int EditorOpened = 0;
  // Opens the real editor window instead of only counting.
  bool OpenEditor = false;

 protected:
  std::unique_ptr<TStream> OpenBlobStream(TField* Field) override {
    return std::make_unique<TCountingStream>(TwwDBRichEdit::OpenBlobStream(Field), &BytesRead,
                                             FailReads);
  }
  bool EditInEditorWindow() override {
    ++EditorOpened;
    if (OpenEditor) return TwwDBRichEdit::EditInEditorWindow();
    return false;
  }
};

// Rich text of Text in the colour (Red, Green, Blue).
inline std::string ColouredRtf(const std::string& Text, int Red, int Green, int Blue) {
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red" + std::to_string(Red) +
         "\\green" + std::to_string(Green) + "\\blue" + std::to_string(Blue) +
         ";}\\pard\\f0\\fs20\\cf1 " + Text + "\\par}";
}

class wwDBRichEditFixture : public SQLiteFixture {
 protected:
  void SetUp() override {
    Application->Initialize();
    SQLiteFixture::SetUp();
    Exec("CREATE TABLE notes (ID INTEGER PRIMARY KEY, Title VARCHAR(20), Notes MEMO, Body BLOB)");
  }
  void TearDown() override {
    Form.reset();
    SQLiteFixture::TearDown();
  }

  // A record whose Notes hold the bytes given (bound as a BLOB, so any bytes stay as they are).
  void AddNote(int Id, const std::string& Title, const std::string& Notes) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(Db, "INSERT INTO notes (ID, Title, Notes) VALUES (?, ?, ?)", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(statement, 1, Id);
    sqlite3_bind_text(statement, 2, Title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 3, Notes.data(), static_cast<int>(Notes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
  }
  // The stored bytes of a record's column, read on the test's own connection.
  std::string StoredBytes(int Id, const std::string& Column) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT " + Column + " FROM notes WHERE ID = " + std::to_string(Id);
    EXPECT_EQ(sqlite3_prepare_v2(Db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    std::string bytes;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_blob(statement, 0))
      bytes.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    sqlite3_finalize(statement);
    return bytes;
  }

  // Opens the table and shows a form with the rich edit bound to Field.
  void ShowEdit(const std::string& Field, bool AutoDisplay = true) {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(60, 40, 420, 260);
    Table = new TTable(Form.get());
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName("notes");
    Source = new TDataSource(Form.get());
    Source->SetDataSet(Table);
    Table->Open();
    Edit = new TProbeDBRichEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 380, 200);
    Edit->SetDataSource(Source);
    Edit->SetDataField(Field);
    if (!AutoDisplay) Edit->SetAutoDisplay(false);
    Form->Show();
    // Under a window manager the form is mapped a while after it is shown.
    TestInput::WaitUntil([this] { return Form->Active(); });
    Edit->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Focused(); }));
  }

  // A picture of the form for the user's eye, when VADOZE_SHOTS names a folder.
  void SaveShot(const std::string& Name) {
    if (const char* folder = std::getenv("VADOZE_SHOTS"))
      TestInput::Grab(Form.get())->SaveToFile(std::string(folder) + "/" + Name + ".bmp");
  }

  std::unique_ptr<TForm> Form;
  TTable* Table = nullptr;
  TDataSource* Source = nullptr;
  TProbeDBRichEdit* Edit = nullptr;
};
