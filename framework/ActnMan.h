#pragma once
// The action manager: an action list that also keeps the action bars showing its actions.
// Each action bar has a list of action clients, one per entry it shows; an entry is an
// action and the control the bar made for it, and may hold entries of its own (shown in a
// drop-down menu of the entry).

#include <memory>
#include <vector>

#include "framework/ActnList.h"

class TControl;
class TCustomActionBar;

class TActionClientItem {
 public:
  explicit TActionClientItem(TActionClientItem* ParentItem = nullptr);
  ~TActionClientItem();

  TContainedAction* Action() const { return FAction; }
  void SetAction(TContainedAction* Value) { FAction = Value; }
  // The control showing the entry on its bar; nil for entries of a drop-down menu.
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value) { FControl = Value; }
  TActionClientItem* ParentItem() const { return FParentItem; }

  // The entries of the drop-down menu of this entry.
  int Count() const { return static_cast<int>(FItems.size()); }
  TActionClientItem* Items(int Index) const;
  TActionClientItem* Add(TContainedAction* Action);
  // Frees the entry at Index.
  void Delete(int Index);

  // Calls Proc for this entry, then for every entry under it, depth first.
  void Walk(const std::function<void(TActionClientItem*)>& Proc);

 private:
  TContainedAction* FAction = nullptr;
  TControl* FControl = nullptr;
  TActionClientItem* FParentItem = nullptr;
  std::vector<std::unique_ptr<TActionClientItem>> FItems;
};

// One action bar of a manager with the entries it shows (the top entries of Items()).
class TActionBarItem {
 public:
  explicit TActionBarItem(TCustomActionBar* ActionBar) : FActionBar(ActionBar) {}

  TCustomActionBar* ActionBar() const { return FActionBar; }
  // The root of the bar's entries: its Items are the bar's entries.
  TActionClientItem* Items() { return &FItems; }

 private:
  TCustomActionBar* FActionBar;
  TActionClientItem FItems;
};

class TActionManager : public TCustomActionList {
  FW_CLASS(TActionManager, TCustomActionList)
 public:
  explicit TActionManager(TComponent* AOwner);
  // The bars stay; they forget the manager.
  ~TActionManager() override;

  int ActionBarCount() const { return static_cast<int>(FActionBars.size()); }
  // Raises EListError for an index outside 0..ActionBarCount-1.
  TActionBarItem* ActionBars(int Index) const;
  // The entry of Bar; nil when the bar does not belong to this manager.
  TActionBarItem* FindActionBar(const TCustomActionBar* Bar) const;

 private:
  friend class TCustomActionBar;
  TActionBarItem* AddActionBar(TCustomActionBar* Bar);
  void RemoveActionBar(TCustomActionBar* Bar);

  std::vector<std::unique_ptr<TActionBarItem>> FActionBars;
};
