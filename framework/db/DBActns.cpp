#include "framework/db/DBActns.h"

#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"

namespace {

bool Editing(const TDataSet* DataSet) {
  return DataSet->State() == dsEdit || DataSet->State() == dsInsert;
}

bool Modifiable(const TDataSet* DataSet) { return DataSet->Active() && DataSet->CanModify(); }

// A move toward the start (or the end) may still find a record.
bool CanMoveBack(const TDataSet* DataSet) { return DataSet->Active() && !DataSet->Bof(); }
bool CanMoveOn(const TDataSet* DataSet) { return DataSet->Active() && !DataSet->Eof(); }

}  // namespace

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
  SetEnabled(false);
  return false;
}

TDataSet* TDataSetAction::GetDataSet(TObject* Target) {
  return static_cast<TDataSource*>(Target)->DataSet();
}

void TDataSetAction::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSource) FDataSource = nullptr;
}

// ----- moving ------------------------------------------------------------------------------

TDataSetFirst::TDataSetFirst(TComponent* AOwner) : TDataSetAction(AOwner) { SetCaption("First"); }

void TDataSetFirst::ExecuteTarget(TObject* Target) { GetDataSet(Target)->First(); }

void TDataSetFirst::UpdateTarget(TObject* Target) { SetEnabled(CanMoveBack(GetDataSet(Target))); }

TDataSetPrior::TDataSetPrior(TComponent* AOwner) : TDataSetAction(AOwner) { SetCaption("Prior"); }

void TDataSetPrior::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Prior(); }

void TDataSetPrior::UpdateTarget(TObject* Target) { SetEnabled(CanMoveBack(GetDataSet(Target))); }

TDataSetNext::TDataSetNext(TComponent* AOwner) : TDataSetAction(AOwner) { SetCaption("Next"); }

void TDataSetNext::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Next(); }

void TDataSetNext::UpdateTarget(TObject* Target) { SetEnabled(CanMoveOn(GetDataSet(Target))); }

TDataSetLast::TDataSetLast(TComponent* AOwner) : TDataSetAction(AOwner) { SetCaption("Last"); }

void TDataSetLast::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Last(); }

void TDataSetLast::UpdateTarget(TObject* Target) { SetEnabled(CanMoveOn(GetDataSet(Target))); }

// ----- editing -----------------------------------------------------------------------------

TDataSetInsert::TDataSetInsert(TComponent* AOwner) : TDataSetAction(AOwner) {
  SetCaption("Insert");
}

void TDataSetInsert::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Insert(); }

// Inserting while editing posts the edit first; a record being inserted is inserted once.
void TDataSetInsert::UpdateTarget(TObject* Target) {
  TDataSet* dataSet = GetDataSet(Target);
  SetEnabled(Modifiable(dataSet) && dataSet->State() != dsInsert);
}

TDataSetDelete::TDataSetDelete(TComponent* AOwner) : TDataSetAction(AOwner) {
  SetCaption("Delete");
}

void TDataSetDelete::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Delete(); }

void TDataSetDelete::UpdateTarget(TObject* Target) {
  TDataSet* dataSet = GetDataSet(Target);
  SetEnabled(Modifiable(dataSet) && !dataSet->IsEmpty());
}

TDataSetEdit::TDataSetEdit(TComponent* AOwner) : TDataSetAction(AOwner) { SetCaption("Edit"); }

void TDataSetEdit::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Edit(); }

void TDataSetEdit::UpdateTarget(TObject* Target) {
  TDataSet* dataSet = GetDataSet(Target);
  SetEnabled(Modifiable(dataSet) && !Editing(dataSet));
}

TDataSetPost::TDataSetPost(TComponent* AOwner) : TDataSetAction(AOwner) { SetCaption("Post"); }

void TDataSetPost::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Post(); }

void TDataSetPost::UpdateTarget(TObject* Target) { SetEnabled(Editing(GetDataSet(Target))); }

TDataSetCancel::TDataSetCancel(TComponent* AOwner) : TDataSetAction(AOwner) {
  SetCaption("Cancel");
}

void TDataSetCancel::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Cancel(); }

void TDataSetCancel::UpdateTarget(TObject* Target) { SetEnabled(Editing(GetDataSet(Target))); }

TDataSetRefresh::TDataSetRefresh(TComponent* AOwner) : TDataSetAction(AOwner) {
  SetCaption("Refresh");
}

void TDataSetRefresh::ExecuteTarget(TObject* Target) { GetDataSet(Target)->Refresh(); }

// Refreshing posts a pending edit first, which the user did not ask for: only while browsing.
void TDataSetRefresh::UpdateTarget(TObject* Target) {
  SetEnabled(GetDataSet(Target)->State() == dsBrowse);
}
