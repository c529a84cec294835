/*
 * Drives whole drags with simulated mouse events and checks them against a log. SetUp hangs
 * handlers on the drag events and the click; each writes a short entry into Log, and Events joins
 * the entries into one string, so a comparison covers the order and the number of events at once.
 * A drag is made of a press, moves and a release in that order, for which PressOnB, Move,
 * DragBOverD and Release are the steps.
 */
#include <string>
#include <vector>

#include "framework/DragImageList.h"
#include "framework/DragObject.h"
#include "framework/ImageList.h"
#include "tests/controls/fcTreeViewFixture.h"

namespace {

// A three-level tree "a(b(c)) d" that drags automatically and writes down its drag events.
class TreeViewDragTest : public TreeViewFixture {
 protected:
  void SetUp() override {
    TreeViewFixture::SetUp();
    A = Add(nullptr, "a");
    B = Add(A, "b");
    C = Add(B, "c");
    D = Add(nullptr, "d");
    // Opens the tree so that b has a row to press on.
    Tree->FullExpand();
    Tree->SetDragMode(dmAutomatic);
    Tree->OnStartDrag = [this](TObject*, TDragObject*&) { Log.push_back("start"); };
    Tree->OnDragOver = [this](TObject*, TObject* Source, int X, int Y, TDragState State,
                              bool& Accept) {
      // The node under the pointer and the drop target should agree while the pointer is over the
      // tree. The log marks a difference, which is expected on leaving.
      TfcTreeNode* under = Tree->GetNodeAt(X, Y);
      TfcTreeNode* target = Tree->DropTarget();
      Log.push_back(std::string(State == dsDragLeave ? "leave " : "over ") +
                    (target ? target->Text() : "-") + (under == target ? "" : " (not under)") +
                    (Source == Tree ? "" : " (foreign)"));
      // Comes last because it may free the nodes; the target's text has been read by now.
      if (OnOver) OnOver();
    };
    Tree->OnDragDrop = [this](TObject* Sender, TObject* Source, int, int) {
      TfcTreeNode* target = Tree->DropTarget();
      Log.push_back("drop " + std::string(target ? target->Text() : "-") +
                    (Sender == Tree && Source == Tree ? "" : " (wrong sides)"));
    };
    Tree->OnEndDrag = [this](TObject*, TObject* Target, int, int) {
      // A drag let go outside the tree has another target and logs a plain "end".
      Log.push_back(Target == Tree ? "end on tree" : "end");
    };
    Tree->OnClick = [this](TObject*) { Log.push_back("click"); };
    Settle();
  }
  void Move(TPoint P) { TestInput::MouseMove(Tree, P.X, P.Y, {ssLeft}); }
  // Presses on b's text and moves the pressed mouse by Distance to the right.
  void PressOnB(int Distance) {
    // Distance counts from the press point: 6 is enough to start a drag, 3 is not.
    TPoint p = LabelPoint(B);
    TestInput::MousePress(Tree, mbLeft, p.X, p.Y);
    Move({p.X + Distance, p.Y});
  }
  // Presses on b, starts dragging it and moves over d.
  void DragBOverD() {
    PressOnB(6);
    Move(LabelPoint(D));
  }
  void Release(TPoint P) {
    TestInput::MouseRelease(Tree, mbLeft, P.X, P.Y);
    Settle();
  }
  std::string Events() const {
    std::string s;
    for (const std::string& e : Log) s += (s.empty() ? "" : ", ") + e;
    return s;
  }

  TfcTreeNode *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
  std::vector<std::string> Log;
  // Set by a test that wants to act in the middle of a drag-over event; empty otherwise.
  std::function<void()> OnOver;
};

TEST_F(TreeViewDragTest, ANodeDraggedOntoAnotherIsDroppedThere) {
  PressOnB(2);
  EXPECT_EQ(Events(), "") << "below the threshold nothing starts";
  Move({LabelPoint(B).X + 6, LabelPoint(B).Y});
  EXPECT_EQ(Events(), "start");
  EXPECT_TRUE(Tree->Dragging());
  EXPECT_TRUE(Tree->DragStartedByControl);
  EXPECT_EQ(Tree->DragNode, nullptr) << "only until the drag begins";
  EXPECT_EQ(Tree->Selected(), B);
  EXPECT_TRUE(B->Focused());
  Move(LabelPoint(D));
  // Entering and moving both log as "over", so one mouse move can leave two entries.
  EXPECT_EQ(Events(), "start, over d, over d");
  EXPECT_TRUE(D->DropTarget());
  Release(LabelPoint(D));
  EXPECT_EQ(Events(), "start, over d, over d, drop d, end on tree");
  EXPECT_FALSE(Tree->Dragging());
  EXPECT_EQ(Tree->DragNode, nullptr);
  EXPECT_EQ(Tree->SavedDropTarget, nullptr);
  // The capture must be gone too, or later mouse input would still go to its holder.
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(TreeViewDragTest, AShortMoveOrManualModeLeavesAPlainClick) {
  struct TCase {
    TDragMode Mode;
    int Distance;
  };
  // 3 stays below the threshold; in manual mode even 40 must not start a drag.
  for (TCase c : {TCase{dmAutomatic, 3}, {dmManual, 3}, {dmManual, 40}}) {
    SCOPED_TRACE(std::to_string(c.Mode) + " " + std::to_string(c.Distance));
    Log.clear();
    Tree->SetDragMode(c.Mode);
    // Starts from another selection, so that finding b selected later is the work of the click.
    Tree->SelectNode(A);
    PressOnB(c.Distance);
    Release({LabelPoint(B).X + c.Distance, LabelPoint(B).Y});
    EXPECT_EQ(Events(), "click");
    EXPECT_EQ(Tree->Selected(), B);
    EXPECT_FALSE(Tree->Dragging());
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // Keeps the next round's press on the same spot from counting as part of a double click.
    TestInput::AdvanceTime(1000);
  }
}

TEST_F(TreeViewDragTest, LeavingAndComingBackRestoresTheDropTarget) {
  DragBOverD();
  // The tree's client corner in form coordinates; the point 5 pixels to its left lies on the form,
  // outside the tree.
  TPoint outside = Form->ScreenToClient(Tree->ClientToScreen({0, 0}));
  TestInput::MouseMove(Form, outside.X - 5, outside.Y + 20, {ssLeft});
  EXPECT_FALSE(D->DropTarget()) << "the highlight goes with the pointer";
  // The node loses its highlight while SavedDropTarget remembers it, and DropTarget still answers
  // with it until the pointer is back.
  EXPECT_EQ(Tree->SavedDropTarget, D);
  EXPECT_EQ(Tree->DropTarget(), D) << "kept aside";
  Move(LabelPoint(D));
  EXPECT_TRUE(D->DropTarget());
  EXPECT_EQ(Tree->SavedDropTarget, nullptr);
  Release(LabelPoint(D));
  EXPECT_EQ(Events(),
            "start, over d, over d, leave d (not under), over d, over d, drop d, end on tree");
}

TEST_F(TreeViewDragTest, AReleaseOutsideTheTreeDropsNothing) {
  DragBOverD();
  TPoint outside = Form->ScreenToClient(Tree->ClientToScreen({0, 0}));
  TestInput::MouseMove(Form, outside.X - 5, outside.Y + 20, {ssLeft});
  TestInput::MouseRelease(Form, mbLeft, outside.X - 5, outside.Y + 20);
  Settle();
  // There is no drop entry, and the remembered target must be cleared by the end of the drag,
  // since the pointer never comes back to do it.
  EXPECT_EQ(Events(), "start, over d, over d, leave d (not under), end");
  EXPECT_EQ(Tree->SavedDropTarget, nullptr);
}

TEST_F(TreeViewDragTest, ClearingTheTreeWhileDraggingLeavesNothingDangling) {
  // Frees the dragged node and the node under the pointer while the tree is still handling the
  // event.
  OnOver = [this] { Tree->Items()->Clear(); };
  DragBOverD();
  EXPECT_EQ(Tree->Items()->Count(), 0);
  EXPECT_EQ(Tree->DropTarget(), nullptr);
  // A bare point, because no node is left to take a label point from.
  Move({20, 20});
  Release({20, 20});
  EXPECT_EQ(Tree->SavedDropTarget, nullptr);
  EXPECT_EQ(Tree->DragNode, nullptr);
  EXPECT_FALSE(Tree->Dragging());
}

TEST_F(TreeViewDragTest, TheNodesPictureFollowsThePointerByItsHotSpot) {
  auto* images = new TImageList(Form);
  TBitmap red;
  red.SetSize(16, 16);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(&red, nullptr);
  Tree->SetImages(images);
  // Takes the red image from the other nodes, so that red can come only from b's row or from the
  // drag picture.
  for (TfcTreeNode* n : {A, B, C, D}) n->SetImageIndex(-1);
  B->SetImageIndex(0);
  Settle();
  EXPECT_EQ(Tree->GetDragImages(), nullptr) << "no picture before a drag";
  PressOnB(6);
  // Empty space below the last row, away from b's own image.
  TPoint p{150, LabelPoint(D).Y + 30};
  Move(p);
  ASSERT_NE(Tree->GetDragImages(), nullptr);
  EXPECT_EQ(Tree->GetDragImages()->DragHotspot(), (TPoint{2, 2}));
  Settle();
  // The pointer in the grab, which shows the whole window, border included.
  TPoint origin = Form->ClientToScreen({Tree->Left(), Tree->Top()});
  TPoint pointer = Tree->ClientToScreen(p);
  // The hot spot (2, 2) puts the picture's top 2 above the pointer, and half an item height
  // further down is its middle. With a height of 16 that is 6 below the pointer.
  int x = pointer.X - origin.X, y = pointer.Y - origin.Y - 2 + Tree->ItemHeight() / 2;
  auto shot = TestInput::Grab(Tree);
  int leftmost = -1;
  // Goes from left to right and stops at the first red pixel; -1 means that none was found.
  for (int i = x - 10; i < x + 10 && leftmost < 0; ++i)
    if (shot->Canvas()->Pixels(i, y) == clRed) leftmost = i;
  EXPECT_EQ(leftmost, x - 2) << "the picture's corner is two pixels left of the pointer";
  Release(p);
  shot = TestInput::Grab(Tree);
  EXPECT_NE(shot->Canvas()->Pixels(x, y), clRed) << "gone with the drag";
}

}  // namespace
