#pragma once
// Owned collections: a collection owns its items, numbers them in creation order and
// tells a descendant (Update) when they change.

#include <functional>
#include <string>
#include <vector>

#include "framework/Persistent.h"

class TCollection;

class TCollectionItem : public TPersistent {
  FW_CLASS(TCollectionItem, TPersistent)
 public:
  // Adds the new item to the end of Collection (when given).
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item from its collection into Value (nil: out of any collection).
  virtual void SetCollection(TCollection* Value);
  // Unique within the collection, given in creation order from 0; never reused.
  int ID() const { return FID; }
  // Position in the collection, -1 outside one.
  int Index() const;
  // Moves the item to Value within its collection; EListError outside it.
  virtual void SetIndex(int Value);
  std::string DisplayName() const { return GetDisplayName(); }
  virtual void SetDisplayName(const std::string& Value);

 protected:
  virtual std::string GetDisplayName() const { return ClassName(); }
  // Tells the collection that this item (AllItems false) or every item changed.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  FW_CLASS(TCollection, TPersistent)
 public:
  // Makes a new item of the collection's item class inside the given collection.
  using TItemFactory = std::function<TCollectionItem*(TCollection* Collection)>;
  template <typename TItem>
  static TItemFactory ItemFactory() {
    return [](TCollection* Collection) -> TCollectionItem* { return new TItem(Collection); };
  }

  TCollection(TPersistent* AOwner, TItemFactory ItemFactory);
  ~TCollection() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (<index>)" outside 0..Count-1.
  TCollectionItem* Items(int Index) const;
  TCollectionItem* FindItemID(int ID) const;

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();

  // Update runs only outside a BeginUpdate/EndUpdate bracket; closing the outermost
  // bracket runs it once for all items.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // From another collection: the items are replaced by new ones, each copied from the
  // source item at the same position through the item's Assign.
  void Assign(TPersistent* Source) override;
  virtual TPersistent* GetOwner() const { return FOwner; }

 protected:
  // Item is the changed item, or nil when the whole collection changed.
  virtual void Update(TCollectionItem* Item) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(int CurIndex, int NewIndex);

  TPersistent* FOwner;
  TItemFactory FItemFactory;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
};
