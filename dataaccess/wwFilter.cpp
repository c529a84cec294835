// Installing and removing the engine filters of the dataset wrappers.

#include "dataaccess/wwFilter.h"

#include "dataaccess/wwFilterCodec.h"
#include "framework/Dialogs.h"
#include "framework/db/Field.h"

namespace {

// The cursor's columns: the fields the engine binds the filter to, with a BCD column's scale.
std::vector<TFieldDef> FieldDefsOf(const TBDEDataSet* Table) {
  if (Table->Handle()) return Table->Handle()->FieldDefs();
  std::vector<TFieldDef> defs;
  for (const TField* field : Table->Fields())
    if (field->FieldKind() == fkData)
      defs.push_back({field->FieldName(), field->DataType(), field->Size()});
  return defs;
}

// The engine refusing a filter (a name it cannot bind, no cursor yet) is an answer, not a fault.
// Activating lists the records through the filter: what fails then (a record handler, a post
// of the edit under way) is reported to the caller, without the filter.
bool AddActiveFilter(TBDEDataSet* DataSet, TFilterHandle& Slot, auto&& Filter) {
  try {
    Slot = DataSet->AddFilter(std::move(Filter));
  } catch (const EDatabaseError&) {
    Slot = 0;
    return false;
  }
  try {
    DataSet->ActivateFilter(Slot);
  } catch (...) {
    try {
      RemoveFilter(DataSet, Slot);
    } catch (...) {
      // The first failure is the one reported; the filter stays behind, inactive.
    }
    throw;
  }
  return true;
}

// The old filter goes in every case: a failed compilation must not leave it behind, as if it
// were the new one. Answers the new expression; none when the text does not compile.
std::unique_ptr<TFilterNode> CompileExpression(const std::string& Text, TBDEDataSet* Table,
                                               TFilterHandle& Slot) {
  std::string warning;
  std::optional<TwwFilterBuffer> buffer;
  try {
    buffer = CompileFilter(Text, FieldDefsOf(Table), warning);
  } catch (...) {
    RemoveFilter(Table, Slot);
    throw;
  }
  RemoveFilter(Table, Slot);
  if (!buffer) {
    if (!warning.empty()) MessageDlg(warning, mtWarning, {mbOK});
    return nullptr;
  }
  return DecodeFilterExpression(*buffer);
}

// The engine refusing the filter leaves the records read again without it.
bool RefreshThroughFilter(TBDEDataSet* Table, TFilterHandle& Slot,
                          std::unique_ptr<TFilterNode> Expression) {
  try {
    Slot = Table->AddFilter(std::move(Expression));
  } catch (const EDatabaseError&) {
    Slot = 0;
    Table->Refresh();
    return false;
  }
  try {
    Table->RefreshWithFilter(Slot);
  } catch (...) {
    Slot = 0;
    throw;
  }
  return true;
}

}  // namespace

// An open table reads its records again through the new filter at once, which reads a table
// in its own order once.
bool ApplyFilterExpression(const std::string& Text, TBDEDataSet* Table, TFilterHandle& Slot,
                           bool Opening) {
  if (!Table->Active() && !Opening) {
    Slot = 0;
    return true;
  }
  std::unique_ptr<TFilterNode> expression;
  if (!Text.empty())
    expression = CompileExpression(Text, Table, Slot);
  else
    RemoveFilter(Table, Slot);
  if (!Table->Active())
    return Text.empty() || (expression && AddActiveFilter(Table, Slot, std::move(expression)));
  if (expression) return RefreshThroughFilter(Table, Slot, std::move(expression));
  Table->Refresh();
  return Text.empty();
}

bool ChangeFilterExpression(const std::string& Text, TBDEDataSet* Table, TFilterHandle& Slot) {
  if (!Table->Active()) return ApplyFilterExpression(Text, Table, Slot, false);
  if (ApplyFilterExpression(Text, Table, Slot, false)) return true;
  MessageDlg("Fail to set filter", mtWarning, {mbOK});
  return false;
}

void RemoveFilter(TBDEDataSet* DataSet, TFilterHandle& Slot) {
  if (!Slot) return;
  const TFilterHandle handle = Slot;
  Slot = 0;
  // A closed cursor took its filters with it.
  if (!DataSet->Handle()) return;
  DataSet->DeactivateFilter(handle);
  DataSet->DropFilter(handle);
}

bool InstallCallbackFilter(const TFilterRecordEvent& Callback, TBDEDataSet* DataSet,
                           TFilterHandle& Slot) {
  RemoveFilter(DataSet, Slot);
  if (Callback && (!DataSet->Handle() || !AddActiveFilter(DataSet, Slot, Callback))) return false;
  if (!DataSet->Active()) return true;
  auto* table = dynamic_cast<TTable*>(DataSet);
  if (table && table->IndexFieldCount() > 0) {
    table->Refresh();
  } else {
    DataSet->UpdateCursorPos();
    DataSet->Resync();
  }
  return true;
}
