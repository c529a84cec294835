/*
 * Keeps each item's FCollection pointer and its collection's FItems list in step: constructing an
 * item, moving it between collections and destroying it go through SetCollection, which calls
 * RemoveItem and InsertItem. Deleting an item therefore takes it off the list by itself. Changes
 * arrive at the virtual Update through the Changed methods, which stay silent while FUpdateCount
 * is above 0.
 */
#include "framework/Collection.h"

#include <algorithm>

#include "framework/Exceptions.h"

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  if (current < 0 || current == Value) return;
  FCollection->MoveItem(current, Value);
  Changed(true);
}

void TCollectionItem::SetDisplayName(const std::string&) { Changed(false); }

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TPersistent* AOwner, TItemFactory ItemFactory)
    : FOwner(AOwner), FItemFactory(std::move(ItemFactory)) {}

TCollection::~TCollection() {
  FUpdateCount = 1;  // a dying collection tells nobody about its items
  // Clear raises the count to 2 and returns it to 1, so it never reaches 0.
  Clear();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[Index];
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

// The constructor run by the factory already appends the item through InsertItem, so nothing is
// added here.
TCollectionItem* TCollection::Add() { return FItemFactory(this); }

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* item = Add();
  // The item already sits at the end: with 3 items before the call, Insert(3) leaves it at index
  // 3.
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) { delete Items(Index); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  try {
    while (!FItems.empty()) delete FItems.back();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Clearing first would delete the very items to be copied.
  if (source == this) return;
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : source->FItems) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  // Last, so that Update finds the item listed, linked and numbered.
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::MoveItem(int CurIndex, int NewIndex) {
  Items(NewIndex);  // an index outside the collection raises
  TCollectionItem* item = FItems[CurIndex];
  FItems.erase(FItems.begin() + CurIndex);
  // NewIndex is the final position, counted after the removal: moving A from 0 to 2 in A B C D
  // gives B C A D.
  FItems.insert(FItems.begin() + NewIndex, item);
}
