/*
 * Checks the behaviour TwwDBEdit adds to the framework's edit: when it is read-only, when it
 * counts as modified, what Escape restores, and which window style and text rectangle it gets from
 * its border, parent and options. SetUp focuses Edit and leaves Other unfocused, so tests can
 * observe both entering and leaving. Typing tests work on the focused edit, while the window tests
 * make their own edits or recreate the window to see a new style.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Beep.h"
#include "framework/Clipboard.h"
#include "framework/Exceptions.h"
#include "framework/FontEngine.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBCustomEdit.h"
#include "wwEditFixtures.h"

namespace {

// Counts its window creations.
class TCountingEdit : public TwwDBEdit {
 public:
  using TwwDBEdit::TwwDBEdit;
  int Created = 0;

 protected:
  void CreateWnd() override {
    // The base call comes first, so only windows that were really created are counted.
    TwwDBEdit::CreateWnd();
    ++Created;
  }
};

class wwDBCustomEditTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    wwEditFormTest::SetUp();
    Edit = Place(new TwwDBEdit(Form), 10);
    Other = Place(new TwwDBEdit(Form), 50);
    ShowAndFocus(Edit);
  }

  TwwDBEdit* Edit = nullptr;
  TwwDBEdit* Other = nullptr;
};

TEST_F(wwDBCustomEditTest, AnEditMadeInCodeIsReleasedByTheFirstTypedCharacter) {
  // The qualified call asks the base class, which is still locked, while the edit's own ReadOnly
  // already answers false. The first typed character lifts the base lock and is itself kept.
  EXPECT_TRUE(Edit->TCustomEdit::ReadOnly());
  EXPECT_FALSE(Edit->ReadOnly());
  Type("ab");
  EXPECT_EQ(Edit->Text(), "ab");
  EXPECT_FALSE(Edit->TCustomEdit::ReadOnly());
}

TEST_F(wwDBCustomEditTest, TheEditKeepsTheWindowColourOnAFormOfAnotherColour) {
  Form->SetColor(clYellow);
  EXPECT_EQ(Edit->Color(), clWindow);
  EXPECT_FALSE(Edit->ParentColor());
}

TEST_F(wwDBCustomEditTest, ReadOnlyKeepsTheEditFromTyping) {
  Edit->SetReadOnly(true);
  Type("ab");
  EXPECT_EQ(Edit->Text(), "");
  EXPECT_FALSE(Edit->Modified());
}

TEST_F(wwDBCustomEditTest, AnEditLoadedFromAFormIsEditableAtOnce) {
  auto* loaded = new TwwDBEdit(Form);
  // The loading pair imitates an edit read from a form file. Such an edit does not wait for a
  // first key, but a ReadOnly set while loading still locks the base edit.
  loaded->BeginLoading();
  loaded->EndLoading();
  EXPECT_FALSE(loaded->TCustomEdit::ReadOnly());
  auto* locked = new TwwDBEdit(Form);
  locked->BeginLoading();
  locked->SetReadOnly(true);
  locked->EndLoading();
  EXPECT_TRUE(locked->TCustomEdit::ReadOnly());
}

TEST_F(wwDBCustomEditTest, EveryChangeOfTheTextSetsModifiedAndTakingTheFocusClearsIt) {
  std::vector<bool> seen;
  // The handler records the flag during the event, which shows that Modified is set before
  // OnChange fires.
  Other->OnChange = [&](TObject*) { seen.push_back(Other->Modified()); };
  Other->SetText("by code");
  EXPECT_TRUE(Other->Modified());
  EXPECT_EQ(seen, std::vector<bool>{true});
  Other->SetFocus();
  EXPECT_FALSE(Other->Modified());
  // Taking the focus also saves the current text in EntryText.
  EXPECT_EQ(Other->EntryText, "by code");
}

TEST_F(wwDBCustomEditTest, EscapeAfterEditingRestoresTheTextOfTheFocusEntry) {
  Other->SetText("start");
  Other->SetFocus();
  // The caret goes behind the five letters of "start", so the typed "ed" makes "started".
  Other->SetSelStart(5);
  Type("ed");
  EXPECT_EQ(Other->Text(), "started");
  Key(VK_ESCAPE);
  EXPECT_EQ(Other->Text(), "start");
  EXPECT_FALSE(Other->Modified());
  // The restored text is wholly selected.
  EXPECT_EQ(Other->SelLength(), 5);
}

TEST_F(wwDBCustomEditTest, LeavingTheEditPutsTheCaretAtTheStart) {
  Edit->SetText("hello");
  Edit->SetSelStart(3);
  EXPECT_TRUE(Edit->EditFocused());
  Other->SetFocus();
  EXPECT_FALSE(Edit->EditFocused());
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_TRUE(Other->EditFocused());
}

TEST_F(wwDBCustomEditTest, PrintableKeysBackspaceAndClipboardKeysMarkTheEditModified) {
  Edit->SetText("abc");
  // Ctrl+V needs some text on the clipboard to paste.
  Clipboard()->SetAsText("pasted");
  struct Case {
    uint16_t Key;
    TShiftState Shift;
  };
  for (Case c : {Case{'X', {}}, Case{VK_BACK, {}}, Case{'V', {ssCtrl}}, Case{'X', {ssCtrl}}}) {
    Edit->SetFocus();
    Edit->SetModified(false);
    // With the caret behind the "a", Backspace has a character to remove.
    Edit->SetSelStart(1);
    Key(c.Key, c.Shift);
    EXPECT_TRUE(Edit->Modified()) << c.Key;
  }
}

TEST_F(wwDBCustomEditTest, EnterNeverReachesTheTextWithoutWantReturns) {
  Edit->SetBorderStyle(bsNone);  // multi-line window
  Edit->SetFocus();
  Edit->SetText("one");
  // An accepted Enter would add a line break at this caret.
  Edit->SetSelStart(3);
  Key(VK_RETURN);
  EXPECT_EQ(Edit->Text(), "one");
}

TEST_F(wwDBCustomEditTest, ABorderlessEditIsMultiLineUnlessItHidesAPasswordInOneLine) {
  Edit->SetAutoSize(false);
  // The height holds one line plus 4 pixels, so a font height of 13 gives 17. AutoSize is off so
  // that this height stays as set.
  Edit->SetHeight(FontMetrics(*Edit->Font()).Height + 4);
  Edit->SetBorderStyle(bsNone);
  EXPECT_TRUE(Edit->WindowStyle() & ES_MULTILINE);
  Edit->SetPasswordChar('*');
  EXPECT_FALSE(Edit->WindowStyle() & ES_MULTILINE);
  Edit->SetHeight(80);
  // An edit window's multi-line style is fixed when the window is created, so the new height
  // counts only after recreating it.
  Edit->RecreateWnd();
  EXPECT_TRUE(Edit->WindowStyle() & ES_MULTILINE);
}

TEST_F(wwDBCustomEditTest, SettingWordWrapRecreatesTheWindowEvenWhenUnchanged) {
  auto* edit = Place(new TCountingEdit(Form), 90);
  edit->HandleNeeded();
  // The count is taken after the window exists, so the later difference covers only SetWordWrap.
  const int created = edit->Created;
  edit->SetWordWrap(false);
  EXPECT_EQ(edit->Created, created + 1);
  edit->SetWordWrap(true);
  EXPECT_TRUE(edit->WindowStyle() & ES_MULTILINE);
  // Horizontal scrolling would keep long lines from wrapping, so the style must be absent.
  EXPECT_FALSE(edit->WindowStyle() & ES_AUTOHSCROLL);
}

TEST_F(wwDBCustomEditTest, TheFormattingRectangleFollowsWhereTheEditSits) {
  auto* inspector = Place(new TInspectorStandIn(Form), 90);
  auto* grid = Place(new TGridStandIn(Form), 90);
  struct Case {
    TWinControl* Parent;
    TBorderStyle Border;
    TPoint TopLeft;
  };
  // A borderless edit starts its text 2 pixels in when it sits in a grid, and 1 pixel in on an
  // inspector or a plain form.
  for (Case c : {Case{inspector, bsNone, {1, 1}}, Case{grid, bsNone, {2, 2}},
                 Case{Form, bsNone, {1, 1}}, Case{Form, bsSingle, {0, 0}}}) {
    auto* edit = new TwwDBEdit(Form);
    edit->SetParent(c.Parent);
    edit->SetBorderStyle(c.Border);
    edit->SetAutoSize(false);
    edit->SetBounds(0, 0, 80, 20);
    edit->HandleNeeded();
    TRect r{};
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
    if (c.Border == bsSingle) continue;  // a single-line edit ignores the rectangle
    // The right edge stays one pixel inside the client area and the bottom goes one pixel past it.
    // A borderless 80 by 20 edit in the inspector gets 1, 1, 79, 21.
    EXPECT_EQ(r, Rect(c.TopLeft.X, c.TopLeft.Y, edit->ClientWidth() - 1, edit->ClientHeight() + 1));
  }
}

TEST_F(wwDBCustomEditTest, InsideAnInspectorTheTextIsLeftAlignedWhateverUnboundAlignmentSays) {
  auto* inspector = Place(new TInspectorStandIn(Form), 90);
  auto* edit = new TwwDBEdit(Form);
  edit->SetParent(inspector);
  edit->SetUnboundAlignment(taRightJustify);
  EXPECT_EQ(edit->EffectiveAlignment(), taLeftJustify);
  // Outside an inspector the property decides.
  Other->SetUnboundAlignment(taCenter);
  EXPECT_EQ(Other->EffectiveAlignment(), taCenter);
}

TEST_F(wwDBCustomEditTest, MouseEventsFireAndAThrowingHandlerIsSwallowed) {
  int entered = 0;
  Other->OnMouseEnter = [&](TObject*) {
    // The count goes up before the throw, so it proves that the handler ran.
    ++entered;
    throw Exception("handler");
  };
  // The pointer starts over the form, so the next move really enters the edit.
  TestInput::MouseMove(Form, 5, 5);
  TestInput::MouseMove(Other, 10, 5);
  EXPECT_EQ(entered, 1);
}

}  // namespace
