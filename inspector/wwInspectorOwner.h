#pragma once
// What the option item tree needs of the inspector control that shows it. The tree
// calls nothing else of the control, so it works (and is tested) without one.

#include <string>

class TComponent;
class TDataLink;
class TDataSource;
class TWinControl;
class TwwDataInspector;
class TwwInspectorItem;

class IwwInspectorOwner {
 public:
  virtual ~IwwInspectorOwner() = default;

  // The control itself: the Sender of item events, and as a component (name, state).
  virtual TwwDataInspector* Inspector() = 0;
  virtual TComponent* OwnerComponent() = 0;

  // Items were added or removed: the row count is recomputed at the next paint.
  virtual void RowsChanged() = 0;
  // An item's Expanded or Visible changed: rows, heights and widths are rebuilt now.
  virtual void RebuildRows() = 0;
  // The item's CellHeight changed.
  virtual void RecalcRowHeight(TwwInspectorItem* Item) = 0;
  virtual void Invalidate() = 0;

  // True when Control is the inspector itself (which can never edit one of its rows).
  virtual bool IsInspectorControl(TWinControl* Control) = 0;
  // Item's CustomControl changed from OldControl: the control hides a new editor, gives
  // the old one back to its form and, unless Item's collection is inside BeginUpdate,
  // refreshes itself.
  virtual void CustomControlChanged(TwwInspectorItem* Item, TWinControl* OldControl) = 0;

  // The update lock: redrawing is locked only while the control is on screen.
  virtual bool Showing() = 0;
  virtual void SetRedrawLocked(bool Locked) = 0;

  virtual bool IndicatorRowEnabled() = 0;
  // The inspector's own item-changed event, fired after the item's.
  virtual void DoInspectorItemChanged(TwwInspectorItem* Item, const std::string& NewValue) = 0;

  // Data binding. The inspector's own data source and link, which an item without a data
  // source of its own follows; none for a tree shown nowhere.
  virtual TDataSource* DataSource() const { return nullptr; }
  virtual TDataLink* DataLink() const { return nullptr; }
  // A bound item's field may be written: the record is (put) in edit. False without a
  // control.
  virtual bool CanEditItem(TwwInspectorItem* Item) { return false; }
  // An item's own field link asks for the pending edit to be written.
  virtual void UpdateItemData() {}
  // An item's own field link heard its dataset change.
  virtual void ItemDataSetChanged(TwwInspectorItem* Item) {}
};
