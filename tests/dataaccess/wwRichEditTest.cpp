/*
 * Checks a rich edit control's defaults, context menu, links, drop effects and its behaviour
 * inside grids, mostly by sending simulated mouse and keyboard input and looking at what the
 * control did. Tests that click show the control first and take the place to click from
 * PosFromChar. Menus are answered by an installed function instead of a user, and links go to a
 * hook that records them instead of the desktop. Both are global and refer to objects of the
 * running test, so they are taken out again before the next one. Timing cases move the test clock
 * forward rather than wait.
 */
#include "dataaccess/wwRichEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dataaccess/wwRichOle.h"
#include "framework/Application.h"
#include "framework/Clipboard.h"
#include "framework/Dialogs.h"
#include "framework/Filer.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/Shell.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwIntl.h"
#include "tests/dataaccess/wwRichEditFixture.h"

namespace {

// The captions of the visible items, "(off)" marking a disabled one.
std::vector<std::string> VisibleItems(TPopupMenu* Menu) {
  std::vector<std::string> items;
  for (int i = 0; i < Menu->Items()->Count(); ++i) {
    TMenuItem* item = Menu->Items()->Items(i);
    // Hidden items remain in the menu and are left out just here, so this list can be much shorter
    // than the menu's own count. A disabled Cut reads "Cu&t (off)".
    if (item->Visible()) items.push_back(item->Caption() + (item->Enabled() ? "" : " (off)"));
  }
  return items;
}

// A grid of the data grid's class name.
class TDBGridStandIn : public TCustomGrid {
 public:
  using TCustomGrid::TCustomGrid;
  // Gives the class the name "TwwDBGrid" with TCustomGrid as its parent, so code that recognises
  // the data grid by class name accepts it. The static local keeps one address for every call.
  static const TClassInfo* StaticClassInfo() {
    static const TClassInfo info{"TwwDBGrid", TCustomGrid::StaticClassInfo()};
    return &info;
  }
  const TClassInfo* ClassInfo() const override { return StaticClassInfo(); }
};

}  // namespace

TEST_F(wwRichEditTest, ConstructionGivesTheDefaults) {
  // Comparing bit masks pins the whole set rather than a few named options. 0x7F8F has bits 4 to 6
  // clear within its fifteen, and 0x7FFC has bits 0 and 1 clear.
  EXPECT_EQ(SetToBits(Edit->PopupOptions()), 0x7F8Fu);
  EXPECT_FALSE(Edit->PopupOptions().Contains(rpoPopupBold));
  EXPECT_EQ(SetToBits(Edit->EditorOptions()), 0x7FFCu);
  EXPECT_TRUE(Edit->EditorOptions().Contains(reoShowSaveExit));
  EXPECT_FALSE(Edit->EditorOptions().Contains(reoShowJustifyButton));
  EXPECT_EQ(Edit->EditorCaption(), "Edit Rich Text");
  EXPECT_TRUE(Edit->WordWrap());
  EXPECT_EQ(Edit->MeasurementUnits(), muInches);
  EXPECT_EQ(Edit->EditWidth(), rewWindowSize);
  for (double margin : {Edit->PrintMargins()->Top, Edit->PrintMargins()->Bottom,
                        Edit->PrintMargins()->Left, Edit->PrintMargins()->Right})
    EXPECT_EQ(margin, 1.0);
  EXPECT_EQ(Edit->PrintPageSize(), 1);
  EXPECT_EQ(Edit->HighlightColor(), clYellow);
  EXPECT_EQ(Edit->GutterWidth(), 3);
  EXPECT_EQ(Edit->RichEditVersion(), 2);
  const TwwFormPosition* position = Edit->EditorPosition();
  EXPECT_EQ(std::make_tuple(position->Left, position->Top, position->Width, position->Height),
            std::make_tuple(0, 0, 0, 0));
  EXPECT_EQ(Edit->PrintJobName(), Application->Title());
  EXPECT_EQ(Edit->OleOptions(), TwwRichEditOleOptions{reoAdjustPopupMenu});
  EXPECT_FALSE(Edit->Frame()->Enabled());
  ASSERT_NE(Edit->PopupMenu(), nullptr);
  EXPECT_EQ(Edit->PopupMenu()->Items()->Count(), 20);
}

TEST_F(wwRichEditTest, NoObjectInterfaceExistsSoTheControlWorksWithoutOne) {
  ShowAndFocus();
  // The window must exist first; otherwise the missing interface could be due to the missing
  // window.
  ASSERT_TRUE(Edit->HandleAllocated());
  EXPECT_FALSE(Edit->OleAvailable());
}

class wwRichEditMenuTest : public wwRichEditTest {
 protected:
  void TearDown() override {
    // The answerers refer to locals and to this fixture, so none may stay installed after the
    // test.
    SetDialogAnswerer(nullptr);
    wwRichEditTest::TearDown();
  }
  // Right-clicks at the character Pos and answers the menu with nothing chosen; the menu's
  // visible items as it was shown, empty when none was.
  std::vector<std::string> RightClick(int Pos) {
    std::vector<std::string> shown;
    // Starts afresh for each click, so Shown tells how often the menu came up since the latest
    // RightClick began.
    Shown = 0;
    SetDialogAnswerer([&](const TDialogRequest& Request) {
      if (Request.Kind == dkPopupMenu) {
        ++Shown;
        shown = VisibleItems(Request.Menu);
      }
      // Zero means that no command was chosen, which closes the menu without running an item.
      return 0;
    });
    const TPoint at = Edit->PosFromChar(Pos);
    // The small offsets move the click from the character's corner to its inside.
    TestInput::MouseClick(Edit, at.X + 2, at.Y + 4, mbRight);
    return shown;
  }
  int Shown = 0;
};

TEST_F(wwRichEditMenuTest, TheMenuOffersWhatTheControlAllows) {
  ShowAndFocus();
  Edit->SetText("some text");
  struct Case {
    bool ReadOnly;
    bool Selected;
    std::vector<std::string> Items;
  };
  // Read-only turns "&Edit" into "&View", disables Cut and hides the formatting items and Replace.
  // Copy depends on the selection alone, so it is enabled in the second and third cases.
  const std::vector<Case> cases = {
      {true, false, {"&View", "-", "Cu&t (off)", "&Copy (off)", "&Paste (off)", "-", "Fin&d"}},
      {true, true, {"&View", "-", "Cu&t (off)", "&Copy", "&Paste (off)", "-", "Fin&d"}},
      {false,
       true,
       {"&Edit", "-", "Cu&t", "&Copy", "&Paste (off)", "-", "&Font", "&Bullet Style", "P&aragraph",
        "&Tabs", "-", "Fin&d", "&Replace"}},
  };
  for (const Case& c : cases) {
    Edit->SetReadOnly(c.ReadOnly);
    Edit->SetSelStart(0);
    Edit->SetSelLength(c.Selected ? 4 : 0);
    // An empty clipboard keeps Paste disabled in each case, whatever was copied before.
    Clipboard()->Clear();
    EXPECT_EQ(RightClick(2), c.Items) << c.ReadOnly << c.Selected;
  }
}

TEST_F(wwRichEditMenuTest, RightClickingTextKeepsTheSelectionAndShowsTheMenuOnce) {
  ShowAndFocus();
  Edit->SetText("hello wide world");
  Edit->SetSelStart(6);
  Edit->SetSelLength(4);
  // The selection "wide" covers characters 6 to 9 and the click lands on 13, in "world". A
  // right-click outside the selection must still not move it.
  EXPECT_FALSE(RightClick(13).empty());
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Edit->SelStart(), 6);
  EXPECT_EQ(Edit->SelLength(), 4);
  EXPECT_EQ(Edit->SelText(), "wide");
}

TEST_F(wwRichEditMenuTest, MenuChecksTheSelectionsFormatsAndItsItemsSetThem) {
  ShowAndFocus();
  Edit->SetText("format me");
  // Bold is not among the default popup options, so without this its item would not be offered.
  Edit->SetPopupOptions(Edit->PopupOptions() + TwwRichEditPopupOptions{rpoPopupBold});
  Edit->SelectAll();
  TMenuItem* bold = nullptr;
  SetDialogAnswerer([&](const TDialogRequest& Request) {
    for (int i = 0; i < Request.Menu->Items()->Count(); ++i)
      if (Request.Menu->Items()->Items(i)->Caption() == "B&old")
        bold = Request.Menu->Items()->Items(i);
    // Returning the item's command acts as the user choosing it; zero chooses nothing when the
    // item was not found.
    return bold ? static_cast<int>(bold->Command()) : 0;
  });
  const TPoint at = Edit->PosFromChar(2);
  TestInput::MouseClick(Edit, at.X + 2, at.Y + 4, mbRight);
  ASSERT_NE(bold, nullptr);
  // The check mark may come some time after the click returns, so the test waits for it.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return bold->Checked(); }));
  Edit->SelectAll();
  EXPECT_TRUE(Edit->SelAttributes()->Style().Contains(fsBold));
}

class wwRichEditLinkTest : public wwRichEditTest {
 protected:
  void SetUp() override {
    wwRichEditTest::SetUp();
    // Takes the place of the desktop's opener: the link is recorded, nothing is started, and true
    // reports success.
    ShellExecuteHook = [this](const std::string&, const std::string& File) {
      Opened.push_back(File);
      return true;
    };
    // Switched on before the tests set their text, so that the links in it are detected.
    Edit->SetAutoURLDetect(true);
    Edit->OnURLOpen = [this](TwwCustomRichEdit*, const std::string& URL, bool& UseDefault) {
      Reported.push_back(URL);
      // The handler decides through this reference: false keeps even a web link from being opened.
      UseDefault = KeepDefault;
    };
    ShowAndFocus();
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is.
    ShellExecuteHook = nullptr;
    wwRichEditTest::TearDown();
  }
  void ClickAt(int Pos) {
    const TPoint at = Edit->PosFromChar(Pos);
    TestInput::MouseClick(Edit, at.X + 2, at.Y + 4);
  }

  bool KeepDefault = true;
  std::vector<std::string> Reported;
  std::vector<std::string> Opened;
};

// The desktop opens web and mail links only; any other link reaches OnURLOpen alone.
TEST_F(wwRichEditLinkTest, ClickingALinkReportsItAndOpensOnlyWebAndMailLinks) {
  struct Case {
    std::string Link;
    bool KeepDefault;
    bool Opens;
  };
  // A link opens when its kind is allowed and the handler kept the default. The second http link
  // fails the second condition, the file and news links the first; each is still reported once.
  const std::vector<Case> cases = {
      {"http://example.com/a", true, true},   {"https://example.com/b", true, true},
      {"ftp://example.com/c", true, true},    {"mailto:someone@example.com", true, true},
      {"http://example.com/d", false, false}, {"file:///etc/passwd", true, false},
      {"news:comp.lang", true, false},
  };
  for (const Case& c : cases) {
    Reported.clear();
    Opened.clear();
    KeepDefault = c.KeepDefault;
    Edit->SetText("see " + c.Link + " now");
    // The link starts at character 4, after "see ", so 7 lies inside it for each case.
    ClickAt(7);
    EXPECT_EQ(Reported, std::vector<std::string>{c.Link}) << c.Link;
    EXPECT_EQ(Opened, c.Opens ? std::vector<std::string>{c.Link} : std::vector<std::string>{})
        << c.Link;
  }
}

TEST_F(wwRichEditLinkTest, ClickingBesideALinkOrRightClickingItOpensNothing) {
  // The right-click below brings up the context menu, and this answer closes it. The fixture's
  // TearDown does not remove the answerer, so the test does so itself.
  SetDialogAnswerer([](const TDialogRequest&) { return 0; });
  Edit->SetText("see http://example.com now");
  ClickAt(1);
  const TPoint link = Edit->PosFromChar(7);
  TestInput::MouseClick(Edit, link.X + 2, link.Y + 4, mbRight);
  SetDialogAnswerer(nullptr);
  EXPECT_TRUE(Reported.empty());
  EXPECT_TRUE(Opened.empty());
}

TEST_F(wwRichEditTest, ChangingOleOptionsKeepsTheTextAndItsFormats) {
  ShowAndFocus();
  Load("{\\rtf1 plain \\b bold\\b0  end\\par second}");
  // The options change while the window exists. Afterwards the control must have a window, the
  // same text and the same formats: position 7 follows the bold "b", position 2 lies in "plain".
  Edit->SetOleOptions({reoDisableOLE});
  ASSERT_TRUE(Edit->HandleAllocated());
  EXPECT_EQ(Edit->Text(), "plain bold end\r\nsecond");
  Edit->SetSelStart(7);
  EXPECT_TRUE(Edit->SelAttributes()->Style().Contains(fsBold));
  Edit->SetSelStart(2);
  EXPECT_FALSE(Edit->SelAttributes()->Style().Contains(fsBold));
}

TEST_F(wwRichEditTest, ADropTakesTheEffectTheKeysChooseWhenTheSourceAllowsIt) {
  TRichEditOleCallback callback(Edit);
  const uint32_t all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct Case {
    uint32_t Keys;
    uint32_t Allowed;
    bool Drag;
    uint32_t Effect;
  };
  // The effect goes in as what the source allows and comes out as the choice. For a drop, Control
  // means copy, Control with Shift link, and Shift or no key move. If the source does not allow
  // that choice, the value stays as it was: Control with only a move allowed leaves the move. With
  // Drag true the value is left alone whatever the keys.
  const std::vector<Case> cases = {
      {0, all, false, DROPEFFECT_MOVE},
      {MK_CONTROL, all, false, DROPEFFECT_COPY},
      {MK_CONTROL | MK_SHIFT, all, false, DROPEFFECT_LINK},
      {MK_SHIFT, all, false, DROPEFFECT_MOVE},
      {MK_CONTROL, DROPEFFECT_MOVE, false, DROPEFFECT_MOVE},
      {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, false,
       DROPEFFECT_COPY | DROPEFFECT_MOVE},
      {0, DROPEFFECT_COPY, false, DROPEFFECT_COPY},
      {MK_CONTROL, all, true, all},
      {0, DROPEFFECT_COPY | DROPEFFECT_LINK, true, DROPEFFECT_COPY | DROPEFFECT_LINK},
  };
  for (const Case& c : cases) {
    uint32_t effect = c.Allowed;
    EXPECT_EQ(callback.GetDragDropEffect(c.Drag, c.Keys, effect), S_OK);
    EXPECT_EQ(effect, c.Effect) << c.Keys << " " << c.Allowed << " " << c.Drag;
  }
}

// The context menu comes once per press: without a press waiting, or without a menu,
// nothing shows.
TEST_F(wwRichEditMenuTest, TheContextMenuShowsOnlyForAWaitingPress) {
  ShowAndFocus();
  Edit->SetText("text");
  RightClick(1);
  EXPECT_EQ(Shown, 1);
  TRichEditOleCallback callback(Edit);
  // Starts as 1 so that the zero checked below must have been written by the call. The right-click
  // above has already used up its press, so Shown stays at 1.
  uintptr_t menu = 1;
  callback.GetContextMenu(menu);
  EXPECT_EQ(menu, 0u);
  EXPECT_EQ(Shown, 1);
  Edit->SetPopupMenu(nullptr);
  RightClick(1);
  EXPECT_EQ(Shown, 0);
}

// Captions changed after the control was made show once the control has been read.
TEST_F(wwRichEditTest, ReadingTheControlTakesUpChangedMenuCaptions) {
  std::string& cut = GlobalIntl()->RichEdit()->PopupMenuLabels()->CutCaption;
  const std::string saved = cut;
  cut = "Sni&p";
  TMemoryStream empty;
  // A component without properties: reading it changes no value but still runs the work done at
  // the end of a read, which refreshes the captions.
  TWriter(&empty).WritePropName("");
  empty.SetPosition(0);
  TReader(&empty).ReadComponent(Edit);
  // The labels are shared by the whole program, so the old caption goes back as soon as the read
  // is done.
  cut = saved;
  EXPECT_EQ(Edit->PopupMenu()->Items()->Items(2)->Caption(), "Sni&p");
}

// In a grid, Tab (when the grid moves by it) and Enter (when the control does not want it)
// go to the grid instead of into the text.
TEST_F(wwRichEditTest, InAGridTabAndEnterGoToTheGrid) {
  auto* grid = new TCustomGrid(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, 400, 240);
  grid->SetOptions(grid->Options() + TGridOptions{goTabs});
  std::vector<uint16_t> gridKeys;
  grid->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { gridKeys.push_back(Key); };
  Edit->SetParent(grid);
  Edit->SetWantReturns(false);
  ShowAndFocus();
  // Ordinary letters must reach the text and not the grid, which is why the grid's list below
  // holds just Tab and Enter.
  TestInput::TypeText(Form, "ab");
  Edit->SetFocus();
  TestInput::KeyPress(Form, VK_TAB);
  // The grid may have moved the focus when it handled Tab, so the control takes it back before
  // Enter.
  Edit->SetFocus();
  TestInput::KeyPress(Form, VK_RETURN);
  EXPECT_EQ(gridKeys, (std::vector<uint16_t>{VK_TAB, VK_RETURN}));
  EXPECT_EQ(Edit->Text(), "ab");
}

// The data grid's press that made the control its editor and a press on the control soon
// after make a double click, which opens the editor window; later, a press is a press.
TEST_F(wwRichEditTest, InADataGridAPressSoonAfterTheGridsOwnOpensTheEditor) {
  auto* grid = new TDBGridStandIn(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, 400, 240);
  Edit->SetParent(grid);
  ShowAndFocus();
  Edit->SetText("cell text");
  const TPoint at = Edit->PosFromChar(2);
  auto pressGridThenEdit = [&](unsigned Pause) {
    // A long gap first, so that presses from an earlier round cannot pair up with this one.
    TestInput::AdvanceTime(5000);
    TestInput::MouseClick(grid, 395, 235);
    // Set by hand to the time of the press just made, in place of the grid recording it.
    Edit->FGridClickTime = Application->MessageTime();
    TestInput::AdvanceTime(Pause);
    TestInput::MouseClick(Edit, at.X + 2, at.Y + 4);
  };
  pressGridThenEdit(50);
  EXPECT_EQ(Edit->EditorOpened, 1);
  // Opening the editor clears the time, so the same grid press cannot count towards a second
  // double click.
  EXPECT_EQ(Edit->FGridClickTime, 0u);
  // A pause 100 longer than the double click time makes the presses separate, so the count of
  // opened editors stays at 1.
  pressGridThenEdit(static_cast<unsigned>(Application->DoubleClickTime()) + 100);
  EXPECT_EQ(Edit->EditorOpened, 1);
}

TEST_F(wwRichEditTest, OutsideADataGridADoubleClickOpensNoEditor) {
  ShowAndFocus();
  Edit->SetText("text");
  const TPoint at = Edit->PosFromChar(1);
  // The control sits outside a data grid here, so even a real double click must leave the editor
  // closed.
  TestInput::MouseDblClick(Edit, at.X + 2, at.Y + 4);
  EXPECT_EQ(Edit->EditorOpened, 0);
}

// A transparent control is drawn opaque while focused: scrolling it focuses it first.
TEST_F(wwRichEditTest, ScrollingATransparentControlFocusesIt) {
  // A second control to hold the focus, so that it is plain whether scrolling the first one takes
  // it away.
  auto* other = new TTestRichEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 215, 380, 30);
  Edit->Frame()->SetEnabled(true);
  Edit->Frame()->SetTransparent(true);
  Form->Show();
  other->SetFocus();
  TestInput::WaitUntil([&] { return other->Focused(); });
  Edit->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_TRUE(Edit->Focused());
  other->SetFocus();
  // The frame stays enabled and only the transparency changes, so the same scroll now leaving the
  // focus alone shows that transparency decides.
  Edit->Frame()->SetTransparent(false);
  Edit->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_FALSE(Edit->Focused());
}
