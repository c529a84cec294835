/*
 * Keeps the pointers in a vector and checks positions before touching it, so a bad index raises
 * EListError and leaves the list unchanged. Searches report a missing item as -1 instead of
 * raising.
 */
#include "framework/List.h"

#include <algorithm>
#include <string>

#include "framework/Exceptions.h"

// Limit is exclusive. Insert passes Count() + 1, so that inserting at Count() appends.
void TList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit)
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void* TList::Items(int Index) const {
  CheckIndex(Index, Count());
  return FItems[Index];
}

void TList::SetItems(int Index, void* Item) {
  CheckIndex(Index, Count());
  FItems[Index] = Item;
}

int TList::Add(void* Item) {
  FItems.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  CheckIndex(Index, Count() + 1);
  FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
}

int TList::Remove(void* Item) {
  const int index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

int TList::IndexOf(void* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, Count());
  CheckIndex(Index2, Count());
  std::swap(FItems[Index1], FItems[Index2]);
}

void TList::Move(int CurIndex, int NewIndex) {
  // Equal positions return before the checks, so they raise nothing even when out of range.
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex, Count());
  CheckIndex(NewIndex, Count());
  void* item = FItems[CurIndex];
  FItems.erase(FItems.begin() + CurIndex);
  // NewIndex is the item's final position, counted after the removal: Move(0, 2) turns A B C D
  // into B C A D.
  FItems.insert(FItems.begin() + NewIndex, item);
}

// Compare must order items consistently, as std::stable_sort requires.
void TList::Sort(const TListSortCompare& Compare) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](void* a, void* b) { return Compare(a, b) < 0; });
}
