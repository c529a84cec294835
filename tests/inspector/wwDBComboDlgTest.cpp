/*
 * Opens a TwwDBComboDlg by clicks, keys and direct calls, and checks when its OnCustomDlg handler
 * runs and what state the combo is left in. The fixture's handler stands in for a dialog: it
 * counts its runs, samples the dropped-down state and writes a text back through Sender. Tests
 * needing another outcome replace or clear that handler. The layout and painting tests instead
 * measure the button and its host against the client area, the text rectangle and grabbed pixels.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/SystemMetrics.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboDlg.h"
#include "wwEditFixtures.h"

namespace {

class wwDBComboDlgTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    wwEditFormTest::SetUp();
    Combo = Place(new TwwDBComboDlg(Form), 10);
    Other = Place(new TwwDBComboDlg(Form), 60);
    Combo->OnCustomDlg = [this](TObject* Sender) {
      ++Dialogs;
      // This has to be sampled inside the handler, because the combo is closed again by the time
      // the click or key returns.
      DroppedWhileShown = Combo->IsDroppedDown();
      // The running number in the text shows which run of the dialog wrote it.
      static_cast<TwwDBComboDlg*>(Sender)->SetText("chosen " + std::to_string(Dialogs));
    };
  }

  // The middle of the button, in the combo's client coordinates.
  TPoint ButtonCentre() const {
    // The host's position is relative to the combo, so a host at 130 with a width of 16 gives an X
    // of 138.
    TBtnWinControl* host = Combo->ButtonHost();
    return {host->Left() + host->Width() / 2, host->Top() + host->Height() / 2};
  }
  void ClickButton() {
    TPoint p = ButtonCentre();
    TestInput::MouseClick(Combo, p.X, p.Y);
  }

  TwwDBComboDlg* Combo = nullptr;
  TwwDBComboDlg* Other = nullptr;
  int Dialogs = 0;
  bool DroppedWhileShown = false;
};

TEST_F(wwDBComboDlgTest, TheButtonF4AndAltDownOpenTheDialog) {
  // The focus starts on the other combo, so the click has to move it.
  ShowAndFocus(Other);
  ClickButton();
  EXPECT_EQ(Dialogs, 1);
  EXPECT_TRUE(DroppedWhileShown);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_TRUE(Combo->Focused()) << "the button focuses the combo first";
  EXPECT_EQ(Combo->Text(), "chosen 1");
  Key(VK_F4);
  // The click, F4 and Alt+Down each open the dialog once, which makes three.
  Key(VK_DOWN, {ssAlt});
  EXPECT_EQ(Dialogs, 3);
  Key(VK_DOWN);
  EXPECT_EQ(Dialogs, 3) << "Down without Alt is the edit's";
}

TEST_F(wwDBComboDlgTest, WithoutAHandlerNothingHappens) {
  Combo->OnCustomDlg = nullptr;
  Combo->SetStyle(csDropDownList);
  ShowAndFocus(Combo);
  ClickButton();
  Key(VK_F4);
  // In this style a click in the text opens the dialog when there is a handler, so that way in is
  // tried too.
  TestInput::MouseClick(Combo, 5, 5);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "");
}

TEST_F(wwDBComboDlgTest, AComboThatCannotTakeTheFocusOpensNothing) {
  // ButtonClick is called directly because a form that is not shown cannot be clicked with the
  // mouse.
  Combo->ButtonClick(Combo->Button());
  EXPECT_EQ(Dialogs, 0) << "its form is not shown";
  ShowAndFocus(Other);
  Combo->SetEnabled(false);
  Combo->ButtonClick(Combo->Button());
  EXPECT_EQ(Dialogs, 0);
}

TEST_F(wwDBComboDlgTest, AFailingDialogLeavesTheComboUsable) {
  ShowAndFocus(Combo);
  Combo->OnCustomDlg = [](TObject*) { throw EInvalidOperation("no dialog"); };
  EXPECT_THROW(Combo->DropDown(), EInvalidOperation);
  // The exception reaches the caller, but the dropped state must still be reset. Otherwise the
  // next gesture would count as closing and the dialog would not open.
  EXPECT_FALSE(Combo->IsDroppedDown());
}

TEST_F(wwDBComboDlgTest, AGestureWhileTheDialogRunsClosesInsteadOfOpeningAgain) {
  ShowAndFocus(Combo);
  Combo->OnCustomDlg = [this](TObject*) {
    ++Dialogs;
    // Modified is cleared before the key is sent, so a true value afterwards comes from the
    // closing and not from earlier changes.
    Combo->SetModified(false);
    Key(VK_F4);
  };
  Combo->DropDown();
  EXPECT_EQ(Dialogs, 1);
  EXPECT_TRUE(Combo->Modified()) << "closing up accepts";
}

TEST_F(wwDBComboDlgTest, ButtonWidthZeroIsTheScrollBarWidth) {
  // The automatic width is never below 15: a scroll bar of 12 gives 15, one of 17 gives 17.
  const int automatic = std::max(GetSystemMetrics(SM_CXVSCROLL), 15);
  EXPECT_EQ(Combo->Button()->Width(), automatic);
  Combo->SetButtonWidth(30);
  EXPECT_EQ(Combo->Button()->Width(), 30);
  EXPECT_EQ(Combo->ButtonHost()->Width(), 30);
  Combo->SetButtonWidth(0);
  // The property keeps the 0 and is not overwritten with the computed width.
  EXPECT_EQ(Combo->ButtonWidth(), 0);
  EXPECT_EQ(Combo->Button()->Width(), automatic);
}

TEST_F(wwDBComboDlgTest, HostSitsAtTheRightEdgeOfTheClientArea) {
  Combo->SetLimitEditRect(true);  // a single-line window has no formatting rectangle of its own
  Combo->SetWidth(150);
  TBtnWinControl* host = Combo->ButtonHost();
  EXPECT_EQ(host->Left() + host->Width(), Combo->ClientWidth());
  EXPECT_EQ(host->Top(), 0);
  EXPECT_EQ(host->Height(), Combo->ClientHeight());
  // The text area ends one pixel before the host and the formatting rectangle two. With the host
  // at 130, these are 129 and 128.
  EXPECT_EQ(Combo->GetTextAreaRight(), host->Left() - 1);
  TRect r;
  Combo->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  EXPECT_EQ(r.Right, host->Left() - 2);
  EXPECT_EQ(r.Left, 0);
}

TEST_F(wwDBComboDlgTest, AnOptionRowEditorInAnInspector) {
  auto* inspector = new TInspectorStandIn(Form);
  inspector->SetParent(Form);
  inspector->SetBounds(0, 100, 300, 90);
  auto* editor = new TwwDBComboDlg(Form);
  editor->SetBorderStyle(bsNone);
  editor->SetCtl3D(false);
  editor->SetParent(inspector);
  editor->SetBounds(20, 20, 150, 18);
  TBtnWinControl* host = editor->ButtonHost();
  // The button starts one pixel above its host and is one pixel taller, so both end at the same
  // bottom edge. In a host 18 high it runs from -1 to 18.
  EXPECT_EQ(editor->Button()->Top(), -1);
  EXPECT_EQ(editor->Button()->Height(), host->Height() + 1);
  // Without a border the client area is the whole control, so the full width is the right edge
  // here.
  EXPECT_EQ(host->Left() + host->Width(), editor->Width());
  TRect r;
  editor->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  EXPECT_EQ(r.Left, 1);
  EXPECT_EQ(r.Top, 1);
  EXPECT_EQ(r.Right, host->Left() - 2);
}

TEST_F(wwDBComboDlgTest, HidingTheButtonGivesTheTextTheWholeWidth) {
  Combo->SetLimitEditRect(true);
  Combo->SetShowButton(false);
  EXPECT_FALSE(Combo->ButtonHost()->Visible());
  TRect r;
  Combo->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  // The two-pixel margin stays, but it is now measured from the client edge instead of the host.
  EXPECT_EQ(r.Right, Combo->ClientWidth() - 2);
}

TEST_F(wwDBComboDlgTest, AFlatDropDownArrowShowsTheArrowGlyph) {
  Combo->SetButtonStyle(cbsDownArrow);
  EXPECT_TRUE(Combo->ButtonGlyph()->Empty()) << "a plain arrow is painted as a face";
  Combo->ButtonEffects()->SetFlat(true);
  TBitmap* glyph = Combo->ButtonGlyph();
  ASSERT_EQ(glyph->Width(), 10);
  ASSERT_EQ(glyph->Height(), 8);
  // The black pixels per row from row 3 to row 6 form a triangle pointing down. Row 4, for
  // example, reads widths[1] and expects 5.
  const int widths[] = {7, 5, 3, 1};
  for (int row = 0; row < 8; ++row) {
    int black = 0;
    for (int x = 0; x < 10; ++x) black += glyph->Canvas()->Pixels(x, row) == clBlack;
    EXPECT_EQ(black, row >= 3 && row <= 6 ? widths[row - 3] : 0) << "row " << row;
  }
  EXPECT_EQ(glyph->Canvas()->Pixels(5, 6), clBlack);
}

TEST_F(wwDBComboDlgTest, TheEllipsisButtonIsPaintedRightOfTheText) {
  // A long text, so that an overrun would show on the button's face.
  Combo->SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  ShowAndFocus(Other);
  auto pixels = TestInput::Grab(Combo);
  TBtnWinControl* host = Combo->ButtonHost();
  // The grabbed picture includes the border, while the host's position is relative to the client
  // area. A width of 150 with a client width of 146 gives an offset of 2.
  const int border = (Combo->Width() - Combo->ClientWidth()) / 2;
  // Three black squares across the middle of the button.
  int y = border + host->Top() + (host->Height() + 1) / 2 - 1;
  int darkRuns = 0;
  bool inDark = false;
  for (int x = border + host->Left(); x < border + host->Left() + host->Width(); ++x) {
    bool dark = pixels->Canvas()->Pixels(x, y) == clBlack;
    // Only the step from light to dark counts, so a square several pixels wide is still one run.
    if (dark && !inDark) ++darkRuns;
    inDark = dark;
  }
  EXPECT_EQ(darkRuns, 3);
  // The text stops short of the button: its face left of the dots is plain button colour.
  EXPECT_EQ(pixels->Canvas()->Pixels(border + host->Left() + 2, y), ColorToRGB(clBtnFace));
}

TEST_F(wwDBComboDlgTest, ADropDownListStyleSwallowsEditingKeysAndOpensOnAClickInItsText) {
  Combo->SetStyle(csDropDownList);
  Combo->SetText("kept");
  ShowAndFocus(Combo);
  // The caret goes behind the last letter, so Backspace would have a character to remove if
  // editing were allowed.
  Combo->SetSelStart(4);
  Type("a1 ");
  Key(VK_BACK);
  Key(VK_DELETE);
  EXPECT_EQ(Combo->Text(), "kept");
  EXPECT_EQ(Dialogs, 0);
  TestInput::MouseClick(Combo, 10, 5);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_FALSE(Combo->IsEditableStyle());
  EXPECT_FALSE(Combo->IsEditStyle());
}

TEST_F(wwDBComboDlgTest, EscapeWhileClosedIsLeftToTheEdit) {
  Combo->SetText("before");
  // The text is set before the focus arrives, so "before" is what Escape goes back to.
  ShowAndFocus(Combo);
  Type("x");
  Key(VK_ESCAPE);
  EXPECT_EQ(Combo->Text(), "before");
  EXPECT_EQ(Dialogs, 0);
}

TEST_F(wwDBComboDlgTest, TheButtonFollowsTheComboBeingDisabled) {
  Combo->SetEnabled(false);
  EXPECT_FALSE(Combo->Button()->Enabled());
  Combo->SetEnabled(true);
  EXPECT_TRUE(Combo->Button()->Enabled());
}

}  // namespace
