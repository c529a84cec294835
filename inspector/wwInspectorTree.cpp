/*
 * Finds, reads and walks the option items of one inspector. Lookups by key share a hash index that
 * changes only mark as stale; the next lookup rebuilds it under the write lock and then reads
 * under the shared one. The walks keep no state and take no lock: they step from an item through
 * its collection and parent, and the index rebuild uses them too. A counted update bracket holds
 * back redrawing until its outermost end.
 */
#include "inspector/wwInspectorTree.h"

#include "framework/SysUtils.h"

namespace {

TwwInspectorItem* FirstChild(const TwwInspectorCollection* Items, bool VisibleOnly) {
  for (int i = 0; i < Items->Count(); ++i)
    if (!VisibleOnly || Items->Items(i)->Visible()) return Items->Items(i);
  return nullptr;
}

TwwInspectorItem* LastChild(const TwwInspectorCollection* Items, bool VisibleOnly) {
  for (int i = Items->Count() - 1; i >= 0; --i)
    if (!VisibleOnly || Items->Items(i)->Visible()) return Items->Items(i);
  return nullptr;
}

// The cast is unchecked: Item must sit in an inspector collection.
const TwwInspectorCollection* SiblingsOf(const TwwInspectorItem* Item) {
  return static_cast<const TwwInspectorCollection*>(Item->Collection());
}

TwwInspectorItem* NextSibling(const TwwInspectorItem* Item, bool VisibleOnly) {
  const TwwInspectorCollection* siblings = SiblingsOf(Item);
  for (int i = Item->Index() + 1; i < siblings->Count(); ++i)
    if (!VisibleOnly || siblings->Items(i)->Visible()) return siblings->Items(i);
  return nullptr;
}

TwwInspectorItem* PriorSibling(const TwwInspectorItem* Item, bool VisibleOnly) {
  const TwwInspectorCollection* siblings = SiblingsOf(Item);
  for (int i = Item->Index() - 1; i >= 0; --i)
    if (!VisibleOnly || siblings->Items(i)->Visible()) return siblings->Items(i);
  return nullptr;
}

bool EntersChildren(const TwwInspectorItem* Item, bool ExpandedOnly) {
  return !ExpandedOnly || Item->Expanded();
}

// Visits Item and its subtree; false once the callback cleared Continue.
bool Visit(TwwInspectorItem* Item, bool ShownOnly, void* Data,
           const TwwInspectorTree::TwwForEachItemProc& Callback) {
  bool proceed = true;
  Callback(Item, Data, proceed);
  if (!proceed) return false;
  // Tested after the callback, so a hidden or collapsed item is itself reported and only its
  // children are left out.
  if (ShownOnly && (!Item->Expanded() || !Item->Visible())) return true;
  const TwwInspectorCollection* children = Item->Items();
  for (int i = 0; i < children->Count(); ++i)
    if (!Visit(children->Items(i), ShownOnly, Data, Callback)) return false;
  return true;
}

}  // namespace

TwwInspectorTree::TwwInspectorTree(IwwInspectorOwner* Owner)
    : FOwner(Owner), FItems(std::make_unique<TwwInspectorCollection>(this)) {}

// The owner may already be half destroyed: its items leave without telling it.
TwwInspectorTree::~TwwInspectorTree() {
  FOwner = nullptr;
  // Released here and not with the other members: FLock is declared after FItems and would be
  // destroyed first, while the leaving items still lock it.
  FItems.reset();
}

// ----- lookups -----

// The tree may change between releasing the lock for writing and taking it for
// reading; the index is then rebuilt again.
template <typename F>
auto TwwInspectorTree::WithIndex(F Use) {
  for (;;) {
    {
      std::shared_lock lock(FLock);
      if (!FIndexDirty) return Use(FIndex);
    }
    // The shared lock is gone by now, as it cannot be turned into an exclusive one. Several
    // threads may have seen the stale mark, so it is tested again and only the first rebuilds; the
    // loop then goes back to reading.
    std::unique_lock lock(FLock);
    if (FIndexDirty) RebuildIndex();
  }
}

// The first item of each key wins, so a lookup finds the first in tree order.
void TwwInspectorTree::RebuildIndex() {
  FIndex.clear();
  // Both flags are off, so hidden and collapsed items get into the index as well. The caller holds
  // the write lock.
  for (TwwInspectorItem* item = GetFirstItem(false); item; item = GetNextItem(item, false, false))
    FIndex.emplace(AnsiUpperCase(item->FTagString), item);
  FIndexDirty = false;
}

// The pointer is used after the lock is released, so this lookup suits the GUI thread, which alone
// changes the tree.
TwwInspectorItem* TwwInspectorTree::FindItemByTagString(const std::string& Tag) {
  const std::string key = AnsiUpperCase(Tag);
  return WithIndex([&](const TItemIndex& index) -> TwwInspectorItem* {
    auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
  });
}

std::string TwwInspectorTree::ReadOption(const std::string& Tag, const std::string& Default) {
  const std::string key = AnsiUpperCase(Tag);
  // The result type is a string by value, so the text is copied while the lock is still held.
  return WithIndex([&](const TItemIndex& index) -> std::string {
    auto found = index.find(key);
    return found == index.end() ? Default : found->second->FEditText;
  });
}

bool TwwInspectorTree::ReadChecked(const std::string& Tag) {
  const std::string key = AnsiUpperCase(Tag);
  return WithIndex([&](const TItemIndex& index) {
    auto found = index.find(key);
    return found != index.end() && found->second->IsChecked();
  });
}

TwwInspectorItem* TwwInspectorTree::FindItemByDataField(const std::string& FieldName) {
  const std::string key = AnsiUpperCase(FieldName);
  // The index knows only TagString, so this search walks the tree, without the lock, and its cost
  // grows with the number of items.
  for (TwwInspectorItem* item = GetFirstItem(false); item; item = GetNextItem(item, false, false))
    if (AnsiUpperCase(item->DataField()) == key) return item;
  return nullptr;
}

// ----- walks -----

TwwInspectorItem* TwwInspectorTree::GetFirstItem(bool VisibleOnly) const {
  return FirstChild(FItems.get(), VisibleOnly);
}

TwwInspectorItem* TwwInspectorTree::GetNextItem(TwwInspectorItem* Item, bool VisibleOnly,
                                                bool ExpandedOnly) const {
  // With A holding A1 and A2, followed by B, the walk goes A, A1, A2, B, nil. If A is collapsed
  // and ExpandedOnly is set, it goes from A to B.
  if (!Item) return nullptr;
  if (EntersChildren(Item, ExpandedOnly))
    if (TwwInspectorItem* child = FirstChild(Item->Items(), VisibleOnly)) return child;
  // The climb starts at Item itself: A2 has no next sibling, so its parent A is tried and gives B.
  for (TwwInspectorItem* item = Item; item; item = item->ParentItem())
    if (TwwInspectorItem* sibling = NextSibling(item, VisibleOnly)) return sibling;
  return nullptr;
}

TwwInspectorItem* TwwInspectorTree::GetPriorItem(TwwInspectorItem* Item, bool VisibleOnly,
                                                 bool ExpandedOnly) const {
  if (!Item) return nullptr;
  TwwInspectorItem* prior = PriorSibling(Item, VisibleOnly);
  if (!prior) return Item->ParentItem();
  // From B the prior sibling is A, and going down through last children ends at A2. A1 has no
  // prior sibling and gave its parent A above.
  while (EntersChildren(prior, ExpandedOnly)) {
    TwwInspectorItem* last = LastChild(prior->Items(), VisibleOnly);
    if (!last) break;
    prior = last;
  }
  return prior;
}

void TwwInspectorTree::ForEachItem(bool ShownOnly, void* Data,
                                   const TwwForEachItemProc& Callback) const {
  for (int i = 0; i < FItems->Count(); ++i)
    if (!Visit(FItems->Items(i), ShownOnly, Data, Callback)) return;
}

int TwwInspectorTree::CountVisibleRows() const {
  int rows = FOwner && FOwner->IndicatorRowEnabled() ? 1 : 0;
  ForEachItem(true, &rows, [](TwwInspectorItem* Item, void* Data, bool&) {
    // ForEachItem also reports hidden items, hence the test. An indicator row, an expanded A, a
    // shown A1 and a hidden A2 count as 3.
    if (Item->Visible()) ++*static_cast<int*>(Data);
  });
  return rows;
}

// ----- update bracket -----

void TwwInspectorTree::BeginUpdate() {
  // Only the outermost call locks redrawing; inner ones just count.
  if (FUpdateLevel == 0 && FOwner && FOwner->Showing()) {
    FOwner->SetRedrawLocked(true);
    FRedrawLocked = true;
  }
  ++FUpdateLevel;
}

void TwwInspectorTree::EndUpdate(bool Repaint) {
  // The request is kept until the level reaches 0: in a nested pair, EndUpdate(true) then
  // EndUpdate(false) still repaints once, at the second call.
  if (Repaint) FRepaintPending = true;
  // A call without a matching BeginUpdate leaves the level at 0 and goes on to unlock and repaint
  // at once.
  if (FUpdateLevel > 0) --FUpdateLevel;
  if (FUpdateLevel > 0) return;
  if (FOwner) {
    // FRedrawLocked remembers the lock, so it is undone even if the inspector went off screen
    // inside the bracket.
    if (FRedrawLocked || FOwner->Showing()) FOwner->SetRedrawLocked(false);
    if (FRepaintPending) FOwner->Invalidate();
  }
  FRedrawLocked = false;
  FRepaintPending = false;
}
