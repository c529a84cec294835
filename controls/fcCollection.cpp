/*
 * Gives the fc controls typed access to their collections' items, raises an item's change event
 * and passes its refresh request to the collection's designer.
 */
#include "controls/fcCollection.h"

void TfcCollectionItem::ItemChanged() {
  if (OnItemChange) OnItemChange(this);
}

void TfcCollectionItem::RefreshDesigner(TObject*) {
  auto* collection = dynamic_cast<TfcCollection*>(Collection());
  if (collection && collection->Designer()) collection->Designer()->Refresh();
}

TfcCollection::~TfcCollection() { delete FDesigner; }

TfcCollectionItem* TfcCollection::Add() {
  // The cast is unchecked, so the collection's item class must derive from TfcCollectionItem.
  return static_cast<TfcCollectionItem*>(TCollection::Add());
}

TfcCollectionItem* TfcCollection::Items(int Index) const {
  return static_cast<TfcCollectionItem*>(TCollection::Items(Index));
}
