/*
 * Pins down how a collection numbers, moves, frees, copies and reports its items.
 * TRecordingCollection builds TNamedItem objects through its factory and stores the Update calls
 * it gets in Updates, so a test can compare the exact sequence of reports. Tests clear that list
 * after their preparation, because adding items reports too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Collection.h"
#include "framework/Exceptions.h"

namespace {

class TNamedItem : public TCollectionItem {
  FW_CLASS(TNamedItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  std::string Text;
  void Assign(TPersistent* Source) override {
    // Copies the text alone; the ID and the place in the collection stay the target's own.
    if (auto* other = dynamic_cast<TNamedItem*>(Source)) {
      Text = other->Text;
      return;
    }
    TCollectionItem::Assign(Source);
  }
  // Passes false, so the report names this item instead of the whole collection.
  void Touch() { Changed(false); }
};

// Records every Update it receives: the item's ID, or -1 for the whole collection.
class TRecordingCollection : public TCollection {
  FW_CLASS(TRecordingCollection, TCollection)
 public:
  explicit TRecordingCollection(TPersistent* Owner = nullptr)
      : TCollection(Owner, ItemFactory<TNamedItem>()) {}
  TNamedItem* Item(int i) const { return static_cast<TNamedItem*>(Items(i)); }
  std::vector<int> Updates;

 protected:
  void Update(TCollectionItem* Item) override { Updates.push_back(Item ? Item->ID() : -1); }
};

TEST(CollectionTest, ItemsGetIdsInCreationOrderThatAreNeverReused) {
  TRecordingCollection c;
  auto* first = c.Add();
  c.Add();
  EXPECT_EQ(first->InheritsFrom("TNamedItem"), true);
  c.Delete(1);
  auto* third = c.Insert(0);
  // IDs 0 and 1 were given out, and 1 stays used after its item is deleted, so the new item gets 2
  // although it goes in at index 0.
  EXPECT_EQ(third->ID(), 2);
  EXPECT_EQ(third->Index(), 0);
  EXPECT_EQ(c.FindItemID(0), first);
  EXPECT_EQ(c.FindItemID(1), nullptr);
  EXPECT_EQ(first->Collection(), &c);
  EXPECT_THROW(c.Items(2), EListError);
}

TEST(CollectionTest, IndexWriterMovesTheItem) {
  TRecordingCollection c;
  for (const char* text : {"a", "b", "c"}) static_cast<TNamedItem*>(c.Add())->Text = text;
  // Moving "a" from 0 to 2 shifts "b" and "c" down one place. Index 3 equals the count and is
  // refused.
  c.Item(0)->SetIndex(2);
  EXPECT_EQ(c.Item(0)->Text + c.Item(1)->Text + c.Item(2)->Text, "bca");
  EXPECT_THROW(c.Item(0)->SetIndex(3), EListError);
}

TEST(CollectionTest, UpdateWaitsForTheOutermostEndUpdate) {
  TRecordingCollection c;
  c.Add();
  c.Item(0)->Touch();
  EXPECT_EQ(c.Updates, (std::vector<int>{-1, 0}));
  c.Updates.clear();
  c.BeginUpdate();
  c.BeginUpdate();
  c.Add();
  c.Item(0)->Touch();
  c.EndUpdate();
  EXPECT_TRUE(c.Updates.empty());
  c.EndUpdate();
  // The add and the touch merge into a single whole-collection report once both BeginUpdate calls
  // are matched.
  EXPECT_EQ(c.Updates, (std::vector<int>{-1}));
}

TEST(CollectionTest, FreeingAnItemTakesItOutOfItsCollection) {
  TRecordingCollection c;
  c.Add();
  auto* item = c.Add();
  c.Updates.clear();
  delete item;
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Updates, (std::vector<int>{-1}));
}

TEST(CollectionTest, AssignCopiesItemsThroughTheirAssign) {
  TRecordingCollection source, target;
  for (const char* text : {"x", "y"}) static_cast<TNamedItem*>(source.Add())->Text = text;
  target.Add();
  target.Add();
  target.Add();
  target.Updates.clear();
  target.Assign(&source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Item(1)->Text, "y");
  EXPECT_EQ(target.Updates, (std::vector<int>{-1}));  // once, at the end
  // The three old items held IDs 0 to 2 and are replaced, not reused, so the first copy gets 3.
  EXPECT_EQ(target.Item(0)->ID(), 3);

  TNamedItem stray(nullptr);
  EXPECT_THROW(target.Assign(&stray), EConvertError);
}

TEST(CollectionTest, OwnerAndDisplayName) {
  TRecordingCollection owner;
  TRecordingCollection c(&owner);
  EXPECT_EQ(c.GetOwner(), &owner);
  EXPECT_EQ(c.Add()->DisplayName(), "TNamedItem");
}

}  // namespace
