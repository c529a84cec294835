/*
 * Turns dataset commands into actions: each pairs a TDataSet member function with a rule that
 * reads the dataset's state, and the subclasses at the end supply only a caption and that pair. A
 * target has to pass HandlesTarget first, since UpdateTarget, which applies the rule, and
 * ExecuteTarget, which calls the command, cast and dereference it unchecked. A named data source
 * narrows the accepted targets to itself and is tracked through free notifications.
 */
#include "framework/db/DBActns.h"

#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"

namespace {

bool EditingRecord(const TDataSet& DataSet) {
  return DataSet.State() == dsEdit || DataSet.State() == dsInsert;
}

// Active is tested first, so CanModify is asked only of an open dataset.
bool ModifiableDataSet(const TDataSet& DataSet) { return DataSet.Active() && DataSet.CanModify(); }

// A move toward the start (or the end) may still find a record.
bool CanMoveBack(const TDataSet& DataSet) { return DataSet.Active() && !DataSet.Bof(); }
bool CanMoveOn(const TDataSet& DataSet) { return DataSet.Active() && !DataSet.Eof(); }

// Inserting while editing posts the edit first; a record being inserted is inserted once.
bool CanInsertRecord(const TDataSet& DataSet) {
  return ModifiableDataSet(DataSet) && DataSet.State() != dsInsert;
}

// The state is not tested: Delete stays enabled during an edit or insert while the dataset is not
// empty.
bool CanDeleteRecord(const TDataSet& DataSet) {
  return ModifiableDataSet(DataSet) && !DataSet.IsEmpty();
}

// In dsEdit this is false while CanInsertRecord can still be true; in dsInsert both are false.
bool CanEditRecord(const TDataSet& DataSet) {
  return ModifiableDataSet(DataSet) && !EditingRecord(DataSet);
}

// Refreshing posts a pending edit first, which the user did not ask for: only while browsing.
bool CanRefreshDataSet(const TDataSet& DataSet) { return DataSet.State() == dsBrowse; }

// Needs a target HandlesTarget accepted: the cast is unchecked, and callers dereference the
// result.
TDataSet* TargetDataSet(TObject* Target) { return static_cast<TDataSource*>(Target)->DataSet(); }

}  // namespace

TDataSetAction::TDataSetAction(TComponent* AOwner, const std::string& Caption, TCommand Command,
                               TEnabledRule EnabledRule)
    : TAction(AOwner), FCommand(Command), FEnabledRule(EnabledRule) {
  SetCaption(Caption);
}

// Going through the setter withdraws the free notification, so the source keeps no pointer to a
// destroyed action.
TDataSetAction::~TDataSetAction() { SetDataSource(nullptr); }

void TDataSetAction::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
  FDataSource = Value;
  if (FDataSource) FDataSource->FreeNotification(this);
}

bool TDataSetAction::HandlesTarget(TObject* Target) {
  auto* source = dynamic_cast<TDataSource*>(Target);
  return source && source->DataSet() && (!FDataSource || source == FDataSource);
}

TObject* TDataSetAction::FixedTarget() const { return FDataSource; }

bool TDataSetAction::Update() {
  if (TAction::Update()) return true;
  // Nothing took the update, so the enabled state left by an earlier target would otherwise
  // linger.
  SetEnabled(false);
  return false;
}

void TDataSetAction::ExecuteTarget(TObject* Target) { (TargetDataSet(Target)->*FCommand)(); }

void TDataSetAction::UpdateTarget(TObject* Target) {
  SetEnabled(FEnabledRule(*TargetDataSet(Target)));
}

void TDataSetAction::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  // Without this, FixedTarget would hand out a destroyed source and the destructor would call into
  // it.
  if (Operation == opRemove && AComponent == FDataSource) FDataSource = nullptr;
}

TDataSetFirst::TDataSetFirst(TComponent* AOwner)
    : TDataSetAction(AOwner, "First", &TDataSet::First, CanMoveBack) {}

TDataSetPrior::TDataSetPrior(TComponent* AOwner)
    : TDataSetAction(AOwner, "Prior", &TDataSet::Prior, CanMoveBack) {}

TDataSetNext::TDataSetNext(TComponent* AOwner)
    : TDataSetAction(AOwner, "Next", &TDataSet::Next, CanMoveOn) {}

TDataSetLast::TDataSetLast(TComponent* AOwner)
    : TDataSetAction(AOwner, "Last", &TDataSet::Last, CanMoveOn) {}

TDataSetInsert::TDataSetInsert(TComponent* AOwner)
    : TDataSetAction(AOwner, "Insert", &TDataSet::Insert, CanInsertRecord) {}

TDataSetDelete::TDataSetDelete(TComponent* AOwner)
    : TDataSetAction(AOwner, "Delete", &TDataSet::Delete, CanDeleteRecord) {}

TDataSetEdit::TDataSetEdit(TComponent* AOwner)
    : TDataSetAction(AOwner, "Edit", &TDataSet::Edit, CanEditRecord) {}

// Post and Cancel share one rule, so they are enabled and disabled together.
TDataSetPost::TDataSetPost(TComponent* AOwner)
    : TDataSetAction(AOwner, "Post", &TDataSet::Post, EditingRecord) {}

TDataSetCancel::TDataSetCancel(TComponent* AOwner)
    : TDataSetAction(AOwner, "Cancel", &TDataSet::Cancel, EditingRecord) {}

TDataSetRefresh::TDataSetRefresh(TComponent* AOwner)
    : TDataSetAction(AOwner, "Refresh", &TDataSet::Refresh, CanRefreshDataSet) {}
