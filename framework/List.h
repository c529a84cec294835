#pragma once
// A list of untyped pointers. The list never owns what it points at.

#include <functional>
#include <vector>

#include "framework/Object.h"

class TList : public TObject {
  FW_CLASS(TList, TObject)
 public:
  // Negative for Item1 before Item2, 0 for equal, positive for after.
  using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Indexed access raises EListError "List index out of bounds (<index>)".
  void* Items(int Index) const;
  void SetItems(int Index, void* Item);
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }

  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  // Deletes the first occurrence of Item and answers its former index, -1 when absent.
  int Remove(void* Item);
  int IndexOf(void* Item) const;
  void Clear() { FItems.clear(); }
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  // A stable sort, so that equal items keep their order.
  void Sort(const TListSortCompare& Compare);

 private:
  void CheckIndex(int Index, int Limit) const;
  std::vector<void*> FItems;
};
