/*
 * Checks the inspector's item tree: its walks, its lookups by key and data field, its row count
 * and its nested update brackets. The fixture builds one fixed four-level tree over a fake owner,
 * and helpers turn each walk into a list of tags that compares directly with an expected list.
 * Item values are derived from their tags, so a lookup test can tell which item answered. The
 * bracket test leaves the fixture's tree alone and replays step strings on its own owner and tree,
 * comparing the calls the owner logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/wwInspectorTree.h"
#include "wwInspectorFakeOwner.h"

namespace {

// Gives the item the value Tag + " value", which the ReadOption checks count on, and returns it so
// that calls can nest to build deeper levels.
TwwInspectorItem* AddItem(TwwInspectorCollection* Items, const std::string& Tag,
                          bool Expanded = false, bool Visible = true) {
  TwwInspectorItem* item = Items->Add();
  item->SetTagString(Tag);
  item->SetEditText(Tag + " value");
  item->SetExpanded(Expanded);
  item->SetVisible(Visible);
  return item;
}

// Four levels:
//   A (expanded)
//     A1 (expanded)
//       A1a (expanded)
//         A1a-i
//       A1b (hidden)
//     A2 (collapsed)
//       A2a
//   B (hidden, collapsed)
//     B1
//   C
class wwInspectorTreeTest : public ::testing::Test {
 protected:
  // Builds the tree drawn above in pre-order, each group before its children, so that position and
  // order of creation agree until a test breaks that on purpose.
  void SetUp() override {
    TwwInspectorItem* a = AddItem(Tree.Items(), "A", true);
    TwwInspectorItem* a1 = AddItem(a->Items(), "A1", true);
    AddItem(AddItem(a1->Items(), "A1a", true)->Items(), "A1a-i");
    AddItem(a1->Items(), "A1b", false, false);
    AddItem(AddItem(a->Items(), "A2")->Items(), "A2a");
    AddItem(AddItem(Tree.Items(), "B", false, false)->Items(), "B1");
    AddItem(Tree.Items(), "C");
    Owner.Log.clear();
  }

  // GetFirstItem takes only the visibility flag; the expansion flag matters from the second item
  // on, when the walk decides whether to enter a group.
  std::vector<std::string> Forward(bool VisibleOnly, bool ExpandedOnly) {
    std::vector<std::string> tags;
    for (auto* item = Tree.GetFirstItem(VisibleOnly); item;
         item = Tree.GetNextItem(item, VisibleOnly, ExpandedOnly))
      tags.push_back(item->TagString());
    return tags;
  }

  // Starts at LastTag itself, whatever the flags say of it, and puts each tag in front, so the
  // result reads in forward order and can be compared with Forward as it is.
  std::vector<std::string> Backward(const std::string& LastTag, bool VisibleOnly,
                                    bool ExpandedOnly) {
    std::vector<std::string> tags;
    for (auto* item = Tree.FindItemByTagString(LastTag); item;
         item = Tree.GetPriorItem(item, VisibleOnly, ExpandedOnly))
      tags.insert(tags.begin(), item->TagString());
    return tags;
  }

  // The list travels through the Data pointer instead of being used from the capture, so the walk
  // must hand that pointer on unchanged. A tag is stored before the stop check, so the item
  // stopped at is still in the list.
  std::vector<std::string> Visited(bool ShownOnly, const std::string& StopAt = "") {
    std::vector<std::string> tags;
    Tree.ForEachItem(ShownOnly, &tags, [&](TwwInspectorItem* Item, void* Data, bool& Continue) {
      static_cast<std::vector<std::string>*>(Data)->push_back(Item->TagString());
      if (Item->TagString() == StopAt) Continue = false;
    });
    return tags;
  }

  // Declared before Tree, which keeps its address: members are destroyed in reverse order, so the
  // owner outlives the tree.
  TFakeInspectorOwner Owner;
  TwwInspectorTree Tree{&Owner};
};

// VisibleOnly drops a hidden item with all below it (B takes B1 along) but still enters collapsed
// groups, so A2a stays. ExpandedOnly drops children of collapsed groups (A2a, B1) but keeps hidden
// items such as A1b.
TEST_F(wwInspectorTreeTest, NextItemWalksInPreOrderUnderEachFlag) {
  using Tags = std::vector<std::string>;
  EXPECT_EQ(Forward(false, false),
            (Tags{"A", "A1", "A1a", "A1a-i", "A1b", "A2", "A2a", "B", "B1", "C"}));
  EXPECT_EQ(Forward(true, false), (Tags{"A", "A1", "A1a", "A1a-i", "A2", "A2a", "C"}));
  EXPECT_EQ(Forward(false, true), (Tags{"A", "A1", "A1a", "A1a-i", "A1b", "A2", "B", "C"}));
  EXPECT_EQ(Forward(true, true), (Tags{"A", "A1", "A1a", "A1a-i", "A2", "C"}));
  EXPECT_EQ(Tree.GetNextItem(Tree.FindItemByTagString("C"), false, false), nullptr);
}

// Walking back from the last item retraces the forward walk exactly, however deep.
TEST_F(wwInspectorTreeTest, PriorItemIsTheExactReverseOfNextItem) {
  // C is visible and at the top level, so it ends the forward walk under all four flag pairs and
  // can serve as the start of each backward one.
  for (bool visibleOnly : {false, true})
    for (bool expandedOnly : {false, true})
      EXPECT_EQ(Backward("C", visibleOnly, expandedOnly), Forward(visibleOnly, expandedOnly))
          << visibleOnly << expandedOnly;
  // From the first child of a group the parent comes back, hidden or not.
  EXPECT_EQ(Tree.GetPriorItem(Tree.FindItemByTagString("B1"), true, true)->TagString(), "B");
  EXPECT_EQ(Tree.GetPriorItem(Tree.FindItemByTagString("A"), false, false), nullptr);
}

TEST_F(wwInspectorTreeTest, ForEachItemSkipsUnshownChildrenAndStopsAtOnce) {
  using Tags = std::vector<std::string>;
  EXPECT_EQ(Visited(false), Forward(false, false));
  // A1b is hidden but its parent is shown, so it is still passed on; B's child is not.
  EXPECT_EQ(Visited(true), (Tags{"A", "A1", "A1a", "A1a-i", "A1b", "A2", "B", "C"}));
  // Clearing Continue deep inside ends the whole walk, not just that level.
  EXPECT_EQ(Visited(false, "A1a-i"), (Tags{"A", "A1", "A1a", "A1a-i"}));
  EXPECT_EQ(Visited(false, "A"), (Tags{"A"}));
}

// With the indicator the six shown items give 7. Collapsing A then hides its four shown
// descendants, leaving A, C and the indicator: 3.
TEST_F(wwInspectorTreeTest, CountVisibleRowsCountsShownItemsAndTheIndicator) {
  EXPECT_EQ(Tree.CountVisibleRows(), 6);  // A A1 A1a A1a-i A2 C
  Owner.Indicator = true;
  EXPECT_EQ(Tree.CountVisibleRows(), 7);
  Tree.FindItemByTagString("A")->SetExpanded(false);
  EXPECT_EQ(Tree.CountVisibleRows(), 3);
}

// Case is ignored beyond ASCII too (ä finds Ä), but accents and spacing count: "größe a" and a
// doubled space find nothing.
TEST_F(wwInspectorTreeTest, FindMatchesKeysAcrossCaseAndHiddenGroups) {
  struct Case {
    std::string key;
    std::string found;  // empty: none
  };
  AddItem(Tree.Items(), "Enable Picture");
  AddItem(Tree.Items(), "Größe Ä");
  const std::vector<Case> cases = {
      {"enable picture", "Enable Picture"},
      {"ENABLE PICTURE", "Enable Picture"},
      {"b1", "B1"},  // under a hidden, collapsed group
      {"größe ä", "Größe Ä"},
      {"größe a", ""},
      {"enable  picture", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    TwwInspectorItem* item = Tree.FindItemByTagString(c.key);
    // A null item becomes an empty string here, so one comparison covers both found and not found.
    EXPECT_EQ(item ? item->TagString() : "", c.found) << c.key;
    EXPECT_EQ(Tree.ReadOption(c.key, "none"), c.found.empty() ? "none" : c.found + " value")
        << c.key;
  }
  // A tree without an owner and without items must still answer, with null or the caller's
  // default.
  TwwInspectorTree empty(nullptr);
  EXPECT_EQ(empty.FindItemByTagString("A"), nullptr);
  EXPECT_EQ(empty.ReadOption("A", "default"), "default");
}

// Follows one key through adding, moving, deleting and renaming. After each change the lookup must
// give the first match in pre-order, so an index kept by creation order would fail.
TEST_F(wwInspectorTreeTest, FirstCaseTwinInTreeOrderWinsWhateverTheOrderOfCreation) {
  TwwInspectorItem* late = AddItem(Tree.Items(), "TWIN");
  TwwInspectorItem* deep =
      AddItem(Tree.FindItemByTagString("A1a")->Items(), "twin");  // made later, earlier in tree
  EXPECT_EQ(Tree.FindItemByTagString("Twin"), deep);
  // Moves the top-level twin ahead of A, and so ahead of the one nested under A1a.
  late->SetIndex(0);
  EXPECT_EQ(Tree.FindItemByTagString("Twin"), late);
  delete late;
  EXPECT_EQ(Tree.FindItemByTagString("Twin"), deep);
  deep->SetTagString("renamed");
  EXPECT_EQ(Tree.FindItemByTagString("Twin"), nullptr);
  EXPECT_EQ(Tree.FindItemByTagString("RENAMED"), deep);
  TwwInspectorItem* blank = AddItem(Tree.Items(), "");
  AddItem(Tree.Items(), "");
  EXPECT_EQ(Tree.FindItemByTagString(""), blank);  // an empty key finds the first empty key
}

// The data field is looked up apart from the tag: the item's tag is "Field row", yet CUSTNAME
// finds it.
TEST_F(wwInspectorTreeTest, FindItemByDataFieldComparesUpperCased) {
  TwwInspectorItem* item = AddItem(Tree.Items(), "Field row");
  item->SetDataField("CustName");
  EXPECT_EQ(Tree.FindItemByDataField("CUSTNAME"), item);
  EXPECT_EQ(Tree.FindItemByDataField("Other"), nullptr);
}

// Each letter of steps is one call or one switch of the owner's visibility. In "BBRE" the first B
// turns redraw off, the second only raises the level to 2, R lowers it to 1 and logs nothing, and
// E reaches 0, turns redraw on and does the repaint R had asked for.
TEST_F(wwInspectorTreeTest, UpdateBracketCountsAlwaysAndLocksRedrawOnlyOnScreen) {
  struct Case {
    const char* name;
    std::string steps;  // B begin, E end, R end with repaint, S show, H hide
    std::vector<std::string> log;
    // The level left after the last step: "HBBE" opens two and closes one, leaving 1, while a lone
    // "E" stays at 0 and does not go negative.
    int level;
  };
  const std::vector<Case> cases = {
      {"nested", "BBRE", {"redraw off", "redraw on", "invalidate"}, 0},
      {"inner repaint is done by the outer end",
       "BBER",
       {"redraw off", "redraw on", "invalidate"},
       0},
      {"hidden bracket still counts", "HBBE", {}, 1},
      {"closed while hidden unlocks", "BHR", {"redraw off", "redraw on", "invalidate"}, 0},
      {"opened hidden, closed on screen", "HBSE", {"redraw on"}, 0},
      {"extra end on screen turns redraw on", "E", {"redraw on"}, 0},
  };
  // A fresh owner and tree per case keep a level left open, as in "HBBE", from reaching the next
  // case.
  for (const Case& c : cases) {
    TFakeInspectorOwner owner;
    TwwInspectorTree tree(&owner);
    for (char step : c.steps) {
      switch (step) {
        case 'B': tree.BeginUpdate(); break;
        case 'E': tree.EndUpdate(false); break;
        case 'R': tree.EndUpdate(true); break;
        case 'S': owner.IsShowing = true; break;
        case 'H': owner.IsShowing = false; break;
      }
    }
    EXPECT_EQ(owner.Log, c.log) << c.name;
    EXPECT_EQ(tree.UpdateLevel(), c.level) << c.name;
  }
}

}  // namespace
