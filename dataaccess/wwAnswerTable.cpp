// Alias paths from the engine's configuration, and keeping a statement's answer set as a table.

#include "dataaccess/wwPropertyRoutines.h"
#include "framework/Dialogs.h"
#include "framework/SysUtils.h"
#include "framework/db/Database.h"

namespace {

// The answer set copied into a new table of the dataset's database, for a name on another
// drive than the session's private directory.
void CopyAnswerToTable(TDBDataSet* DataSet, TCursorProvider* Cursor, const std::string& Name) {
  TDBEngine& engine = Session().Engine();
  TEngineResult result = engine.SetToBegin(*Cursor);
  if (result != eeNone) EngineError(result, engine.ErrorDetail);
  // A table that is not there (or cannot be deleted) is no reason to stop: the copy decides.
  engine.DeleteTable(*DataSet->Database(), Name, "PARADOX");
  result = engine.BatchMove(*Cursor, *DataSet->Database(), Name, "PARADOX", batCopy);
  if (result != eeNone) EngineError(result, engine.ErrorDetail);
}

// ":ALIAS:table" as the table under the alias's path; empty when the alias gives no path.
std::string ResolveAliasName(const std::string& Name) {
  std::string rest = Name.substr(1);
  size_t colon = rest.find(':');
  std::string path;
  if (colon != std::string::npos && colon >= 1) GetAliasPath(rest.substr(0, colon), path);
  if (path.empty()) return {};
  std::string table = rest.substr(colon + 1);
  if (!table.empty() && path.back() != '/' && table.front() != '/') return path + "/" + table;
  return path + table;
}

void KeepAnswerTable(TDBDataSet* DataSet, TCursorProvider* Cursor, const std::string& Name) {
  std::string privateDir = AnsiLowerCase(Session().PrivateDir());
  if (Name.size() >= 2 && Name[1] == ':' &&
      (privateDir.empty() || privateDir[0] != AnsiLowerCase(Name.substr(0, 1))[0])) {
    CopyAnswerToTable(DataSet, Cursor, Name);
    return;
  }
  TDBEngine& engine = Session().Engine();
  TEngineResult result = engine.MakePermanent(*Cursor, Name, true);
  if (result != eeNone) {
    MessageBox(engine.ErrorText(result) + "(" + Name + ")", "");
    return;
  }
  engine.FinishAnswerTable(*Cursor);
}

}  // namespace

void GetAliasPath(const std::string& Alias, std::string& Path) {
  Path.clear();
  std::vector<TConfigRecord> records;
  if (Session().Engine().OpenConfigList("\\Databases\\" + Alias + "\\db info", records) != eeNone)
    return;
  for (const TConfigRecord& record : records)
    if (AnsiLowerCase(record.Name) == "path") {
      Path = record.Value;
      return;
    }
}

void SaveAnswerTable(TDBDataSet* DataSet, TCursorProvider* Cursor, const std::string& AnswerTable) {
  if (AnswerTable.empty()) return;
  std::string name = AnswerTable;
  if (name[0] == ':') {
    name = ResolveAliasName(AnswerTable);
    if (name.empty()) {
      MessageDlg("Invalid Alias in QBE", mtError, {mbOK});
      return;
    }
  }
  try {
    KeepAnswerTable(DataSet, Cursor, name);
  } catch (const std::exception&) {
    MessageDlg("Unable to create answer table " + name, mtWarning, {mbOK});
  }
}
