/*
 * Drives a tree view on a real form and checks what it reports and draws. Tests build nodes
 * through the fixture's Add, act on the tree by calls or by simulated mouse and key input, and
 * then compare node state, texts, logged events or pixel rectangles. Event handlers are lambdas
 * that write into locals of the test, so those locals must outlive the events. Where a change can
 * give the tree a new window, nodes are fetched again or compared by text, because earlier node
 * pointers may no longer hold.
 */
#include <chrono>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcTreeViewFixture.h"

namespace {

class TreeViewTest : public TreeViewFixture {
 protected:
  // An image list of Count solid 16 x 16 images.
  TImageList* MakeImages(int Count, int Size = 16) {
    // The form is given as owner, so a test passes the list on and does not delete it.
    auto* list = new TImageList(Form);
    list->SetWidth(Size);
    list->SetHeight(Size);
    TBitmap strip;
    // One bitmap carries all the images side by side: MakeImages(3, 12) paints 36 x 12 pixels,
    // which the list cuts by its own width into three. That is why the list's width and height are
    // set before Add.
    strip.SetSize(Size * Count, Size);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, Size * Count, Size));
    list->Add(&strip, nullptr);
    return list;
  }
};

TEST_F(TreeViewTest, WithAChangeDelayOnlyTheLastOfQuickChangesIsReported) {
  std::vector<TfcTreeNode*> nodes;
  for (const char* t : {"a", "b", "c"}) nodes.push_back(Add(nullptr, t));
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<TfcTreeNode*, Clock::time_point>> changes;
  Tree->OnChange = [&](TfcCustomTreeView*, TfcTreeNode* n) {
    changes.push_back({n, Clock::now()});
  };
  Tree->SetChangeDelay(300);
  // The three selections follow each other with no wait between them, well inside the 300 ms
  // delay, so a and b must go unreported.
  for (TfcTreeNode* n : nodes) Tree->SelectNode(n);
  // Taken after the last selection, so the measured gap can come out a little under the full
  // delay; the check asks for 250 ms instead of 300 to leave room for that and for timer
  // coarseness.
  Clock::time_point last = Clock::now();
  TestInput::WaitUntil([&] { return !changes.empty(); });
  // The condition is never true, so this waits out its limit of 100 and gives a surplus event time
  // to arrive before the changes are counted.
  TestInput::WaitUntil([] { return false; }, 100);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, nodes[2]);
  EXPECT_GE(changes[0].second - last, std::chrono::milliseconds(250));
}

TEST_F(TreeViewTest, ClearingReportsNoSelectionChange) {
  Tree->SelectNode(Add(nullptr, "a"));
  Add(nullptr, "b");
  int events = 0;
  // Both handlers are attached after the selection and the second Add, so the counter sees only
  // what Clear causes.
  Tree->OnChanging = [&](TfcCustomTreeView*, TfcTreeNode*, bool&) { ++events; };
  Tree->OnChange = [&](TfcCustomTreeView*, TfcTreeNode*) { ++events; };
  Tree->Items()->Clear();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(Tree->Selected(), nullptr);
}

TEST_F(TreeViewTest, AShownTreeIsDeletedWithItsNodes) {
  Add(Add(nullptr, "a"), "b");
  ASSERT_TRUE(Tree->HandleAllocated());
  delete Tree;
  // The member is nulled so that nothing reaches the deleted tree through it afterwards.
  Tree = nullptr;
  EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(TreeViewTest, ANewWindowKeepsTheNodesTheSelectionAndTheFirstVisibleNode) {
  for (int i = 0; i < 30; ++i) Add(nullptr, "n" + std::to_string(i));
  // The child comes right after n3 at index 4 and moves the later nodes up by one: Items(10) is n9
  // and Items(12) is n11, the texts checked at the end.
  Add(Tree->Items()->Items(3), "child");
  Tree->SetTopItem(Tree->Items()->Items(10));
  Tree->SelectNode(Tree->Items()->Items(12));
  // Taken as a string before the colour changes, so the comparison does not depend on node
  // pointers surviving.
  std::string shape = Shape();
  Tree->SetColor(clYellow);
  Settle();
  EXPECT_EQ(Shape(), shape);
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Text(), "n11");
  EXPECT_EQ(Tree->TopItem()->Text(), "n9");
  EXPECT_EQ(Tree->GetBkColor(), clYellow);
}

TEST_F(TreeViewTest, FindNodeByTextIgnoresAsciiCaseOnly) {
  TfcTreeNode* arial = Add(nullptr, "Arial");
  TfcTreeNode* umlaut = Add(nullptr, "\xC3\x84pfel");  // "Äpfel"
  TfcTreeNode* child = Add(umlaut, "Courier");
  // A text apart from the label; the FindNodeByText overload called with 1 searches it, so MONO
  // finds this node although it is labelled Courier.
  child->StringData1 = "mono";
  TfcTreeNodes* items = Tree->Items();
  EXPECT_EQ(Tree->FindNodeByText(items, "arial", false), arial);
  EXPECT_EQ(Tree->FindNodeByText(items, "\xC3\x84PFEL", false), umlaut);
  // The two letters differ in their second UTF-8 byte, 84 against A4. Only ASCII letters are
  // folded, so they stay different while PFEL matches pfel.
  EXPECT_EQ(Tree->FindNodeByText(items, "\xC3\xA4pfel", false), nullptr) << "ä is not Ä";
  EXPECT_EQ(Tree->FindNodeByText(items, "COURIER", false), child);
  EXPECT_EQ(Tree->FindNodeByText(items, "courier", true), nullptr) << "its parent is collapsed";
  EXPECT_EQ(Tree->FindNodeByText(items, "MONO", 1, false), child);
  EXPECT_EQ(Tree->FindNodeByText(items, "nothing", false), nullptr);
}

TEST_F(TreeViewTest, TheTextOfANodeWithoutImageSlotCountsAsItsLabel) {
  Tree->SetImages(MakeImages(2));
  TfcTreeNode* plain = Add(nullptr, "plain");
  TfcTreeNode* bare = Add(nullptr, "bare");
  bare->SetImageIndex(-2);
  TRect text = bare->DisplayRect(true);
  // 17 is the 16 pixel width of the image plus one.
  EXPECT_EQ(text.Left, plain->DisplayRect(true).Left - 17) << "the text takes the image's place";
  TfcHitTests hits = Tree->GetHitTestInfoAt(text.Left + 2, text.Top + 3);
  EXPECT_TRUE(hits.Contains(htOnLabel));
  EXPECT_FALSE(hits.Contains(htOnIcon));
  // The same X in the other row lies 15 pixels left of that row's label (17 less the 2 added),
  // which is over its image.
  hits = Tree->GetHitTestInfoAt(text.Left + 2, plain->DisplayRect(true).Top + 3);
  EXPECT_TRUE(hits.Contains(htOnIcon)) << "the same place on a node with an image";
}

TEST_F(TreeViewTest, ExpandingAskedByTheMouseCanBeRefusedAndIsReported) {
  TfcTreeNode* a = Add(nullptr, "a");
  Add(a, "b");
  bool allow = false;
  std::vector<std::string> log;
  Tree->OnExpanding = [&](TfcCustomTreeView*, TfcTreeNode*, bool& Allow) {
    log.push_back("expanding");
    Allow = allow;
  };
  Tree->OnExpanded = [&](TfcCustomTreeView*, TfcTreeNode*) { log.push_back("expanded"); };
  TRect row = a->DisplayRect(false);
  // A root node has its button in the first indent step, so half the indent across and half the
  // row down hits its middle.
  TPoint button{Tree->Indent() / 2, (row.Top + row.Bottom) / 2};
  TestInput::MouseClick(Tree, button.X, button.Y);
  EXPECT_FALSE(a->Expanded());
  allow = true;
  TestInput::MouseClick(Tree, button.X, button.Y);
  EXPECT_TRUE(a->Expanded());
  // The refused click leaves only "expanding"; the allowed one adds "expanding" and "expanded". An
  // "expanded" after the first click would show that the refusal was ignored.
  EXPECT_EQ(log, (std::vector<std::string>{"expanding", "expanding", "expanded"}));
}

TEST_F(TreeViewTest, LabelEditingEndsWithTheTextOrIsCancelled) {
  Tree->SetOptions(Tree->Options() + TfcTreeViewOptions{tvoEditText});
  TfcTreeNode* n = Add(nullptr, "old");
  // The checkbox gives Space a visible effect, which later shows whether the tree has its keys
  // back after the edit.
  n->SetCheckboxType(tvctCheckbox);
  Tree->SetFocus();
  Tree->SelectNode(n);
  std::string edited;
  // The text comes by reference, so the handler can change what is stored: it sees "new", appends
  // "!", and the node ends up with "new!".
  Tree->OnEdited = [&](TfcCustomTreeView*, TfcTreeNode*, std::string& S) {
    edited = S;
    S += "!";
  };
  TPoint p = LabelPoint(n);
  TestInput::MouseClick(Tree, p.X, p.Y);
  ASSERT_TRUE(Tree->IsEditing());
  EXPECT_EQ(Tree->EditingNode, n);
  TestInput::TypeText(Form, "new");
  TestInput::KeyPress(Form, VK_ESCAPE);
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(Tree->EditingNode, nullptr);
  EXPECT_EQ(n->Text(), "old");
  TestInput::KeyPress(Form, VK_SPACE);
  EXPECT_TRUE(n->Checked()) << "Space toggles the box again after the edit";

  // Starts the second edit by the node's id, without a click.
  Tree->EditLabel(n->ItemId);
  TestInput::TypeText(Form, "new");
  TestInput::KeyPress(Form, VK_RETURN);
  EXPECT_EQ(edited, "new");
  EXPECT_EQ(n->Text(), "new!");
}

TEST_F(TreeViewTest, RemovingTheStateImagesRecreatesTheWindowAndKeepsRoomForBoxes) {
  TfcTreeNode* box = Add(nullptr, "box");
  box->SetCheckboxType(tvctCheckbox);
  TfcTreeNode* plain = Add(nullptr, "plain");
  // Both nodes are on the same level, so the distance between their labels is just the room the
  // box takes: 16 without state images, then the 12 pixel width of the images set below.
  int boxRoom = box->DisplayRect(true).Left - plain->DisplayRect(true).Left;
  EXPECT_EQ(boxRoom, 16);
  Tree->SetStateImages(MakeImages(3, 12));
  EXPECT_EQ(box->DisplayRect(true).Left - plain->DisplayRect(true).Left, 12);
  // Counted rather than compared by address: a node made again may reuse a freed one's.
  int made = 0;
  // The node factory is wrapped so that each node made is counted while the original still builds
  // it.
  TfcTreeNodeClass makeNode = Tree->NodeClass;
  Tree->NodeClass = [&](TfcTreeNodes* Owner) {
    ++made;
    return makeNode(Owner);
  };
  Tree->SetStateImages(nullptr);
  // Fetched from the tree again, as the nodes held in box and plain have been replaced by now.
  TfcTreeNode* first = Tree->Items()->GetFirstNode();
  EXPECT_EQ(made, 2) << "the nodes were made again for the new window";
  EXPECT_EQ(first->CheckboxType(), tvctCheckbox);
  EXPECT_EQ(first->DisplayRect(true).Left - first->GetNextSibling()->DisplayRect(true).Left, 16);
  // The wrapper refers to locals of this test, so the original factory goes back before they end.
  Tree->NodeClass = makeNode;
}

}  // namespace
