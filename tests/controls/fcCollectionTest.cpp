/*
 * Checks a collection with typed items, each of which can raise its own change event and pass a
 * refresh on to the designer attached to the collection. A small designer counts refreshes and
 * records its destruction.
 */
#include <gtest/gtest.h>

#include "controls/fcCollection.h"
#include "framework/Exceptions.h"

namespace {

class TCountingDesigner : public TfcCollectionDesigner {
 public:
  // Both references must outlive the designer, because its destructor still writes to the flag.
  explicit TCountingDesigner(int& Refreshes, bool& Freed) : FRefreshes(Refreshes), FFreed(Freed) {}
  ~TCountingDesigner() override { FFreed = true; }
  void Refresh() override { ++FRefreshes; }

 private:
  int& FRefreshes;
  bool& FFreed;
};

// The caller owns the result, as no owner is given.
TfcCollection* NewCollection() {
  return new TfcCollection(nullptr, TCollection::ItemFactory<TfcCollectionItem>());
}

TEST(fcCollectionTest, AddAndItemsAreTypedAndOutOfRangeFails) {
  std::unique_ptr<TfcCollection> items(NewCollection());
  TfcCollectionItem* first = items->Add();
  first->Tag = 7;
  EXPECT_EQ(items->Items(0), first);
  EXPECT_EQ(items->Items(0)->Tag, 7);
  EXPECT_EQ(first->GetControl(), nullptr);
  EXPECT_THROW(items->Items(1), EListError);
}

TEST(fcCollectionTest, ItemChangedFiresOnlyAnAssignedEvent) {
  std::unique_ptr<TfcCollection> items(NewCollection());
  TfcCollectionItem* item = items->Add();
  // With no handler assigned this call must simply do nothing.
  item->ItemChanged();
  TObject* sender = nullptr;
  item->OnItemChange = [&sender](TObject* Sender) { sender = Sender; };
  item->ItemChanged();
  EXPECT_EQ(sender, item);
}

TEST(fcCollectionTest, TheDesignerIsRefreshedThroughItemsAndFreedWithTheCollection) {
  int refreshes = 0;
  bool freed = false;
  auto* items = NewCollection();
  TfcCollectionItem* item = items->Add();
  item->RefreshDesigner(nullptr);
  EXPECT_EQ(refreshes, 0);
  items->SetDesigner(new TCountingDesigner(refreshes, freed));
  item->RefreshDesigner(item);
  EXPECT_EQ(refreshes, 1);
  // Deleted by hand so that the flag can be read afterwards; the collection owns its designer.
  delete items;
  EXPECT_TRUE(freed);
}

}  // namespace
