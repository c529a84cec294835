/*
 * Keeps the ownership tree of components and tells them when others come or go. An owner holds its
 * components in a list and each points back to it; Insert and Remove alone change both ends, while
 * InsertComponent and RemoveComponent wrap them with notifications. Components with different
 * owners can link through FFreeNotifies, which is kept on both sides so that either one's end is
 * reported to the other. Destruction runs in a fixed order: linked components hear of it, owned
 * ones are freed, then the owner lets go.
 */
#include "framework/Component.h"

#include <algorithm>

#include "framework/ActnList.h"
#include "framework/Exceptions.h"

namespace {

void EraseOne(std::vector<TComponent*>& list, TComponent* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

bool ContainsItem(const std::vector<TComponent*>& list, const TComponent* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  // The owner's opInsert goes out from here, while the new object is still a plain TComponent:
  // overrides and fields of a derived class do not exist yet.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  // Those who asked hear of the end first; each then forgets this component.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    // Both halves of the link are gone before the other component is called, so its handler may
    // change either list, and the loop reads the list afresh each time.
    EraseOne(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Frees the newest component first. Remove clears the child's FOwner before the delete, so its
    // destructor does not call back into RemoveComponent and the owner sends no opRemove for it.
    TComponent* child = FComponents.back();
    child->Destroying();
    Remove(child);
    delete child;
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FComponents[Index];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  // The search must succeed, because FOwner is set only together with an entry in the owner's
  // list.
  auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  // The name is checked before the old owner is asked to let go, so an exception leaves the
  // ownership as it was.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError("A component named " + AComponent->FName + " already exists");
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // Sent while AComponent is still in the list, so it hears of its own removal as well.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  EraseOne(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameTextAscii(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == FName) return;
  if (FOwner && !NewName.empty()) {
    TComponent* other = FOwner->FindComponent(NewName);
    // The search ignores case, so changing "save" to "Save" finds this component itself, which is
    // allowed.
    if (other && other != this)
      throw EComponentError("A component named " + NewName + " already exists");
  }
  FName = NewName;
}

void TComponent::BeginLoading() { FComponentState.Include(csLoading); }

void TComponent::EndLoading() {
  // Loaded is what clears csLoading, so an override must call the base; a second EndLoading then
  // does nothing.
  if (FComponentState.Contains(csLoading)) Loaded();
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent* c : FComponents) c->SetDesigning(Value);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// The list is copied because a handler may free or release components.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Drops the link to a component that is going away, so that this destructor does not later call
  // it.
  if (Operation == opRemove && AComponent) EraseOne(FFreeNotifies, AComponent);
  const std::vector<TComponent*> owned = FComponents;
  // Each copied entry is looked up in the live list before it is called, so one that an earlier
  // handler freed is skipped.
  for (TComponent* c : owned)
    if (ContainsItem(FComponents, c)) c->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Repeated requests add nothing, so one RemoveFreeNotification undoes any number of them.
  if (!ContainsItem(FFreeNotifies, AComponent)) FFreeNotifies.push_back(AComponent);
  if (!ContainsItem(AComponent->FFreeNotifies, this)) AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  EraseOne(FFreeNotifies, AComponent);
  EraseOne(AComponent->FFreeNotifies, this);
}

bool TComponent::ExecuteAction(TContainedAction* Action) { return Action->OfferTarget(this, true); }

bool TComponent::UpdateAction(TContainedAction* Action) { return Action->OfferTarget(this, false); }
