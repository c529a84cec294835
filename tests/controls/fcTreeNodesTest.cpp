/*
 * Exercises the node collection through its own methods, without mouse or keyboard input: walking
 * and indexing, box and state rules, notifications, deletion, moving, sorting and streaming. Many
 * tests start from the tree that Build makes and compare the whole layout with the text that Shape
 * returns, so a misplaced node shows up whichever pointer leads to it. Handlers that collect
 * events are set after the setup calls whose events should not count. The streaming tests work in
 * memory and set the position back to 0 before they read.
 */
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "tests/controls/fcTreeViewFixture.h"

namespace {

class TreeNodesTest : public TreeViewFixture {
 protected:
  // Makes a(b c(d)) e. The order of the calls matters, as each node goes after its earlier
  // siblings. Nothing is expanded, so only a and e are visible.
  void Build() {
    A = Add(nullptr, "a");
    B = Add(A, "b");
    C = Add(A, "c");
    D = Add(C, "d");
    E = Add(nullptr, "e");
  }
  TfcTreeNode *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
};

TEST_F(TreeNodesTest, NavigationFollowsTheTreeControl) {
  Build();
  EXPECT_EQ(Shape(), "a(b c(d)) e");
  std::vector<TfcTreeNode*> order;
  for (TfcTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext()) order.push_back(n);
  EXPECT_EQ(order, (std::vector<TfcTreeNode*>{A, B, C, D, E}));
  EXPECT_EQ(E->GetPrev(), D) << "the deepest last descendant of the previous sibling";
  EXPECT_EQ(C->GetPrev(), B);
  EXPECT_EQ(B->GetPrev(), A);
  EXPECT_EQ(D->Level(), 2);
  EXPECT_EQ(C->Index(), 1);
  EXPECT_EQ(D->AbsoluteIndex(), 3);
  EXPECT_EQ(A->Count(), 2);
  EXPECT_EQ(A->IndexOf(C), 1);
  EXPECT_EQ(A->IndexOf(D), -1);
  // True for the exact number of children, here 2; with 1 it is already false.
  EXPECT_TRUE(A->CompareCount(2));
  EXPECT_FALSE(A->CompareCount(1));
  EXPECT_TRUE(D->HasAsParent(A));
  // Null stands for the level above the roots, so it counts as an ancestor.
  EXPECT_TRUE(D->HasAsParent(nullptr));
  EXPECT_FALSE(A->HasAsParent(D));
  EXPECT_TRUE(A->HasChildren());
  EXPECT_FALSE(B->IsVisible()) << "a is collapsed";
  // a is closed, so b, c and d are passed over.
  EXPECT_EQ(A->GetNextVisible(), E);
  EXPECT_EQ(Tree->Items()->Count(), 5);
}

TEST_F(TreeNodesTest, ItemsWalksInPreOrderAndRefusesIndexesOutsideTheTree) {
  Build();
  // Goes forward, backward and by jumps, so the answer may not depend on the index asked for
  // before.
  for (int i : {0, 1, 2, 3, 4, 3, 2, 4, 0})
    EXPECT_EQ(Tree->Items()->Items(i)->AbsoluteIndex(), i) << i;
  EXPECT_EQ(Tree->Items()->Items(3), D);
  // The nearest indexes outside 0 to 4.
  for (int bad : {-1, 5}) {
    try {
      Tree->Items()->Items(bad);
      // Reached only if the call did not throw.
      ADD_FAILURE() << bad;
    } catch (const ETreeViewError& e) {
      EXPECT_EQ(e.Message, "Invalid index");
    }
  }
  try {
    // Item counts the children of a alone, which are 0 and 1, and its message names the refused
    // index.
    A->Item(5);
    ADD_FAILURE();
  } catch (const ETreeViewError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (5)");
  }
}

TEST_F(TreeNodesTest, StateIndexRules) {
  TfcTreeNode* n = Add(nullptr, "n");
  n->SetStateIndex(0);
  EXPECT_EQ(n->StateIndex(), -1) << "0 is stored as -1";
  n->SetCheckboxType(tvctCheckbox);
  EXPECT_EQ(n->StateIndex(), 1);
  n->SetStateIndex(5);
  EXPECT_EQ(n->StateIndex(), 1) << "a check box takes only -1 and 1";
  n->SetCheckboxType(tvctRadioGroup);
  // The limit on check boxes does not hold for a radio node: 5 is taken.
  n->SetStateIndex(5);
  EXPECT_EQ(n->StateIndex(), 5);
  // Taking the box away also resets the index, here from 5 to -1.
  n->SetCheckboxType(tvctNone);
  EXPECT_EQ(n->StateIndex(), -1);
}

TEST_F(TreeNodesTest, CheckingARadioNodeUnchecksItsSiblingsAndReportsOnlyItself) {
  Build();
  TfcTreeNode* f = Add(A, "f");
  for (TfcTreeNode* n : {B, C, f}) n->SetCheckboxType(tvctRadioGroup);
  // d sits under c, so it belongs to another group than b, c and f.
  D->SetCheckboxType(tvctRadioGroup);
  D->SetChecked(true);
  B->SetChecked(true);
  std::vector<TfcTreeNode*> toggled;
  // Set after the first checks, so the list holds only what f causes. b loses its mark without an
  // entry.
  Tree->OnToggleCheckbox = [&](TfcCustomTreeView*, TfcTreeNode* n) { toggled.push_back(n); };
  f->SetChecked(true);
  EXPECT_FALSE(B->Checked());
  EXPECT_TRUE(f->Checked());
  EXPECT_TRUE(D->Checked()) << "not a sibling";
  EXPECT_EQ(toggled, std::vector<TfcTreeNode*>{f});
  f->SetChecked(false);
  EXPECT_FALSE(f->Checked());
  EXPECT_EQ(toggled.size(), 1u) << "unchecking a radio node directly fires nothing";
}

TEST_F(TreeNodesTest, NodeNotifyHookSeesCreationRenamingImagesAndDeletionBeforehand) {
  std::vector<std::string> log;
  // Logs the kind, the text the node has at that moment and the value. The hook runs before the
  // change, so on renaming the text is still the old one while the value is the new one.
  Tree->OnNodeNotify = [&](TfcCustomTreeView*, TfcTreeNode* n, const TfcNodeNotifyValue& v, int k) {
    std::string value = std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                        : std::holds_alternative<int>(v)       ? std::to_string(std::get<int>(v))
                                                               : "Null";
    log.push_back(std::to_string(k) + ":" + n->Text() + ":" + value);
  };
  TfcTreeNode* n = Add(nullptr, "x");
  n->SetImageIndex(4);
  n->SetText("");
  n->Delete();
  // Adding gives two entries: the creation, kind 0, then the text as a change from empty to x,
  // kind 2. Clearing the text passes no string, logged as Null, while the node is still called x.
  // By the deletion, kind 1, its text is empty.
  EXPECT_EQ(log, (std::vector<std::string>{"0::Null", "2::x", "3:x:4", "2:x:Null", "1::Null"}));
}

TEST_F(TreeNodesTest, DeletingANodeReportsItOnceAndItsParentLosesTheButton) {
  Build();
  std::vector<std::string> deleted;
  Tree->OnDeletion = [&](TfcCustomTreeView*, TfcTreeNode* n) { deleted.push_back(n->Text()); };
  D->Delete();
  EXPECT_EQ(deleted, std::vector<std::string>{"d"});
  EXPECT_FALSE(C->HasChildren());
  A->Delete();
  // Children come before their parent, and d, deleted earlier, is not named again.
  EXPECT_EQ(deleted, (std::vector<std::string>{"d", "b", "c", "a"}));
  EXPECT_EQ(Shape(), "e");
  Tree->Items()->Clear();
  EXPECT_EQ(deleted.back(), "e");
  EXPECT_EQ(Tree->Items()->Count(), 0);
}

TEST_F(TreeNodesTest, MoveToPlacesTheNodeWithItsSubtreeAndItsData) {
  Build();
  C->SetImageIndex(3);
  C->SetData(77);
  C->SetCheckboxType(tvctCheckbox);
  C->SetChecked(true);
  // A second child lets the shapes show that the order inside the moved subtree is kept.
  TfcTreeNode* d2 = Add(C, "d2");
  struct Case {
    TfcNodeAttachMode Mode;
    TfcTreeNode* Destination;
    const char* Shape;
  };
  // The first two modes put c among e's siblings, last or first; the next two among the
  // destination's children, last or first; the final two directly before or after the destination.
  // Before e and after a are the same gap, hence the same shape twice.
  for (const Case& c :
       {Case{fcnaAdd, E, "a(b) e c(d d2)"}, Case{fcnaAddFirst, E, "c(d d2) a(b) e"},
        Case{fcnaAddChild, B, "a(b(c(d d2))) e"}, Case{fcnaAddChildFirst, A, "a(c(d d2) b) e"},
        Case{fcnaInsert, E, "a(b) c(d d2) e"}, Case{fcnaInsertAfter, A, "a(b) c(d d2) e"}}) {
    C->MoveTo(c.Destination, c.Mode);
    EXPECT_EQ(Shape(), c.Shape) << c.Mode;
    // C and d2 are the pointers from before the move, so the node objects themselves must survive
    // it.
    EXPECT_EQ(C->ImageIndex(), 3);
    EXPECT_EQ(C->Data(), 77);
    EXPECT_TRUE(C->Checked());
    EXPECT_EQ(d2->Parent(), C);
    // Brings c back to its place after b, so that each case starts from the same tree. A failure
    // here stops the test, as later shapes would mean nothing.
    C->MoveTo(B, fcnaInsertAfter);
    ASSERT_EQ(Shape(), "a(b c(d d2)) e");
  }
  // d is a child of c, so this move would cut the subtree off from the tree; it must do nothing.
  C->MoveTo(D, fcnaAddChild);
  EXPECT_EQ(Shape(), "a(b c(d d2)) e") << "not into its own subtree";
  C->MoveTo(E, fcnaInsert);
  ASSERT_EQ(Shape(), "a(b) c(d d2) e");
  C->MoveTo(E, fcnaInsert);
  EXPECT_EQ(Shape(), "a(b) c(d d2) e") << "before its own next sibling: unchanged";
}

TEST_F(TreeNodesTest, SortingByTextKeepsSiblingsInOrderAsTheyAreRenamed) {
  for (const char* t : {"pear", "Apple", "fig"}) Add(nullptr, t);
  Tree->SetSortType(fcstText);
  EXPECT_EQ(Shape(), "Apple fig pear");
  // The renamed first node has to move to the end without another call to sort.
  Tree->Items()->GetFirstNode()->SetText("zucchini");
  EXPECT_EQ(Shape(), "fig pear zucchini");
}

std::vector<uint8_t> Written(TfcTreeNodes* Nodes) {
  TMemoryStream stream;
  Nodes->WriteData(&stream);
  return stream.Bytes();
}

TEST_F(TreeNodesTest, StreamingWritesTheRecordLayout) {
  EXPECT_EQ(Written(Tree->Items()), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(Tree->StreamVersion, 1);
  TfcTreeNode* n = Add(nullptr, std::string(300, 'x'));
  n->StringData1 = "ab";
  n->SetData(0x01020304);
  std::vector<uint8_t> bytes = Written(Tree->Items());
  // Four bytes at the head, four for the size, the record, then StringData1. The record is 294
  // long: 39 bytes up to and including the text's length at offset 38, then 255 bytes of text. The
  // size leaves out the two bytes of "ab".
  ASSERT_EQ(bytes.size(), 4u + 4 + 294 + 2);
  // 294 is 1 * 256 + 38, low byte first.
  EXPECT_EQ(bytes[4], 38) << "Size 294";
  EXPECT_EQ(bytes[5], 1);
  EXPECT_EQ(bytes[8 + 22], 4) << "Data, little-endian";
  EXPECT_EQ(bytes[8 + 26], 2) << "length of StringData1";
  EXPECT_EQ(bytes[8 + 38], 255) << "the text is cut to 255 characters";
  EXPECT_EQ(bytes[bytes.size() - 2], 'a');
}

TEST_F(TreeNodesTest, AStreamReadBackReproducesTheTree) {
  Build();
  D->SetCheckboxType(tvctCheckbox);
  D->SetChecked(true);
  D->SetGrayed(true);
  C->StringData2 = "http://example";
  B->SetImageIndex(2);
  B->SetSelectedIndex(5);
  E->SetData(-9);
  // The open state goes into the stream although StreamExpandedNode is not yet set. The option
  // decides at reading, as the second read of the same bytes shows.
  A->Expand(false);
  TMemoryStream stream;
  Tree->Items()->WriteData(&stream);
  Tree->Items()->Clear();
  // Writing leaves the position at the end, where nothing is left to read.
  stream.SetPosition(0);
  Tree->Items()->ReadData(&stream);
  EXPECT_EQ(Shape(), "a(b c(d)) e");
  TfcTreeNodes* items = Tree->Items();
  EXPECT_EQ(items->Items(2)->StringData2, "http://example");
  EXPECT_EQ(items->Items(1)->ImageIndex(), 2);
  EXPECT_EQ(items->Items(1)->SelectedIndex(), 5);
  EXPECT_EQ(items->Items(4)->Data(), -9);
  TfcTreeNode* d = items->Items(3);
  EXPECT_EQ(d->CheckboxType(), tvctCheckbox);
  EXPECT_TRUE(d->Checked());
  EXPECT_TRUE(d->Grayed());
  EXPECT_FALSE(items->GetFirstNode()->Expanded()) << "expansion only with StreamExpandedNode";

  Tree->StreamExpandedNode = true;
  stream.SetPosition(0);
  items->ReadData(&stream);
  EXPECT_TRUE(items->GetFirstNode()->Expanded());
}

TEST_F(TreeNodesTest, ATruncatedStreamRaisesAReadError) {
  Build();
  TMemoryStream stream;
  Tree->Items()->WriteData(&stream);
  // The three bytes come off the last record, so reading starts well and fails inside e.
  stream.SetSize(stream.Size() - 3);
  stream.SetPosition(0);
  EXPECT_THROW(Tree->Items()->ReadData(&stream), EReadError);
}

TEST_F(TreeNodesTest, AssignCopiesAnotherTreesNodesAndSelectsTheFirst) {
  Build();
  auto* other = new TfcTreeView(Form);
  other->SetParent(Form);
  other->Items()->Assign(Tree->Items());
  EXPECT_EQ(ShapeOf(other->Items()->GetFirstNode()), "a(b c(d)) e");
  EXPECT_EQ(other->Selected(), other->Items()->GetFirstNode());
  // An Assign that cleared its target before reading the source would leave the tree empty here.
  Tree->Items()->Assign(Tree->Items());
  EXPECT_EQ(Shape(), "a(b c(d)) e") << "assigning a collection to itself keeps it";
}

}  // namespace
