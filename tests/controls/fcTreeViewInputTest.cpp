/*
 * Sends clicks, mouse moves and key presses to a tree and checks what they change: boxes,
 * multi-selection, expansion, links and hints. Click points come from the tree's own geometry, so
 * they follow the item height and the font. Where two clicks could fall together, AdvanceTime
 * stands between them, because a quick second click at the same place would count as half of a
 * double click. Handlers count or list their calls, which shows missing events as well as surplus
 * ones.
 */
#include <string>
#include <vector>

#include "framework/Keyboard.h"
#include "framework/Shell.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcTreeViewFixture.h"

namespace {

// A tree whose box, button and hint geometry and hint clock the tests can reach.
class TProbeTree : public TfcTreeView {
 public:
  using TfcCustomTreeView::ButtonCellRect;
  using TfcCustomTreeView::CellCenter;
  using TfcCustomTreeView::HintTimerTick;
  using TfcCustomTreeView::LineX;
  using TfcTreeView::TfcTreeView;
};

class TreeInputTest : public TreeViewFixture {
 protected:
  void SetUp() override {
    TreeViewFixture::SetUp();
    // Both pointers are set to the new tree: Add works through Tree, the protected geometry calls
    // through Probe.
    delete Tree;
    Tree = Probe = new TProbeTree(Form);
    Tree->SetBounds(10, 10, 220, 200);
    Tree->SetParent(Form);
    Settle();
  }
  void ClickBox(TfcTreeNode* Node, TShiftState Shift = {}) {
    TRect cell = Probe->ButtonCellRect(Node);
    // The box begins just right of the button cell. For a cell 16 high it is 13 pixels wide, so 6
    // pixels in is next to its middle.
    TestInput::MouseClick(Tree, cell.Right + 6, TProbeTree::CellCenter(cell).Y, mbLeft, Shift);
  }
  void ClickLabel(TfcTreeNode* Node, TShiftState Shift = {}) {
    TPoint p = LabelPoint(Node);
    TestInput::MouseClick(Tree, p.X, p.Y, mbLeft, Shift);
  }
  TPoint ButtonPoint(TfcTreeNode* Node) {
    // The middle of the plus or minus sign: the column of the tree line crossed with the centre
    // row of the cell.
    return {Probe->LineX(Node), TProbeTree::CellCenter(Probe->ButtonCellRect(Node)).Y};
  }
  // The multi-selected nodes' texts in tree order.
  std::string MultiSelected() {
    std::string s;
    for (TfcTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
      if (n->MultiSelected()) s += n->Text();
    return s;
  }
  THintWindow* ShownHint() {
    // The hint window is a component of the tree and is looked up by its type; finding none is
    // what the tests take for no hint.
    for (int i = 0; i < Tree->ComponentCount(); ++i)
      if (auto* hint = dynamic_cast<TfcTreeHintWindow*>(Tree->Components(i))) return hint;
    return nullptr;
  }

  TProbeTree* Probe = nullptr;
};

TEST_F(TreeInputTest, ARadioBoxChecksItselfAndUnchecksItsSibling) {
  TfcTreeNode* a = Add(nullptr, "a");
  TfcTreeNode* b = Add(nullptr, "b");
  for (TfcTreeNode* n : {a, b}) n->SetCheckboxType(tvctRadioGroup);
  a->SetChecked(true);
  int toggles = 0;
  // Set after a was checked by code, so the counter sees the clicks alone.
  Tree->OnToggleCheckbox = [&](TfcCustomTreeView*, TfcTreeNode*) { ++toggles; };
  ClickBox(b);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_EQ(toggles, 1);
  TestInput::AdvanceTime(1000);
  ClickBox(b);
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(toggles, 1) << "a second click changes nothing";
}

TEST_F(TreeInputTest, AThreeStateBoxCyclesThroughCheckedAndGrayed) {
  Tree->SetOptions(Tree->Options() + TfcTreeViewOptions{tvo3StateCheckbox});
  TfcTreeNode* n = Add(nullptr, "n");
  n->SetCheckboxType(tvctCheckbox);
  std::vector<std::pair<bool, bool>> states;
  for (int i = 0; i < 3; ++i) {
    TestInput::AdvanceTime(1000);
    ClickBox(n);
    states.push_back({n->Checked(), n->Grayed()});
  }
  // From unchecked, the clicks give checked, then checked and grayed, then neither, which closes
  // the cycle.
  EXPECT_EQ(states,
            (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, false}}));
}

TEST_F(TreeInputTest, ReadOnlyBoxesIgnoreClicksAndSpaceWhichIsStillConsumed) {
  TfcTreeNode* n = Add(nullptr, "n");
  n->SetCheckboxType(tvctCheckbox);
  Tree->SetReadOnly(true);
  int characters = 0;
  // If the tree did not consume Space, it would arrive here as a character.
  Tree->OnKeyPress = [&](TObject*, char&) { ++characters; };
  ClickBox(n);
  EXPECT_FALSE(n->Checked());
  TestInput::KeyPress(Form, VK_SPACE);
  EXPECT_FALSE(n->Checked());
  EXPECT_EQ(characters, 0);
  Tree->SetReadOnly(false);
  TestInput::KeyPress(Form, VK_SPACE);
  EXPECT_TRUE(n->Checked());
  // The same counter now takes toggles as well, so 1 at the end means one toggle and still no
  // character.
  Tree->OnToggleCheckbox = [&](TfcCustomTreeView*, TfcTreeNode*) { ++characters; };
  Add(nullptr, "plain");
  // Moves the selection on from n to the node without a box.
  TestInput::KeyPress(Form, VK_DOWN);
  TestInput::KeyPress(Form, VK_SPACE);
  EXPECT_EQ(characters, 1) << "Space toggles also a node without a box";
}

TEST_F(TreeInputTest, ClicksMultiSelectOneNodeAddWithCtrlAndRangeWithShift) {
  TfcTreeNode* root = Add(nullptr, "r");
  for (const char* t : {"a", "b", "c", "d", "e"}) Add(root, t);
  TfcTreeNode* x = Add(Add(nullptr, "q"), "x");
  root->Expand(false);
  x->Parent()->Expand(false);
  auto* a = Tree->MultiSelectAttributes();
  a->SetEnabled(true);
  // With -1 the nodes below r take part although they are not roots.
  a->SetMultiSelectLevel(-1);
  TfcTreeNodes* items = Tree->Items();
  // Indexes run in pre-order: r is 0, a to e are 1 to 5, q is 6 and x is 7.
  ClickLabel(items->Items(2));
  EXPECT_EQ(MultiSelected(), "b");
  TestInput::AdvanceTime(1000);
  ClickLabel(items->Items(4), {ssCtrl});
  EXPECT_EQ(MultiSelected(), "bd");
  TestInput::AdvanceTime(1000);
  // Ctrl on a node that is already selected takes it out again: "bd" becomes "d".
  ClickLabel(items->Items(2), {ssCtrl});
  EXPECT_EQ(MultiSelected(), "d");
  TestInput::AdvanceTime(1000);
  ClickLabel(items->Items(1));
  EXPECT_EQ(MultiSelected(), "a");
  // The plain click replaces the selection and sets the anchor from which the next Shift click
  // counts.
  EXPECT_EQ(Tree->SelectAnchor, items->Items(1));
  TestInput::AdvanceTime(1000);
  ClickLabel(items->Items(4), {ssShift});
  // Both ends belong to the range, so items 1 to 4 are selected.
  EXPECT_EQ(MultiSelected(), "abcd");
  EXPECT_TRUE(items->Items(4)->Selected());
  TestInput::AdvanceTime(1000);
  // Off for this step, in which the earlier range is expected to stay as it was.
  a->AutoUnselect = false;
  ClickLabel(x, {ssShift});
  EXPECT_EQ(MultiSelected(), "abcd") << "a node under another parent than the anchor";
  EXPECT_TRUE(items->Items(1)->Checked()) << "the boxes mirror the multi-selection";
}

TEST_F(TreeInputTest, OnlyTheMultiSelectLevelTakesPart) {
  TfcTreeNode* root = Add(nullptr, "r");
  TfcTreeNode* child = Add(root, "c");
  root->Expand(false);
  Tree->MultiSelectAttributes()->SetEnabled(true);
  // Levels count from 0, so r is left out and c, at level 1, takes part.
  Tree->MultiSelectAttributes()->SetMultiSelectLevel(1);
  ClickLabel(root);
  EXPECT_EQ(MultiSelected(), "");
  TestInput::AdvanceTime(1000);
  ClickLabel(child);
  EXPECT_EQ(MultiSelected(), "c");
  EXPECT_TRUE(child->Checked());
  // The state index is read after a repaint. 1 is what a node gets along with a check box, -1 what
  // it has without one.
  Tree->Repaint();
  EXPECT_EQ(child->StateIndex(), 1) << "its box shows";
  Tree->MultiSelectAttributes()->SetMultiSelectCheckbox(false);
  EXPECT_FALSE(child->Checked());
  EXPECT_EQ(child->StateIndex(), -1) << "switching the boxes off clears them";
}

TEST_F(TreeInputTest, AHeldThreeDimensionalButtonTogglesOnlyWhenReleasedOnIt) {
  Tree->SetOptions(Tree->Options() + TfcTreeViewOptions{tvoExpandButtons3D});
  TfcTreeNode* a = Add(nullptr, "a");
  Add(a, "b");
  Settle();
  TPoint p = ButtonPoint(a);
  TestInput::MousePress(Tree, mbLeft, p.X, p.Y);
  EXPECT_TRUE(Tree->ButtonPressed);
  // 60 pixels off the button with the mouse still held: the button springs up, but the press is
  // not over until the release.
  TestInput::MouseMove(Tree, p.X + 60, p.Y, {ssLeft});
  EXPECT_FALSE(Tree->ButtonPressed);
  TestInput::MouseRelease(Tree, mbLeft, p.X + 60, p.Y);
  EXPECT_FALSE(a->Expanded()) << "released outside";
  EXPECT_EQ(Tree->PressedButtonNode, nullptr);
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Tree, p.X, p.Y);
  EXPECT_TRUE(a->Expanded());
  EXPECT_EQ(Tree->Selected(), nullptr) << "the press never reached the tree control";
}

TEST_F(TreeInputTest, WithoutExpandOnDoubleClickADoubleClickOnlyReportsIt) {
  TfcTreeNode* a = Add(nullptr, "a");
  Add(a, "b");
  int doubles = 0;
  Tree->OnDblClick = [&](TfcCustomTreeView*, TfcTreeNode* n, TMouseButton, TShiftState s, int,
                         int) {
    // ssDouble marks the report of a double click, and the node must be the one under the pointer.
    if (n == a && s.Contains(ssDouble)) ++doubles;
  };
  TPoint p = LabelPoint(a);
  // The event has to come with either setting; the option decides only whether the node opens.
  Tree->SetOptions(Tree->Options() - TfcTreeViewOptions{tvoExpandOnDblClk});
  TestInput::MouseDblClick(Tree, p.X, p.Y);
  EXPECT_EQ(doubles, 1);
  EXPECT_FALSE(a->Expanded());
  Tree->SetOptions(Tree->Options() + TfcTreeViewOptions{tvoExpandOnDblClk});
  // Parts the two double clicks, so that their presses are not taken for one series.
  TestInput::AdvanceTime(1000);
  TestInput::MouseDblClick(Tree, p.X, p.Y);
  EXPECT_EQ(doubles, 2);
  EXPECT_TRUE(a->Expanded());
}

TEST_F(TreeInputTest, ALinkNodeShowsTheHandAndOpensItsTarget) {
  Tree->SetOptions(Tree->Options() + TfcTreeViewOptions{tvoAutoURL});
  TfcTreeNode* link = Add(nullptr, "site");
  link->StringData1 = "https://example.org/";
  TfcTreeNode* plain = Add(nullptr, "plain");
  std::vector<std::string> opened;
  // Catches the call to the shell, so that the verb and the target can be compared.
  ShellExecuteHook = [&](const std::string& Verb, const std::string& File) {
    opened.push_back(Verb + " " + File);
    return true;
  };
  TPoint p = LabelPoint(link);
  TestInput::MouseMove(Tree, p.X, p.Y);
  EXPECT_EQ(Tree->Cursor(), crHandPoint);
  TPoint q = LabelPoint(plain);
  TestInput::MouseMove(Tree, q.X, q.Y);
  EXPECT_EQ(Tree->Cursor(), crDefault);
  // The node without a link is clicked first; the single entry in opened shows that this opened
  // nothing.
  TestInput::MouseClick(Tree, q.X, q.Y);
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Tree, p.X, p.Y);
  // The hook outlives the test but opened does not, so it is taken off before the lambda's
  // reference goes stale.
  ShellExecuteHook = nullptr;
  EXPECT_EQ(opened, std::vector<std::string>{"OPEN https://example.org/"});
}

TEST_F(TreeInputTest, AHintShowsATextThatDoesNotFitUntilTheMouseLeavesOrTimeRunsOut) {
  TfcTreeNode* shortNode = Add(nullptr, "short");
  // Sixty letters need more room than the tree's 220 pixels, so the text is cut off.
  TfcTreeNode* longNode = Add(nullptr, std::string(60, 'w'));
  TPoint s = LabelPoint(shortNode);
  TestInput::MouseMove(Tree, s.X, s.Y);
  EXPECT_EQ(ShownHint(), nullptr);
  TPoint l = LabelPoint(longNode);
  TestInput::MouseMove(Tree, l.X, l.Y);
  THintWindow* hint = ShownHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Caption(), longNode->Text());
  // The ticks are called by hand, so nothing has to wait: 17 of them at a quarter of a second make
  // 4.25 s.
  for (int i = 0; i < 17; ++i) Probe->HintTimerTick();
  EXPECT_EQ(ShownHint(), nullptr) << "gone after about 4.25 s";
  // Another point on the same node must not bring the expired hint back; coming from the short
  // node does.
  TestInput::MouseMove(Tree, l.X + 1, l.Y);
  EXPECT_EQ(ShownHint(), nullptr) << "not again for the same node";
  TestInput::MouseMove(Tree, s.X, s.Y);
  TestInput::MouseMove(Tree, l.X, l.Y);
  ASSERT_NE(ShownHint(), nullptr);
  // A tick follows before the check, as the hint need only be gone by the next tick, not at the
  // move itself.
  TestInput::MouseMove(Form, 5, 5);
  Probe->HintTimerTick();
  EXPECT_EQ(ShownHint(), nullptr) << "the mouse left the client area";
}

}  // namespace
