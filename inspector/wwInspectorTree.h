#pragma once
// The settings store: the top-level option items of one inspector and the operations
// by which the program finds, reads, writes and walks them.
//
// Threads: the tree belongs to the GUI thread, which alone changes it. Other threads
// read option values only through ReadOption and ReadChecked. Every change of a value, a
// key or the tree's shape takes the tree's lock for writing; the readers and the lookups
// take it for reading.

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "inspector/wwInspectorItem.h"
#include "inspector/wwInspectorOwner.h"
#include "inspector/wwReadWriteLock.h"

class TwwInspectorTree {
 public:
  using TwwForEachItemProc =
      std::function<void(TwwInspectorItem* Item, void* Data, bool& Continue)>;

  // Owner is the inspector control, or nil for a tree shown nowhere.
  explicit TwwInspectorTree(IwwInspectorOwner* Owner);
  virtual ~TwwInspectorTree();
  TwwInspectorTree(const TwwInspectorTree&) = delete;
  TwwInspectorTree& operator=(const TwwInspectorTree&) = delete;

  IwwInspectorOwner* Owner() const { return FOwner; }
  TwwInspectorCollection* Items() const { return FItems.get(); }
  void SetItems(TwwInspectorCollection* Value) { FItems->Assign(Value); }

  // The first item in tree order, hidden and collapsed ones included, whose TagString
  // equals Tag when both are upper-cased (non-ASCII letters too); nil when none does.
  TwwInspectorItem* FindItemByTagString(const std::string& Tag);
  // The same search against DataField.
  TwwInspectorItem* FindItemByDataField(const std::string& FieldName);
  // The EditText of FindItemByTagString(Tag), or Default when there is no such item.
  // Safe from any thread.
  std::string ReadOption(const std::string& Tag, const std::string& Default = "");
  // IsChecked of FindItemByTagString(Tag): its EditText against its own first pick-list
  // entry; false when there is no such item. Safe from any thread (pick lists are filled
  // before other threads read).
  bool ReadChecked(const std::string& Tag);

  // Walks in tree order (an item, then its children). VisibleOnly skips hidden items
  // with their subtrees; ExpandedOnly does not enter collapsed items.
  TwwInspectorItem* GetFirstItem(bool VisibleOnly) const;
  TwwInspectorItem* GetNextItem(TwwInspectorItem* Item, bool VisibleOnly, bool ExpandedOnly) const;
  // The exact reverse of GetNextItem: the deepest last descendant of the previous
  // sibling that the same flags allow, else the parent item.
  TwwInspectorItem* GetPriorItem(TwwInspectorItem* Item, bool VisibleOnly, bool ExpandedOnly) const;
  // Calls Callback for every item in tree order until it clears Continue. With ShownOnly
  // the children of a collapsed or hidden item are skipped (a hidden item whose parent
  // is shown is still passed to Callback).
  void ForEachItem(bool ShownOnly, void* Data, const TwwForEachItemProc& Callback) const;
  // Shown items, plus the indicator row when the inspector has one enabled.
  int CountVisibleRows() const;

  // The update level is always counted; redrawing is locked only while the inspector is
  // on screen. The outermost EndUpdate unlocks and repaints when any EndUpdate of the
  // bracket asked for it.
  void BeginUpdate();
  void EndUpdate(bool Repaint);
  int UpdateLevel() const { return FUpdateLevel; }

  // Runs on the GUI thread after an item's EditText changed, the lock let go: what the
  // program keeps of a row for other threads follows every write of it.
  std::function<void(TwwInspectorItem* Item)> OnEditTextChanged;

 private:
  friend class TwwInspectorItem;
  using TItemIndex = std::unordered_map<std::string, TwwInspectorItem*>;

  // Runs Use(index) with the key index up to date and the lock held for reading.
  template <typename F>
  auto WithIndex(F Use);
  void RebuildIndex();
  // The tree's lock for writing, or no lock for an item outside a tree.
  static std::unique_lock<TwwReadWriteLock> WriteLock(TwwInspectorTree* Tree) {
    return Tree ? std::unique_lock(Tree->FLock) : std::unique_lock<TwwReadWriteLock>();
  }
  // Called with the lock held for writing after a change of keys or shape.
  void IndexChanged() { FIndexDirty = true; }

  IwwInspectorOwner* FOwner;
  std::unique_ptr<TwwInspectorCollection> FItems;
  TwwReadWriteLock FLock;
  TItemIndex FIndex;
  bool FIndexDirty = true;
  int FUpdateLevel = 0;
  bool FRedrawLocked = false;
  bool FRepaintPending = false;
};
