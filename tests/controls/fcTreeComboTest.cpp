// The tree combo: its pop-up shows the tree, the mouse and the keys choose a node, Escape
// restores what was chosen before, typing finds nodes by the beginning of their texts, and
// the closed combo paints the chosen node's image.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/fcTreeCombo.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcComboDriver.h"

namespace {

// Puts a combo with a small tree and a second edit on a shown form and counts what the combo's
// events report. In tree order the nodes are Alpha, Beta, Beta child, Gamma, Gold, Omega; Nodes
// holds only the five top ones, so Nodes[2] is Gamma while its absolute index is 3. The combo gets
// the focus before a test starts, since the key tests need it.
class TreeComboTest : public testing::Test, protected FcComboDriver {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 360);
    OtherEdit = new TCustomEdit(Form);
    OtherEdit->SetParent(Form);
    OtherEdit->SetBounds(10, 300, 100, 20);
    Combo = new TfcTreeCombo(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, 21);
    Combo->SetStyle(csDropDownList);
    Combo->OnSelectionChange = [this](TObject*) { ++SelectionChanges; };
    Combo->OnCloseUp = [this](TObject*, bool Select) {
      ++CloseUps;
      LastAccept = Select;
    };
    Form->Show();
    // The pointer finds the pop-up's button only where the screen shows it.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    for (const char* text : {"Alpha", "Beta", "Gamma", "Gold", "Omega"})
      Nodes.push_back(Combo->Items()->AddChild(nullptr, text));
    Child = Combo->Items()->AddChild(Nodes[1], "Beta child");
    Combo->SetFocus();
    Settle();
  }
  void TearDown() override { delete Form; }

  void Open() {
    ClickButtonOf(Combo);
    ASSERT_TRUE(Combo->IsDroppedDown());
  }
  // The middle of a node's row in the pop-up tree.
  TPoint RowPoint(TfcTreeNode* Node) {
    // The rectangle is that of the text alone, so 3 pixels from its left is on the label itself
    // and not on an indent or image.
    const TRect r = Node->DisplayRect(true);
    return {r.Left + 3, (r.Top + r.Bottom) / 2};
  }
  // The pointer rests on a node (the first move only marks where the pointer is).
  void Hover(TfcTreeNode* Node) {
    const TPoint p = RowPoint(Node);
    TestInput::MouseMove(Combo->TreeView(), p.X, p.Y - 1);
    TestInput::MouseMove(Combo->TreeView(), p.X, p.Y);
    Settle();
  }
  // What a program does to set the value: the text, and the node selected in the tree.
  void Choose(TfcTreeNode* Node) {
    Combo->SetText(Node->Text());
    Combo->TreeView()->SelectNode(Node);
  }
  std::string Selected() const {
    return Combo->Text().substr(Combo->SelStart(), Combo->SelLength());
  }

  TfcTreeCombo* Combo = nullptr;
  TCustomEdit* OtherEdit = nullptr;
  std::vector<TfcTreeNode*> Nodes;
  TfcTreeNode* Child = nullptr;
  int SelectionChanges = 0;
  int CloseUps = 0;
  bool LastAccept = false;
};

// A name wider than the box, selected whole as the pop-up opens, shows its beginning.
TEST_F(TreeComboTest, AnOpenedComboShowsTheStartOfANameTooWideForIt) {
  Combo->SetStyle(csDropDown);
  Combo->SetWidth(60);
  // One letter and thirty blanks: if the box were scrolled to the end of the text, only blanks
  // would be in view.
  const std::string wide = "W" + std::string(30, ' ');
  Combo->Items()->AddChild(nullptr, wide);
  Combo->SetText(wide);
  Settle();
  Open();
  EXPECT_EQ(Combo->SelStart(), 0);
  EXPECT_EQ(Combo->SelLength(), static_cast<int>(wide.size()));
  // Inside the selection's band only blanks would leave nothing of the text colour.
  auto pixels = TestInput::Grab(Combo);
  const auto is = [&](int X, int Y, TColor Color) {
    return pixels->Canvas()->Pixels(X, Y) == ColorToRGB(Color);
  };
  int letter = 0;
  for (int y = 0; y < Combo->Height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < Combo->Width(); ++x)
      if (is(x, y, clHighlight)) {
        if (first < 0) first = x;
        last = x;
      }
    // Text colour counts only between the first and last highlighted column of a row, so equal
    // pixels outside the band are left out; a row without highlight has first at -1 and adds
    // nothing.
    for (int x = first + 1; first >= 0 && x < last; ++x) letter += is(x, y, clHighlightText);
  }
  EXPECT_GT(letter, 5) << "the W, drawn in the selection's text colour";
}

TEST_F(TreeComboTest, RightToLeftAWiderPopUpKeepsTheCombosRightEdge) {
  Combo->SetBiDiMode(bdRightToLeft);
  Combo->SetDropDownWidth(240);
  // At Left 150 the combo ends at 300 in the form, so a 240 pixel wide pop-up that keeps this
  // right edge has room to reach left to 60.
  Combo->SetLeft(150);
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  Settle();
  EXPECT_EQ(Combo->ButtonHost()->Left(), 0);
  Open();
  const TRect popup = Combo->PopupPanel()->BoundsRect();
  EXPECT_GT(popup.Width(), Combo->Width());
  EXPECT_EQ(popup.Right, Form->ClientToScreen({Combo->BoundsRect().Right, 0}).X);
}

// A program may open the pop-up as its form is shown, before a window manager has placed the
// form on the screen: the pop-up follows the combo to where the form comes to lie.
TEST_F(TreeComboTest, APopUpOpenedBeforeItsFormIsPlacedStaysUnderTheCombo) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(400, 40, 200, 120);
  auto* combo = new TfcTreeCombo(form.get());
  combo->SetParent(form.get());
  combo->SetBounds(10, 10, 150, 21);
  combo->Items()->AddChild(nullptr, "Alpha");
  form->Show();
  // DropDown has to come before the wait, since the test is about a pop-up that is already open
  // when the form gets its place. Both positions are read after the wait, in screen coordinates.
  combo->DropDown();
  ASSERT_TRUE(TestInput::WaitUntilShown(form.get()));
  Settle();
  ASSERT_TRUE(combo->IsDroppedDown());
  const TPoint below = combo->Parent()->ClientToScreen({combo->Left(), combo->BoundsRect().Bottom});
  EXPECT_EQ(combo->PopupPanel()->BoundsRect().TopLeft(), below);
  combo->CloseUp(false);
}

TEST_F(TreeComboTest, ThePopUpShowsTheTreeBelowTheComboWithTheCurrentNodeHighlighted) {
  // Only the text is set here; that Gamma is then selected in the tree shows that opening looks
  // the node up by its text.
  Combo->SetText("Gamma");
  Open();
  TfcPopupTreeView* tree = Combo->TreeView();
  const TPoint comboOnScreen = Combo->ClientToScreen({0, 0});
  const TPoint treeOnScreen = tree->ClientToScreen({0, 0});
  EXPECT_GE(treeOnScreen.Y, comboOnScreen.Y + Combo->ClientHeight());
  EXPECT_EQ(tree->Selected(), Nodes[2]);
  // Opening collapses the tree down to the current node.
  EXPECT_FALSE(Nodes[1]->Expanded());
  std::unique_ptr<TBitmap> shot = TestInput::Grab(tree);
  const TRect gamma = Nodes[2]->DisplayRect(true);
  const TRect alpha = Nodes[0]->DisplayRect(true);
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(gamma.Left + 1, gamma.Top + 1)),
            ColorToRGB(clHighlight));
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(alpha.Left + 1, alpha.Top + 1)),
            ColorToRGB(clWindow));
}

TEST_F(TreeComboTest, ReleasingTheMouseOnANodeChoosesIt) {
  Open();
  Hover(Nodes[3]);
  // Hovering already moves the tree's selection. The value is taken by the click, with one
  // selection change and one close-up in all.
  EXPECT_EQ(Combo->TreeView()->Selected(), Nodes[3]);
  const TPoint p = RowPoint(Nodes[3]);
  TestInput::MouseClick(Combo->TreeView(), p.X, p.Y);
  Settle();
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Gold");
  EXPECT_EQ(SelectionChanges, 1);
  EXPECT_EQ(CloseUps, 1);
  EXPECT_TRUE(LastAccept);
  EXPECT_TRUE(Combo->Modified());
  EXPECT_TRUE(Combo->Focused());
}

TEST_F(TreeComboTest, EscapeRestoresTheNodeAndTheTextAfterHoveringAndWalking) {
  Combo->SetText("Beta");
  Open();
  Hover(Nodes[4]);
  // Up goes from the hovered Omega to Gold and writes the text at once, so Escape has both the
  // text and the selection to put back.
  Key(VK_UP);
  EXPECT_EQ(Combo->Text(), "Gold");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Beta");
  EXPECT_EQ(Combo->TreeView()->Selected(), Nodes[1]);
  EXPECT_EQ(CloseUps, 1);
  EXPECT_FALSE(LastAccept);
}

TEST_F(TreeComboTest, AcceptingTheNodeAlreadyChosenChangesNothing) {
  Combo->SetText("Beta");
  Combo->SetModified(false);
  Open();
  Key(VK_RETURN);
  EXPECT_EQ(CloseUps, 1);
  EXPECT_TRUE(LastAccept);
  EXPECT_EQ(SelectionChanges, 0);
  EXPECT_FALSE(Combo->Modified());
}

TEST_F(TreeComboTest, ArrowKeysInTheClosedComboChangeTheValueAtOnceInTreeOrder) {
  Choose(Nodes[1]);
  Key(VK_DOWN);
  // Closed, the walk goes through collapsed branches too.
  EXPECT_EQ(Combo->Text(), "Beta child");
  EXPECT_EQ(SelectionChanges, 1);
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Gamma");
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Combo->Text(), "Beta");
  // The walk goes Beta, Beta child, Gamma, Beta child, Beta, and each of its four steps reports a
  // change.
  EXPECT_EQ(SelectionChanges, 4);
  EXPECT_FALSE(Combo->IsDroppedDown());
}

TEST_F(TreeComboTest, KeysInTheOpenPopUpWalkTheVisibleNodesAndEnterTakesTheNode) {
  Combo->SetText("Alpha");
  Open();
  // Beta is collapsed in the pop-up, so two steps from Alpha pass Beta and land on Gamma without
  // stopping at Beta child.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Combo->TreeView()->Selected(), Nodes[2]);
  Key(VK_END, {ssCtrl});
  EXPECT_EQ(Combo->TreeView()->Selected(), Nodes[4]);
  Key(VK_RETURN);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Omega");
  EXPECT_TRUE(LastAccept);
}

TEST_F(TreeComboTest, UnselectableNodesAreSkippedByKeysTypingAndTheMouse) {
  static_cast<TfcTreeComboTreeNode*>(Nodes[2])->Selectable = false;
  Choose(Child);
  // Gamma follows Beta child in tree order and also starts with g, so the step down would land on
  // it, and the typed letter could find it, if it were not passed over.
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Gold");
  Type("g");
  EXPECT_EQ(Combo->Text(), "Gold");
  Open();
  Hover(Nodes[2]);
  EXPECT_NE(Combo->TreeView()->Selected(), Nodes[2]);
  const TPoint p = RowPoint(Nodes[2]);
  TestInput::MouseClick(Combo->TreeView(), p.X, p.Y);
  Settle();
  EXPECT_TRUE(Combo->IsDroppedDown());
}

TEST_F(TreeComboTest, TypingCompletesToTheFirstMatchingNodeAndBackspaceShrinksThePrefix) {
  Combo->SetText("Alpha");
  Combo->SelectAll();
  // SelectAll lets the first letter replace Alpha. The search ignores case and keeps the typed
  // part as a prefix, with the completed rest selected: "go" gives Gold with "ld" selected.
  Type("go");
  EXPECT_EQ(Combo->Text(), "Gold");
  EXPECT_EQ(Selected(), "ld");
  EXPECT_EQ(Combo->TreeView()->Selected(), Nodes[3]);
  // Backspace shortens the prefix to "G" and leaves Gold standing, so the next letter searches for
  // "Ga".
  Key(VK_BACK);
  EXPECT_EQ(Selected(), "old");
  Type("a");
  EXPECT_EQ(Combo->Text(), "Gamma");
  EXPECT_EQ(Selected(), "mma");
  // No node starts with "Gx": the value stays.
  Type("x");
  EXPECT_EQ(Combo->Text(), "Gamma");
  EXPECT_FALSE(Combo->IsDroppedDown());
}

TEST_F(TreeComboTest, TypingSearchesOnFromTheChosenNodeAndWrapsToTheFirst) {
  Combo->SetText("Omega");
  Combo->SelectAll();
  Type("A");
  EXPECT_EQ(Combo->Text(), "Alpha");
  Combo->SelectAll();
  Type("b");
  EXPECT_EQ(Combo->Text(), "Beta");
  Combo->SelectAll();
  // The search includes the chosen node itself: Beta matches again and stays, although Beta child
  // begins with b too.
  Type("b");
  EXPECT_EQ(Combo->Text(), "Beta");
}

TEST_F(TreeComboTest, PageDownMovesByAPopUpHeightOfVisibleNodesOrToTheLast) {
  for (int i = 0; i < 30; ++i) Combo->Items()->AddChild(nullptr, "Extra " + std::to_string(i));
  Combo->SetText("Alpha");
  Open();
  TfcPopupTreeView* tree = Combo->TreeView();
  // A page is the number of whole rows in the tree's height plus one: a height of 165 with rows of
  // 16 would give 10 + 1 = 11 steps.
  const int steps = tree->Height() / tree->ItemHeight() + 1;
  Key(VK_NEXT);
  TfcTreeNode* expected = Nodes[0];
  for (int i = 0; i < steps; ++i) expected = expected->GetNextVisible();
  EXPECT_EQ(tree->Selected(), expected);
  for (int i = 0; i < 10; ++i) Key(VK_NEXT);
  EXPECT_EQ(tree->Selected()->Text(), "Extra 29");
}

TEST_F(TreeComboTest, TheClosedComboPaintsTheImageOfTheNodeItsTextNames) {
  TImageList images(nullptr);
  images.SetWidth(8);
  images.SetHeight(8);
  TBitmap red;
  red.SetSize(8, 8);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 8, 8));
  images.Add(&red, nullptr);
  Combo->SetImages(&images);
  Nodes[2]->SetImageIndex(0);
  Nodes[3]->SetImageIndex(-1);
  OtherEdit->SetFocus();
  // Pixel 6, 8 lies where the combo draws the image, so red there means that the text has led to
  // Gamma's node. The focus was moved to the other edit first, so the combo is painted without it.
  auto imagePixel = [this] {
    Settle();
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Combo);
    return ColorToRGB(shot->Canvas()->Pixels(6, 8));
  };
  Combo->SetText("Gamma");
  EXPECT_EQ(imagePixel(), clRed);
  Combo->SetText("Gold");
  EXPECT_NE(imagePixel(), clRed);
  Combo->SetText("Nothing like it");
  EXPECT_NE(imagePixel(), clRed);
  // A renamed node takes its image with it.
  Nodes[2]->SetText("Delta");
  Combo->SetText("Delta");
  EXPECT_EQ(imagePixel(), clRed);
  Combo->SetImages(nullptr);
}

TEST_F(TreeComboTest, AClickOutsideThePopUpClosesItWithoutTakingTheNodeUnderThePointer) {
  Choose(Nodes[0]);
  Open();
  Hover(Nodes[4]);
  // The hover has selected Omega, so closing has to put Alpha back in the tree as well as keep it
  // in the text.
  TestInput::MouseClick(Form, 250, 250);
  Settle();
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_FALSE(LastAccept);
  EXPECT_EQ(Combo->Text(), "Alpha");
  EXPECT_EQ(Combo->TreeView()->Selected(), Nodes[0]);
}

TEST_F(TreeComboTest, DraggingBelowThePopUpScrollsTheSelectionAndReleasingTakesIt) {
  for (int i = 0; i < 30; ++i) Combo->Items()->AddChild(nullptr, "Extra " + std::to_string(i));
  Open();
  TfcPopupTreeView* tree = Combo->TreeView();
  Hover(Nodes[0]);
  const TPoint p = RowPoint(Nodes[0]);
  TestInput::MousePress(tree, mbLeft, p.X, p.Y);
  // The pointer is held 20 pixels under the tree with the button down, and the scroll timer moves
  // the selection on from there. Index 8 is "Extra 2", as the first six nodes have 0 to 5.
  TestInput::MouseMove(tree, p.X, tree->Height() + 20, {ssLeft});
  TestInput::WaitUntil([&] { return tree->Selected()->AbsoluteIndex() >= 8; });
  EXPECT_TRUE(tree->ScrollTimerActive());
  const std::string reached = tree->Selected()->Text();
  EXPECT_GE(tree->Selected()->AbsoluteIndex(), 8);
  TestInput::MouseRelease(tree, mbLeft, p.X, tree->Height() + 20);
  Settle();
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_FALSE(tree->ScrollTimerActive());
  // The timer may move on between reading the node and the release, so only the first five letters
  // are compared, "Extra", which the nodes from index 6 on share.
  EXPECT_EQ(Combo->Text().substr(0, 5), reached.substr(0, 5));
  EXPECT_TRUE(LastAccept);
}

TEST_F(TreeComboTest, TheClearKeysEmptyAClosedListStyleComboOnlyWhenAllowed) {
  struct Case {
    bool Allow;
    uint16_t K;
    std::string Left;
  };
  for (const Case& c : {Case{true, VK_DELETE, ""}, Case{false, VK_DELETE, "Gamma"}}) {
    Combo->SetAllowClearKey(c.Allow);
    Choose(Nodes[2]);
    // With no text selected, Delete has no selection to remove, so an emptied combo can only be
    // the work of the clear key.
    Combo->SetSelLength(0);
    Key(c.K);
    EXPECT_EQ(Combo->Text(), c.Left) << c.Allow;
    EXPECT_EQ(Combo->TreeView()->Selected() == nullptr, c.Left.empty()) << c.Allow;
  }
}

TEST_F(TreeComboTest, NodesKeepWhetherTheyAreSelectableWhenTheTreeWindowIsMadeAgain) {
  static_cast<TfcTreeComboTreeNode*>(Nodes[2])->Selectable = false;
  static_cast<TfcTreeComboTreeNode*>(Child)->Selectable = false;
  // The window is dropped and made again, and the flags have to survive it. The nodes are then
  // read from the tree rather than through the pointers in Nodes, and GetNext also enters
  // branches, which puts Beta child before Gamma.
  Combo->TreeView()->RecreateWnd();
  Combo->TreeView()->HandleNeeded();
  std::vector<std::string> unselectable;
  for (TfcTreeNode* n = Combo->Items()->GetFirstNode(); n; n = n->GetNext())
    if (!static_cast<TfcTreeComboTreeNode*>(n)->Selectable) unselectable.push_back(n->Text());
  EXPECT_EQ(unselectable, std::vector<std::string>({"Beta child", "Gamma"}));
  EXPECT_EQ(Combo->Items()->Count(), 6);
}

}  // namespace
