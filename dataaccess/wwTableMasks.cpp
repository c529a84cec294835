// RovUrevu: the picture masks a Paradox table keeps for its fields, read once per table.

#include "dataaccess/wwTable.h"
#include "framework/SysUtils.h"
#include "inspector/wwDataRoutines.h"

// The columns the checks' field numbers count: the open cursor's, or those of a cursor
// opened for the purpose.
std::vector<TFieldDef> RovUrevu::ColumnsForMasks() {
  if (Handle()) return Handle()->FieldDefs();
  std::unique_ptr<TCursorProvider> cursor = CreateHandle();
  cursor->Open();
  std::vector<TFieldDef> columns = cursor->FieldDefs();
  cursor->Close();
  return columns;
}

void RovUrevu::LoadParadoxMasks() {
  if (!FPdxMasksPending || !IsParadoxTable()) return;
  if (!Active() && ComponentState().Contains(csDesigning)) return;
  FPdxMasksPending = false;
  FPdxMasks->Clear();
  std::vector<TFieldDef> columns;
  std::shared_ptr<TDatabase> database;
  try {
    columns = ColumnsForMasks();
    database = Database() ? Database()->shared_from_this() : Session().OpenDatabase(DatabaseName());
  } catch (const EDatabaseError&) {
    // A table that cannot be read has no masks to give.
    return;
  }
  std::vector<TValidityCheck> checks;
  if (Session().Engine().ValidityChecks(*database, TableName(), "PARADOX", checks) != eeNone)
    return;
  for (const TValidityCheck& check : checks)
    if (check.FieldNo >= 1 && check.FieldNo <= static_cast<int>(columns.size()))
      FPdxMasks->Add(columns[static_cast<size_t>(check.FieldNo - 1)].Name + "\t" + check.Picture);
}

std::string RovUrevu::GetParadoxPictureMask(const std::string& FieldName) {
  if (!IsParadoxTable()) return {};
  LoadParadoxMasks();
  for (int i = 0; i < FPdxMasks->Count(); ++i) {
    const std::string& entry = FPdxMasks->Strings(i);
    const size_t tab = entry.find('\t');
    if (entry.substr(0, tab) != FieldName) continue;
    const std::string picture = entry.substr(tab + 1);
    return picture.substr(0, picture.find('\t'));
  }
  return {};
}
