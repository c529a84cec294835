#pragma once
// The owned collections of the fc controls (button-group items, outlook pages, status
// panels): a typed add and item read, an item tag and change event, and an optional editing
// tool that items can ask to refresh.

#include <functional>

#include "framework/Collection.h"
#include "framework/Control.h"

// The editing tool that shows a collection's items.
class TfcCollectionDesigner : public TObject {
  FW_CLASS(TfcCollectionDesigner, TObject)
 public:
  virtual void Refresh() = 0;
};

class TfcCollectionItem : public TCollectionItem {
  FW_CLASS(TfcCollectionItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;

  // Fires OnItemChange with this item when it is assigned.
  virtual void ItemChanged();
  // The control the item stands for; none in the base.
  virtual TControl* GetControl() { return nullptr; }
  // Makes the item the current one where its owner has such a notion; nothing in the base.
  virtual void Activate() {}
  // Asks the collection's designer, when there is one, to show the items again. Sender is
  // ignored, so that the operation can serve as an event handler.
  void RefreshDesigner(TObject* Sender);

  int Tag = 0;
  TNotifyEvent OnItemChange;
};

class TfcCollection : public TCollection {
  FW_CLASS(TfcCollection, TCollection)
 public:
  using TCollection::TCollection;
  // Frees the designer, then the items.
  ~TfcCollection() override;

  TfcCollectionDesigner* Designer() const { return FDesigner; }
  // Stores the designer; a previous one is left to whoever made it. The collection frees the
  // one it holds when it is destroyed.
  virtual void SetDesigner(TfcCollectionDesigner* Value) { FDesigner = Value; }
  virtual TfcCollectionItem* Add();
  // Raises EListError outside 0..Count-1.
  TfcCollectionItem* Items(int Index) const;

 private:
  TfcCollectionDesigner* FDesigner = nullptr;
};
