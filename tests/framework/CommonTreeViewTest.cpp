/*
 * Drives a tree view through program calls, mouse clicks and key presses, and checks both its
 * state and the notifications it sends. TLoggingTree plays the owner's part: it intercepts the
 * notifications in Dispatch, supplies item texts on request, writes readable log lines and can
 * refuse changes. The fixture builds the same small tree for each test. Tests clear Log or
 * DrawnStates just before the step they examine, so that earlier notifications do not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/CommonTreeView.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// A tree whose owner side names each item by its parameter and logs the notifications.
class TLoggingTree : public TCommonTreeView {
 public:
  using TCommonTreeView::TCommonTreeView;

  // Item texts, indexed by the item parameter. Entries must not be removed or reordered while the
  // tree lives, or items would show and log the wrong names.
  std::vector<std::string> Names;
  std::vector<std::string> Log;
  // While true, selection changes and expansions or collapses are answered with a nonzero result,
  // which vetoes them.
  bool Refuse = false;
  // One entry for each item about to be drawn, in drawing order, holding its raw state flags.
  std::vector<unsigned> DrawnStates;

  HTREEITEM Add(HTREEITEM Parent, const std::string& Name) {
    // The name goes in before the item, so that the index passed as its parameter is already valid
    // if the tree asks for the text during insertion.
    Names.push_back(Name);
    return InsertItem(Parent, TVI_LAST, static_cast<intptr_t>(Names.size() - 1));
  }
  // A null item gives "nil", which is how the parent of a root item appears in the log.
  std::string NameOf(HTREEITEM Item) const { return Item ? Names[GetItemParam(Item)] : "nil"; }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCommonTreeView::CreateParams(Params);
    Params.Style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
  }
  void Dispatch(TMessage& Message) override {
    // Notifications are handled entirely here and do not reach the base class; other messages go
    // straight to it.
    if (Message.Msg != CN_NOTIFY) return TCommonTreeView::Dispatch(Message);
    auto* header = Message.Notify();
    // The same record seen as a tree notification. Its fields may be read only in the cases whose
    // code really carries an NMTREEVIEW.
    auto* tv = Message.Notify<NMTREEVIEW>();
    switch (header->code) {
      case TVN_GETDISPINFO: {
        auto* info = Message.Notify<NMTVDISPINFO>();
        info->item.Text = Names[info->item.lParam];
        break;
      }
      case TVN_DELETEITEM:
        // The parent can still be looked up here because the item is unlinked after this
        // notification.
        Log.push_back("delete " + NameOf(tv->itemOld.hItem) + " under " +
                      NameOf(GetParentItem(tv->itemOld.hItem)));
        break;
      case TVN_SELCHANGING:
        Log.push_back("changing to " + NameOf(tv->itemNew.hItem) + " by " +
                      std::to_string(tv->action));
        Message.Result = Refuse;
        break;
      case TVN_SELCHANGED: Log.push_back("changed to " + NameOf(tv->itemNew.hItem)); break;
      case TVN_ITEMEXPANDING:
        Log.push_back((tv->action == TVE_EXPAND ? "expanding " : "collapsing ") +
                      NameOf(tv->itemNew.hItem));
        Message.Result = Refuse;
        break;
      // Sent after a collapse as well, so a log may read "collapsing alpha" and later "expanded
      // alpha".
      case TVN_ITEMEXPANDED: Log.push_back("expanded " + NameOf(tv->itemNew.hItem)); break;
      case NM_CUSTOMDRAW: {
        auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
        // Asking for item notifications at the start of a paint is what makes the item stage below
        // arrive; without it DrawnStates would stay empty.
        if (draw->dwDrawStage == CDDS_PREPAINT) Message.Result = CDRF_NOTIFYITEMDRAW;
        if (draw->dwDrawStage == CDDS_ITEMPREPAINT) DrawnStates.push_back(draw->uItemState);
        break;
      }
      default: break;
    }
  }
};

// Holds a form with this tree: alpha has the children beta and gamma, gamma has the child delta,
// and epsilon is a second root item. Everything starts collapsed, so alpha is row 0 and epsilon
// row 1. The form owns the tree, so freeing the form is enough.
class CommonTreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 260, 200);
    Tree = new TLoggingTree(Form);
    Tree->SetBounds(10, 10, 200, 150);
    Tree->SetParent(Form);
    A = Tree->Add(TVI_ROOT, "alpha");
    B = Tree->Add(A, "beta");
    C = Tree->Add(A, "gamma");
    D = Tree->Add(C, "delta");
    E = Tree->Add(TVI_ROOT, "epsilon");
    Tree->SetChildrenFlag(A, 1);
    Tree->SetChildrenFlag(C, 1);
    Form->Show();
    // Input and painting need a window that is really on screen, so wait for it before the test
    // body runs.
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  // Gives a y coordinate inside the tree, valid while it is not scrolled. With an item height of
  // 16, row 1 gives 16 + 8 = 24.
  int RowMiddle(int Row) const { return Row * Tree->GetItemHeight() + Tree->GetItemHeight() / 2; }

  TForm* Form = nullptr;
  TLoggingTree* Tree = nullptr;
  HTREEITEM A, B, C, D, E;
};

TEST_F(CommonTreeViewTest, DeletingReportsChildrenFirstWhileTheyAreStillLinked) {
  Tree->DeleteItem(A);
  EXPECT_EQ(Tree->Log,
            (std::vector<std::string>{"delete beta under alpha", "delete delta under gamma",
                                      "delete gamma under alpha", "delete alpha under nil"}));
  EXPECT_EQ(Tree->GetCount(), 1);
  EXPECT_EQ(Tree->GetRoot(), E);
}

TEST_F(CommonTreeViewTest, RowsFollowExpansionAndHitTestingNamesThePartsOfARow) {
  TRect r;
  EXPECT_FALSE(Tree->GetItemRect(B, false, r)) << "a collapsed parent hides its children";
  // With alpha collapsed, the next visible row skips beta, gamma and delta.
  EXPECT_EQ(Tree->GetNextVisible(A), E);
  ASSERT_TRUE(Tree->Expand(A, TVE_EXPAND));
  EXPECT_EQ(Tree->GetNextVisible(A), B);
  ASSERT_TRUE(Tree->GetItemRect(B, true, r));
  EXPECT_EQ(r.Left, 2 * Tree->GetIndent()) << "one cell for the root line, one for the level";
  EXPECT_EQ(r.Top, Tree->GetItemHeight());

  struct Case {
    int X;
    int Row;
    unsigned Flags;
    HTREEITEM Item;
  };
  const int indent = Tree->GetIndent();
  // At half an indent, row 0 hits alpha's button, while row 1 hits just the indent of beta, which
  // lies a level deeper. The label cases use beta's rectangle still held in r. Four rows are
  // visible, 0 to 3, so row 6 is below them all.
  for (const Case& c :
       {Case{indent / 2, 0, TVHT_ONITEMBUTTON, A}, Case{indent / 2, 1, TVHT_ONITEMINDENT, B},
        Case{indent + 4, 0, TVHT_ONITEMLABEL, A}, Case{r.Left + 2, 1, TVHT_ONITEMLABEL, B},
        Case{r.Right + 5, 1, TVHT_ONITEMRIGHT, B}, Case{10, 6, TVHT_NOWHERE, nullptr}}) {
    unsigned flags;
    EXPECT_EQ(Tree->HitTest({c.X, RowMiddle(c.Row)}, flags), c.Item) << c.X << "," << c.Row;
    EXPECT_EQ(flags, c.Flags) << c.X << "," << c.Row;
  }
}

TEST_F(CommonTreeViewTest, ClicksSelectAndTheButtonOpensAndClosesWithNotifications) {
  const int indent = Tree->GetIndent();
  TestInput::MouseClick(Tree, indent + 4, RowMiddle(1));
  EXPECT_EQ(Tree->GetSelection(), E);
  // The action is 1 for a change made by mouse; a change the tree makes on a program call reports
  // 0, as in the collapse test.
  EXPECT_EQ(Tree->Log,
            (std::vector<std::string>{"changing to epsilon by 1", "changed to epsilon"}));
  EXPECT_TRUE(Tree->Focused());

  Tree->Log.clear();
  TestInput::MouseClick(Tree, indent / 2, RowMiddle(0));
  EXPECT_EQ(Tree->Log, (std::vector<std::string>{"expanding alpha", "expanded alpha"}));
  EXPECT_EQ(Tree->GetSelection(), E) << "the button does not select";

  Tree->Refuse = true;
  Tree->Log.clear();
  TestInput::MouseClick(Tree, indent + 4, RowMiddle(0));
  EXPECT_EQ(Tree->GetSelection(), E) << "a refused change keeps the selection";
  // Alpha was opened by the earlier button click, so this click asks for a collapse.
  TestInput::MouseClick(Tree, indent / 2, RowMiddle(0));
  EXPECT_TRUE(Tree->GetItemState(A, TVIS_EXPANDED)) << "a refused collapse keeps it open";
}

TEST_F(CommonTreeViewTest, CollapsingAnAncestorMovesTheSelectionUpToIt) {
  // Opens alpha and gamma so that delta has a row; otherwise the later collapse would have nothing
  // to close.
  Tree->EnsureVisible(D);
  Tree->SelectItem(D, TVGN_CARET);
  Tree->Log.clear();
  Tree->Expand(A, TVE_COLLAPSE);
  EXPECT_EQ(Tree->GetSelection(), A);
  // The selection moves between the two collapse notifications, so the owner hears of it before
  // the collapse is reported as done.
  EXPECT_EQ(Tree->Log, (std::vector<std::string>{"collapsing alpha", "changing to alpha by 0",
                                                 "changed to alpha", "expanded alpha"}));
}

TEST_F(CommonTreeViewTest, KeysWalkTheRowsAndOpenAndCloseItems) {
  Tree->SetFocus();
  // Keys go to the form and reach the tree through the focus set above. With nothing selected yet,
  // Down lands on the first row.
  TestInput::KeyPress(Form, VK_DOWN);
  EXPECT_EQ(Tree->GetSelection(), A);
  TestInput::KeyPress(Form, VK_RIGHT);
  EXPECT_TRUE(Tree->GetItemState(A, TVIS_EXPANDED));
  // Right on an item that is already open steps to its first child.
  TestInput::KeyPress(Form, VK_RIGHT);
  EXPECT_EQ(Tree->GetSelection(), B);
  TestInput::KeyPress(Form, VK_END);
  EXPECT_EQ(Tree->GetSelection(), E);
  TestInput::KeyPress(Form, VK_UP);
  // Up from epsilon reaches gamma, not delta, because gamma is still closed.
  EXPECT_EQ(Tree->GetSelection(), C);
  TestInput::KeyPress(Form, VK_LEFT);
  EXPECT_EQ(Tree->GetSelection(), A) << "Left on a closed item goes to its parent";
  TestInput::KeyPress(Form, VK_LEFT);
  EXPECT_FALSE(Tree->GetItemState(A, TVIS_EXPANDED));
}

TEST_F(CommonTreeViewTest, ALongTreeScrollsItsSelectionIntoViewAndShowsAScrollBar) {
  int wide = Tree->ClientWidth();
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 30; ++i) items.push_back(Tree->Add(TVI_ROOT, "item" + std::to_string(i)));
  // With alpha and epsilon there are now 32 root rows, too many for the height, so the scroll bar
  // takes its width from the client area.
  EXPECT_EQ(Tree->ClientWidth(), wide - TWindowScrollBar::Size);
  Tree->SelectItem(items.back(), TVGN_CARET);
  TRect r;
  ASSERT_TRUE(Tree->GetItemRect(items.back(), false, r));
  EXPECT_LE(r.Bottom, Tree->ClientHeight());
  // Together with the check above, this puts the last row fully in view with less than one row of
  // space beneath it.
  EXPECT_GT(r.Bottom, Tree->ClientHeight() - Tree->GetItemHeight());
  ASSERT_TRUE(Tree->GetItemRect(A, false, r));
  EXPECT_LT(r.Top, 0) << "rows scrolled out still have their rectangles";
  // With this flag the call scrolls the item to the top instead of selecting it.
  Tree->SelectItem(A, TVGN_FIRSTVISIBLE);
  EXPECT_EQ(Tree->GetFirstVisible(), A);
}

TEST_F(CommonTreeViewTest, CustomDrawTellsTheOwnerWhichItemIsSelectedAndFocused) {
  Tree->SelectItem(E, TVGN_CARET);
  Tree->DrawnStates.clear();
  Tree->Repaint();
  EXPECT_EQ(Tree->DrawnStates, (std::vector<unsigned>{0, 0})) << "unfocused, no SHOWSELALWAYS";
  Tree->SetFocus();
  Tree->DrawnStates.clear();
  Tree->Repaint();
  // The two entries are the visible rows, alpha and epsilon. Now that the tree has the focus, the
  // selected epsilon carries both flags.
  EXPECT_EQ(Tree->DrawnStates, (std::vector<unsigned>{0, CDIS_SELECTED | CDIS_FOCUS}));
}

}  // namespace
