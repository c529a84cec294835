/*
 * Keeps one record per action bar, each holding the root of a tree of entries. An entry owns its
 * children through unique_ptr, so dropping a record frees the whole tree, while actions and
 * controls are plain pointers it never frees. Records are found by the bar's address.
 */
#include "framework/ActnMan.h"

#include <algorithm>

#include "framework/ActionToolBar.h"
#include "framework/Exceptions.h"

TActionClientItem::TActionClientItem(TActionClientItem* ParentItem) : FParentItem(ParentItem) {}

TActionClientItem::~TActionClientItem() = default;

TActionClientItem* TActionClientItem::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)].get();
}

TActionClientItem* TActionClientItem::Add(TContainedAction* Action) {
  // Entries live on the heap, so the returned pointer stays valid when FItems grows.
  FItems.push_back(std::make_unique<TActionClientItem>(this));
  FItems.back()->SetAction(Action);
  return FItems.back().get();
}

void TActionClientItem::Delete(int Index) {
  // Called for its range check alone: a bad index raises before erase gets an invalid iterator.
  Items(Index);
  FItems.erase(FItems.begin() + Index);
}

void TActionClientItem::Walk(const std::function<void(TActionClientItem*)>& Proc) {
  Proc(this);
  for (auto& item : FItems) item->Walk(Proc);
}

TActionManager::TActionManager(TComponent* AOwner) : TCustomActionList(AOwner) {}

// The loop relies on each SetActionManager(nullptr) taking that bar's record out of FActionBars;
// otherwise it would not end.
TActionManager::~TActionManager() {
  while (!FActionBars.empty()) FActionBars.back()->ActionBar()->SetActionManager(nullptr);
}

TActionBarItem* TActionManager::ActionBars(int Index) const {
  if (Index < 0 || Index >= ActionBarCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FActionBars[static_cast<size_t>(Index)].get();
}

TActionBarItem* TActionManager::FindActionBar(const TCustomActionBar* Bar) const {
  for (const auto& item : FActionBars)
    if (item->ActionBar() == Bar) return item.get();
  return nullptr;
}

TActionBarItem* TActionManager::AddActionBar(TCustomActionBar* Bar) {
  FActionBars.push_back(std::make_unique<TActionBarItem>(Bar));
  return FActionBars.back().get();
}

void TActionManager::RemoveActionBar(TCustomActionBar* Bar) {
  std::erase_if(FActionBars, [Bar](const auto& item) { return item->ActionBar() == Bar; });
}
