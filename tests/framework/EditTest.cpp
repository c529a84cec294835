/*
 * Drives edit controls with simulated typing, key presses, mouse input and grabbed pixels, and
 * checks the text, selection, clipboard and painting that result. The fixture builds a shown form
 * with two single-line edits for each test and puts the focus in the first. Keys are sent to the
 * form, so the focused control receives them, and a test switches the receiver by moving the
 * focus. Painting tests grab a control into a bitmap and compare it by colour columns, by ink
 * shape or pixel by pixel. Positions and lengths are byte offsets into UTF-8 text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Clipboard.h"
#include "framework/Edit.h"
#include "framework/FontEngine.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// An edit in a chosen window style (multi-line, word wrap, wanting returns).
class TStyledEdit : public TCustomEdit {
 public:
  TStyledEdit(TComponent* AOwner, uint32_t Add, uint32_t Remove)
      : TCustomEdit(AOwner), FAdd(Add), FRemove(Remove) {}

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomEdit::CreateParams(Params);
    // The removal is applied last, so a bit present in both masks ends up cleared. The inherited
    // call has to come first because this line edits the style it filled in.
    Params.Style = (Params.Style | FAdd) & ~FRemove;
  }

 private:
  uint32_t FAdd, FRemove;
};

// Columns of a grabbed control that hold a pixel of the colour, within rows Top..Bottom.
std::vector<int> ColumnsWith(TBitmap* Pixels, TColor Color, int Top = 0, int Bottom = -1) {
  // Bottom is exclusive, and a negative one stands for the bitmap's full height: Top 2 and Bottom
  // 20 scan rows 2 to 19.
  std::vector<int> columns;
  if (Bottom < 0) Bottom = Pixels->Height();
  // System colours such as clHighlight are symbolic, so they are resolved before being compared
  // with real pixels.
  TColor rgb = ColorToRGB(Color);
  for (int x = 0; x < Pixels->Width(); ++x)
    for (int y = Top; y < Bottom; ++y)
      if (Pixels->Canvas()->Pixels(x, y) == rgb) {
        // One hit settles a column, so each column is listed once and in ascending order. Callers
        // rely on this when they take front() as the leftmost and back() as the rightmost.
        columns.push_back(x);
        break;
      }
  return columns;
}

bool SamePixels(TBitmap* A, TBitmap* B) {
  // Sizes are compared first, so the loops cannot read outside B.
  if (A->Width() != B->Width() || A->Height() != B->Height()) return false;
  for (int y = 0; y < A->Height(); ++y)
    for (int x = 0; x < A->Width(); ++x)
      if (A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y)) return false;
  return true;
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 140);
    // Created before Other, which makes Other the next stop when Tab leaves this edit.
    Edit = Place(new TCustomEdit(Form), 10);
    Other = Place(new TCustomEdit(Form), 60);
    Form->Show();
    // The focus is set only after Show, because a control on a hidden form refuses it.
    Edit->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  template <class T>
  T* Place(T* Control, int Top) {
    // The control keeps its own height but gets a fixed width of 150, which the mouse tests count
    // on when they use x = 140 as a point beyond the text.
    Control->SetBounds(10, Top, 150, Control->Height());
    Control->SetParent(Form);
    return Control;
  }
  void Type(const std::string& Text) { TestInput::TypeText(Form, Text); }
  void Key(uint16_t K, TShiftState Shift = {}) { TestInput::KeyPress(Form, K, Shift); }

  TForm* Form = nullptr;
  TCustomEdit* Edit = nullptr;
  TCustomEdit* Other = nullptr;
};

TEST_F(EditTest, TypingSetsModifiedAndCodeSettingTheTextClearsIt) {
  Type("hello");
  EXPECT_EQ(Edit->Text(), "hello");
  EXPECT_TRUE(Edit->Modified());
  Edit->SetText("set by code");
  EXPECT_FALSE(Edit->Modified());
  // Text set by code leaves the caret at the start, which is why many tests press End before
  // typing.
  EXPECT_EQ(Edit->SelStart(), 0);
  Edit->SetModified(true);
  EXPECT_TRUE(Edit->Modified());
}

TEST_F(EditTest, OnChangeFiresForEveryChangeAndSeesModified) {
  std::vector<std::pair<std::string, bool>> changes;
  // The handler reads the edit itself, so the recorded pairs show that both text and flag are
  // already up to date when the event fires.
  Edit->OnChange = [&](TObject*) { changes.push_back({Edit->Text(), Edit->Modified()}); };
  Type("ab");
  Edit->SetText("x");
  // Setting the same text again is no change, so three events are expected from the four steps.
  Edit->SetText("x");
  EXPECT_EQ(changes,
            (std::vector<std::pair<std::string, bool>>{{"a", true}, {"ab", true}, {"x", false}}));
}

TEST_F(EditTest, ArrowsHomeAndEndMoveTheCaretAndShiftSelects) {
  Edit->SetText("one two three");
  Key(VK_END);
  EXPECT_EQ(Edit->SelStart(), 13);
  // Ctrl+Left jumps from 13 to the start of "three", at offset 8.
  Key(VK_LEFT, {ssCtrl});
  EXPECT_EQ(Edit->SelStart(), 8);
  Key(VK_LEFT, {ssShift});
  Key(VK_LEFT, {ssShift});
  // SelStart is the lower end of the selection, not the anchor: the anchor stays at 8 while the
  // caret moves to 6.
  EXPECT_EQ(Edit->SelStart(), 6);
  EXPECT_EQ(Edit->SelLength(), 2);
  EXPECT_EQ(Edit->SelText(), "o ");
  // The selection still grows from the anchor at 8, so it now covers offsets 0 to 8.
  Key(VK_HOME, {ssShift});
  EXPECT_EQ(Edit->SelText(), "one two ");
  // In a single line Down acts like Right: the caret goes from 0 to 1 and the selection is
  // dropped.
  Key(VK_DOWN);
  EXPECT_EQ(Edit->SelStart(), 1);
  EXPECT_EQ(Edit->SelLength(), 0);
}

TEST_F(EditTest, BackspaceAndDeleteRemoveWholeCharactersOrTheSelection) {
  // The literal is split because "b" and "c" are hex digits and would otherwise be read as part of
  // the escape before them.
  Edit->SetText(
      "a\xC3\xA4"
      "bc");
  // Offset 3 lies after "a" (one byte) and "ä" (two bytes), so Backspace has to remove both bytes
  // of the "ä".
  Edit->SetSelStart(3);
  Key(VK_BACK);
  EXPECT_EQ(Edit->Text(), "abc");
  Key(VK_DELETE);
  EXPECT_EQ(Edit->Text(), "ac");
  Edit->SelectAll();
  Key(VK_DELETE);
  EXPECT_EQ(Edit->Text(), "");
  Type("x\xC3\xA4");
  Key(VK_LEFT);
  // One step left from offset 3 skips the two bytes of "ä" and stops at 1, never between them.
  EXPECT_EQ(Edit->SelStart(), 1);
}

TEST_F(EditTest, TypingReplacesTheSelection) {
  Edit->SetText("abcdef");
  Edit->SetSelStart(1);
  Edit->SetSelLength(3);
  Type("Z");
  EXPECT_EQ(Edit->Text(), "aZef");
  // The caret stands after the inserted "Z", which replaced "bcd" at offset 1.
  EXPECT_EQ(Edit->SelStart(), 2);
}

TEST_F(EditTest, SelTextReplacesTheSelectionAsTypingWould) {
  Edit->SetText("abcdef");
  Edit->SetSelStart(2);
  Edit->SetSelLength(2);
  Edit->SetSelText("XYZ");
  EXPECT_EQ(Edit->Text(), "abXYZef");
  // Unlike SetText, replacing the selection counts as an edit and sets the flag.
  EXPECT_TRUE(Edit->Modified());
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPasteAndCtrlCReachesKeyPressAsThree) {
  std::vector<char> pressed;
  Edit->OnKeyPress = [&](TObject*, char& Key) { pressed.push_back(Key); };
  Edit->SetText("copy me");
  Edit->SelectAll();
  // A Ctrl+letter arrives as the letter's place in the alphabet: C is 3, X is 24 and V is 22.
  Key('C', {ssCtrl});
  EXPECT_EQ(pressed, std::vector<char>{3});
  EXPECT_EQ(Clipboard()->AsText(), "copy me");
  Edit->SetSelStart(4);
  Edit->SetSelLength(3);
  Key('X', {ssCtrl});
  EXPECT_EQ(Edit->Text(), "copy");
  EXPECT_TRUE(Edit->Modified());
  Key(VK_HOME);
  Key('V', {ssCtrl});
  EXPECT_EQ(Edit->Text(), " mecopy");
  // Home adds no entry, since it produces no character.
  EXPECT_EQ(pressed, (std::vector<char>{3, 24, 22}));
  Key('A', {ssCtrl});
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 7);
}

TEST_F(EditTest, ConsumingTheCharacterKeepsItOutOfTheText) {
  Edit->OnKeyPress = [](TObject*, char& Key) {
    // The character is passed by reference, so setting it to 0 swallows it before it is inserted.
    if (Key == 'x') Key = 0;
  };
  Type("axb");
  EXPECT_EQ(Edit->Text(), "ab");
}

TEST_F(EditTest, PasteInASingleLineStopsAtTheLineBreakAndRespectsMaxLength) {
  Clipboard()->SetAsText("first\r\nsecond");
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "first");
  Edit->SetText("");
  Edit->SetMaxLength(3);
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "fir");
  // At the maximum length typed characters are dropped and the text stays as it is.
  Type("zz");
  EXPECT_EQ(Edit->Text(), "fir");
  // The limit binds typing and pasting, but not text set by code.
  Edit->SetText("longer than three");
  EXPECT_EQ(Edit->Text(), "longer than three");
}

TEST_F(EditTest, UndoRevertsTheLastChangeAndAgainRedoesIt) {
  Edit->SetText("base");
  Key(VK_END);
  Type("123");
  EXPECT_TRUE(Edit->CanUndo());
  // The typed run "123" is undone as one step. A second undo reverts the undo itself, which is how
  // Ctrl+Z brings the digits back.
  Edit->Undo();
  EXPECT_EQ(Edit->Text(), "base");
  Key('Z', {ssCtrl});
  EXPECT_EQ(Edit->Text(), "base123");
  // Text set by code discards the undo state.
  Edit->SetText("new");
  EXPECT_FALSE(Edit->CanUndo());
}

TEST_F(EditTest, AReadOnlyEditRefusesChangesButMovesAndCopies) {
  Edit->SetText("fixed");
  Edit->SetReadOnly(true);
  Type("x");
  Key(VK_DELETE);
  Key(VK_BACK);
  EXPECT_EQ(Edit->Text(), "fixed");
  // The caret is at 0 after SetText, so Shift+End selects the whole text for the copy.
  Key(VK_END, {ssShift});
  Key('C', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), "fixed");
  Key('X', {ssCtrl});
  EXPECT_EQ(Edit->Text(), "fixed");
  EXPECT_FALSE(Edit->Modified());
}

TEST_F(EditTest, CharCaseConvertsTypedAndSetText) {
  Edit->SetCharCase(ecUpperCase);
  Type("abc");
  EXPECT_EQ(Edit->Text(), "ABC");
  // Case conversion leaves the line break alone, and SetText does not cut the text there as a
  // paste would.
  Edit->SetText("mixed\r\nCase");
  EXPECT_EQ(Edit->Text(), "MIXED\r\nCASE") << "code may set any text";
  // Changing the case setting converts the text already present, not just later input.
  Edit->SetCharCase(ecLowerCase);
  EXPECT_EQ(Edit->Text(), "mixed\r\ncase");
}

TEST_F(EditTest, AutoSelectSelectsAllOnTabButNotOnAClick) {
  Other->SetText("other text");
  // Tab moves the focus from Edit to Other, whose ten characters are then selected.
  TestInput::KeyPress(Form, VK_TAB);
  ASSERT_TRUE(Other->Focused());
  EXPECT_EQ(Other->SelLength(), 10);
  Edit->SetText("clicked");
  // A click near the left edge gives the focus too, but the pointer decides the caret, so nothing
  // is selected.
  TestInput::MouseClick(Edit, 2, 5);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->SelLength(), 0);
  EXPECT_EQ(Edit->SelStart(), 0);
}

TEST_F(EditTest, AClickPutsTheCaretUnderThePointerAndADoubleClickSelectsAWord) {
  Edit->SetText("alpha beta");
  // x = 140 lies beyond the end of the text, so the caret goes to the last offset, 10.
  TestInput::MouseClick(Edit, 140, 5);
  EXPECT_EQ(Edit->SelStart(), 10);
  // Time passes so that the earlier click is not counted together with the double click.
  TestInput::AdvanceTime(1000);
  TestInput::MouseDblClick(Edit, 2, 5);
  EXPECT_EQ(Edit->SelText(), "alpha");
}

TEST_F(EditTest, DraggingSelects) {
  Edit->SetText("drag over this");
  TestInput::MousePress(Edit, mbLeft, 1, 5);
  // The drag runs from before the first character to beyond the last, so all 14 are covered.
  TestInput::MouseMove(Edit, 140, 5);
  TestInput::MouseRelease(Edit, mbLeft, 140, 5);
  EXPECT_EQ(Edit->SelLength(), 14);
}

TEST_F(EditTest, EnterTypesNothingIntoASingleLine) {
  Edit->SetText("one");
  Key(VK_END);
  Key(VK_RETURN);
  EXPECT_EQ(Edit->Text(), "one");
}

TEST_F(EditTest, ThePasswordCharacterIsPaintedForEveryCharacterAndTheTextCannotBeCopied) {
  Edit->SetPasswordChar('*');
  // Three characters in four bytes: three stars must be painted, one per character rather than one
  // per byte.
  Edit->SetText(
      "a\xC3\xA4"
      "c");
  Other->SetText("***");
  // With no active control neither edit shows a caret or selection, which would make the two
  // images differ.
  Form->SetActiveControl(nullptr);
  EXPECT_TRUE(SamePixels(TestInput::Grab(Edit).get(), TestInput::Grab(Other).get()));
  // A known text is put on the clipboard first, so a copy that wrongly went through would show.
  Clipboard()->SetAsText("before");
  Edit->SelectAll();
  Edit->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "before");
}

TEST_F(EditTest, TheFocusedEditPaintsItsSelectionAndCaretAndAnUnfocusedOneNeither) {
  Edit->SetText("WWWW");
  Edit->SelectAll();
  auto focused = TestInput::Grab(Edit);
  EXPECT_FALSE(ColumnsWith(focused.get(), clHighlight).empty());
  Edit->SetSelStart(4);
  // Leaves out the two rows at the top and at the bottom, so the scan stays off the edge of the
  // control.
  int inside = Edit->Height() - 2;
  auto caret = TestInput::Grab(Edit);
  std::vector<int> ink = ColumnsWith(caret.get(), clWindowText, 2, inside);
  ASSERT_FALSE(ink.empty());
  Other->SetFocus();
  Edit->SelectAll();
  auto unfocused = TestInput::Grab(Edit);
  EXPECT_TRUE(ColumnsWith(unfocused.get(), clHighlight).empty());
  std::vector<int> inkUnfocused = ColumnsWith(unfocused.get(), clWindowText, 2, inside);
  // The two images may differ by the caret alone, so the focused one has exactly one more ink
  // column.
  EXPECT_EQ(inkUnfocused.size() + 1, ink.size()) << "the caret column";
  EXPECT_GT(ink.back(), inkUnfocused.back()) << "the caret stands after the text";
}

// The pixels of a colour inside the edit's border, moved so that the first column and row
// holding one are 0.
std::vector<TPoint> InkShape(TCustomEdit* Edit, TBitmap* Pixels, TColor Color) {
  // The frame is taken as equally wide on all sides, so half the width difference serves for rows
  // as well as columns.
  const int border = (Edit->Width() - Edit->ClientWidth()) / 2;
  std::vector<TPoint> ink;
  const TColor rgb = ColorToRGB(Color);
  for (int y = border; y < Pixels->Height() - border; ++y)
    for (int x = border; x < Pixels->Width() - border; ++x)
      if (Pixels->Canvas()->Pixels(x, y) == rgb) ink.push_back({x, y});
  // Both start beyond any possible ink, so the first pixel lowers them. Without ink the loops do
  // nothing and the result is empty.
  int left = Pixels->Width(), top = Pixels->Height();
  for (const TPoint& p : ink) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
  }
  // Shifting to the origin lets equal text compare equal wherever it was drawn. The fixed scan
  // order keeps the point lists comparable element by element.
  for (TPoint& p : ink) p = {p.X - left, p.Y - top};
  return ink;
}

// Read right to left, the focused edit shows "Abc !" as "! Abc" read left to right, and its
// selection covers the characters selected where they stand: the "!" at the left end.
TEST_F(EditTest, AFocusedEditReadingRightToLeftShowsItsTextAndSelectionSo) {
  // Background, plain text and selected text get different colours, so each can be found by its
  // colour alone.
  Edit->SetColor(clYellow);
  Edit->Font()->SetColor(clRed);
  HideCaret(Edit);  // drawn in the text's colour
  struct TShown {
    std::vector<TPoint> Selected;  // the selected text's ink
    int SelectionLeft, TextLeft;   // the first column of the selection and of the other text
  };
  // Sets text and selection, grabs the edit and measures it. A first column of -1 means that the
  // colour was not found.
  auto shown = [this](const std::string& Text, int From, int Count) {
    Edit->SetText(Text);
    Edit->SetSelStart(From);
    Edit->SetSelLength(Count);
    auto shot = TestInput::Grab(Edit);
    const std::vector<int> selection = ColumnsWith(shot.get(), clHighlight);
    const std::vector<int> text = ColumnsWith(shot.get(), clRed);
    return TShown{InkShape(Edit, shot.get(), clHighlightText),
                  selection.empty() ? -1 : selection.front(), text.empty() ? -1 : text.front()};
  };
  // The reference shape: "! Abc" drawn left to right and fully selected, taken before the reading
  // direction changes.
  const std::vector<TPoint> reversed = shown("! Abc", 0, 5).Selected;
  ASSERT_FALSE(reversed.empty());
  // Control check in the default mode: here the selected "!" stands to the right of the other
  // text.
  EXPECT_GT(shown("Abc !", 4, 1).SelectionLeft, shown("Abc !", 4, 1).TextLeft);
  for (TBiDiMode mode : {bdRightToLeft, bdRightToLeftReadingOnly}) {
    Edit->SetBiDiMode(mode);
    EXPECT_EQ(shown("Abc !", 0, 5).Selected, reversed) << "mode " << mode;
    const TShown bang = shown("Abc !", 4, 1);
    // A missing selection would give -1 and pass the next comparison by accident.
    ASSERT_GE(bang.SelectionLeft, 0);
    EXPECT_LT(bang.SelectionLeft, bang.TextLeft) << "mode " << mode << ": the \"!\" at the left, "
                                                 << bang.SelectionLeft << " " << bang.TextLeft;
  }
}

TEST_F(EditTest, APaintedCopyLooksLikeTheUnfocusedEditWithoutCaretOrSelection) {
  Edit->SetText("copy");
  Edit->SelectAll();
  TBitmap copy;
  // Larger than the edit by the paint offset, so a lime margin remains on the left and at the top.
  copy.SetSize(Edit->Width() + 20, Edit->Height() + 10);
  copy.Canvas()->Brush()->SetColor(clLime);
  copy.Canvas()->FillRect(Rect(0, 0, copy.Width(), copy.Height()));
  Edit->PaintTo(copy.Canvas(), 20, 10);
  // The pixel diagonally outside the painted corner must keep its lime: painting stays within the
  // target area.
  EXPECT_EQ(copy.Canvas()->Pixels(19, 9), ColorToRGB(clLime));
  // The focus moves away only after the copy was painted, so the copy was made while the edit
  // still had focus and selection.
  Other->SetFocus();
  auto unfocused = TestInput::Grab(Edit);
  for (int y = 0; y < Edit->Height(); ++y)
    for (int x = 0; x < Edit->Width(); ++x)
      ASSERT_EQ(copy.Canvas()->Pixels(x + 20, y + 10), unfocused->Canvas()->Pixels(x, y))
          << x << "," << y;
}

TEST_F(EditTest, TheFormattingRectangleOfAMultiLineEditInsetsTheText) {
  auto* edit = Place(new TStyledEdit(Form, ES_MULTILINE, 0), 90);
  // Without a border the columns of the grabbed image are also client columns and can be compared
  // with the rectangle.
  edit->SetBorderStyle(bsNone);
  edit->SetText("Text");
  TRect inset = Rect(30, 4, 140, edit->ClientHeight());
  edit->Perform(EM_SETRECT, 0, reinterpret_cast<intptr_t>(&inset));
  TRect read;
  edit->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&read));
  EXPECT_EQ(read, inset);
  std::vector<int> ink = ColumnsWith(TestInput::Grab(edit).get(), clWindowText);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.front(), 30);
  // A few pixels of room are left for the blank space before the first glyph.
  EXPECT_LT(ink.front(), 34);
}

TEST_F(EditTest, AWordWrappingMultiLineEditBreaksLongTextAndArrowsMoveBetweenLines) {
  // Taking away ES_AUTOHSCROLL is what makes a multi-line edit wrap at its width.
  auto* edit = Place(new TStyledEdit(Form, ES_MULTILINE | ES_WANTRETURN, ES_AUTOHSCROLL), 90);
  // Automatic sizing is switched off before the height is set, so that it cannot override the 48
  // pixels.
  edit->SetAutoSize(false);
  edit->SetHeight(48);
  edit->SetText("wrapping words go onto the next line");
  edit->SetFocus();
  auto pixels = TestInput::Grab(edit);
  int line = FontMetrics(*edit->Font()).Height;
  // Looks for ink in the rows of the second line only. With a line height of 16 these are rows 19
  // to 34.
  EXPECT_FALSE(ColumnsWith(pixels.get(), clWindowText, 3 + line, 3 + 2 * line).empty());
  edit->SetSelStart(0);
  Key(VK_DOWN);
  EXPECT_GT(edit->SelStart(), 0);
  Key(VK_UP);
  EXPECT_EQ(edit->SelStart(), 0);
  Key(VK_RETURN);
  EXPECT_EQ(edit->Text().substr(0, 2), "\r\n");
  // The line break is two bytes but one character to the user, so a single Backspace removes both.
  Key(VK_BACK);
  EXPECT_EQ(edit->Text().substr(0, 8), "wrapping");
}

TEST_F(EditTest, AutoSizeFollowsTheFont) {
  int before = Edit->Height();
  Edit->Font()->SetSize(Edit->Font()->Size() * 2);
  EXPECT_GT(Edit->Height(), before);
  // The automatic height is the font's line height plus 8 pixels.
  EXPECT_EQ(Edit->Height(), FontMetrics(*Edit->Font()).Height + 8);
}

}  // namespace
