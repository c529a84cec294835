/*
 * Runs the commands of a rich edit control and checks what they leave in its text, selection and
 * formats and in the messages shown. The tests share one pattern: fill the control, select a
 * range, run a command, then read the result back. Formats are read through the selection, so
 * reading them moves it, and a range has to be selected again before the next command. Dialogs are
 * answered by a callback installed in SetUp, which lets the find, replace and font commands run
 * through their real dialog objects without a user.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dataaccess/wwRichEdit.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/FindDialog.h"
#include "framework/FontDialog.h"
#include "framework/GraphicsObjects.h"
#include "inspector/wwIntl.h"
#include "tests/dataaccess/wwRichEditFixture.h"

namespace {

// Answers every dialog: find windows are stood in for, font dialogs take Font, and the
// texts of message boxes are kept.
class wwRichEditCommandsTest : public wwRichEditTest {
 protected:
  void SetUp() override {
    wwRichEditTest::SetUp();
    Previous = SetDialogAnswerer([this](const TDialogRequest& Request) {
      // A message box is recorded here and then answered with OK by the next line.
      if (Request.Kind == dkMessageBox) Messages.push_back(Request.Text);
      if (Request.Kind != dkFontDialog) return IDOK;
      // A font dialog is cancelled unless the test has set ChooseFont, which changes the dialog's
      // font before OK is reported, as a user would.
      if (!ChooseFont) return IDCANCEL;
      ChooseFont(static_cast<TFontDialog*>(Request.Dialog)->Font());
      return IDOK;
    });
  }
  void TearDown() override {
    // The answerer captured this fixture and must not outlive it.
    SetDialogAnswerer(Previous);
    wwRichEditTest::TearDown();
  }

  void Select(int Start, int Length) {
    // The start goes first because the length is counted from it.
    Edit->SetSelStart(Start);
    Edit->SetSelLength(Length);
  }
  // Moves the selection to the one character it reads, since a longer selection could mix several
  // styles.
  TFontStyles StyleAt(int Pos) {
    Select(Pos, 1);
    return Edit->SelAttributes()->Style();
  }
  std::pair<int, int> Selection() const { return {Edit->SelStart(), Edit->SelLength()}; }
  // Presses Find Next in the find dialog opened at the caret.
  void FindNext() { Edit->FindDialog()->FindNextClick(); }

  TDialogAnswerer Previous;
  std::vector<std::string> Messages;
  std::function<void(TFont*)> ChooseFont;
};

const std::string NoMore = "No more matches found";

}  // namespace

// --- Lengths -------------------------------------------------------------------------------

TEST_F(wwRichEditCommandsTest, LengthsReadAndWriteInTheMeasurementUnit) {
  struct Case {
    TwwMeasurementUnits Units;
    std::function<std::string(TwwCustomRichEdit*)> Call;
    std::string Expected;
  };
  auto text = [](auto F) { return F; };
  // An inch is 1440 twips and a centimetre 1440 / 2.54 = 566.9, taken as 567. Rounding goes away
  // from zero to the next step: 0.3 inch is 2.4 eighths and becomes 3, or 0.375, and -0.3 becomes
  // -0.375. With 0 steps given, inches still go by eighths and 1.02 cm becomes 1.05. With 2000
  // steps 0.3 falls exactly on a step and stays.
  const std::vector<Case> cases = {
      {muInches, text([](auto* E) { return E->FormatUnits(1.5); }), "1.5''"},
      {muCentimeters, text([](auto* E) { return E->FormatUnits(1.5); }), "1.5 cm"},
      {muInches, text([](auto* E) { return std::to_string(E->UnitsTextToTwips("1''")); }), "1440"},
      {muCentimeters, text([](auto* E) { return std::to_string(E->UnitsTextToTwips("1 cm")); }),
       "567"},
      {muInches, text([](auto* E) { return E->FormatUnits(E->TwipsToUnits(720)); }), "0.5''"},
      {muCentimeters, text([](auto* E) { return E->FormatUnits(E->TwipsToUnits(720)); }),
       "1.27 cm"},
      {muInches, text([](auto* E) { return E->FormatUnitsRounded(8, 0.3); }), "0.375''"},
      {muInches, text([](auto* E) { return E->FormatUnitsRounded(0, -0.3); }), "-0.375''"},
      {muCentimeters, text([](auto* E) { return E->FormatUnitsRounded(0, 1.02); }), "1.05 cm"},
      {muInches, text([](auto* E) { return E->FormatUnitsRounded(2000, 0.3); }), "0.3''"},
  };
  for (const Case& c : cases) {
    // The unit governs both reading and writing, so it is set before each call.
    Edit->SetMeasurementUnits(c.Units);
    EXPECT_EQ(c.Call(Edit), c.Expected) << c.Expected;
  }
}

TEST_F(wwRichEditCommandsTest, ACentimetreValueReadsBackAsTyped) {
  Edit->SetMeasurementUnits(muCentimeters);
  // Twips are whole numbers, so the way there and back loses a little: 0.05 cm is 28.3 twips,
  // stored as 28, which is 0.0494 cm. Formatting has to round that back to what the user typed.
  for (const std::string typed : {"1.5 cm", "0.8 cm", "2.25 cm", "10 cm", "0.05 cm"})
    EXPECT_EQ(Edit->FormatUnits(Edit->TwipsToUnits(Edit->UnitsTextToTwips(typed))), typed);
  // A text without a number raises an error instead of counting as zero.
  EXPECT_THROW(Edit->UnitsTextToTwips("wide cm"), EConvertError);
}

// --- Character formats ---------------------------------------------------------------------

TEST_F(wwRichEditCommandsTest, AStyleBitLeavesTheOtherEffectsOfEachCharacter) {
  Edit->SetText("ab");
  // The two characters get different styles on purpose: writing one common style to the whole
  // selection would wipe out the italic of one or the underline of the other.
  Select(0, 1);
  Edit->SelAttributes()->SetStyle({fsBold, fsItalic});
  Select(1, 1);
  Edit->SelAttributes()->SetStyle({fsUnderline});
  Select(0, 2);
  // Bit 0 is bold, and it is added to each character's own style.
  Edit->SetSelStyleBit(0, true);
  EXPECT_EQ(StyleAt(0), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(StyleAt(1), (TFontStyles{fsBold, fsUnderline}));
  Select(0, 2);
  // Bits 3 and 4 together add nothing but strike-out to the style that can be read back.
  Edit->SetSelStyleBit(3, true);
  Edit->SetSelStyleBit(4, true);
  Edit->SetSelItalic(false);
  EXPECT_EQ(StyleAt(0), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(StyleAt(1), (TFontStyles{fsBold, fsUnderline, fsStrikeOut}));
}

TEST_F(wwRichEditCommandsTest, HighlightRemovalLeavesTypedControlWordsAlone) {
  // The text contains, as typed characters, the very word that rich text uses for a highlight.
  // Removing the colour by deleting that word from the stored markup would damage it.
  const std::string typed = "see \\highlight1 here";
  Edit->SetText(typed);
  // Eight characters end inside the typed word, after "\hig", so the coloured range also splits
  // it.
  Select(0, 8);
  Edit->SetSelBackColor(clYellow);
  // Setting a colour leaves nothing selected, so the test selects again before reading.
  EXPECT_EQ(Edit->SelLength(), 0);
  Select(2, 1);
  EXPECT_EQ(Edit->GetSelBackColor(), clYellow);
  Edit->SelectAll();
  // The value -1 takes the background colour away. Afterwards the getter falls back to the
  // control's own colour, resolved to RGB.
  Edit->SetSelBackColor(-1);
  EXPECT_EQ(Edit->Text(), typed);
  Select(2, 1);
  EXPECT_EQ(Edit->GetSelBackColor(), ColorToRGB(Edit->Color()));
}

TEST_F(wwRichEditCommandsTest, VersionOneHasNoBackgroundColours) {
  Edit->SetText("text");
  // With version 1 the setter does nothing: the attribute stays clNone, and the getter answers
  // with the control's colour as if none had been set.
  Edit->SetRichEditVersion(1);
  Edit->SelectAll();
  Edit->SetSelBackColor(clYellow);
  EXPECT_EQ(Edit->SelAttributes()->BackColor(), clNone);
  EXPECT_EQ(Edit->GetSelBackColor(), ColorToRGB(Edit->Color()));
}

// --- Paragraph formats ---------------------------------------------------------------------

TEST_F(wwRichEditCommandsTest, AlignmentTextsAlignOrElseCentre) {
  // The words are compared exactly, so "left" in lower case is as unknown as an empty text and
  // both end up centred.
  const std::vector<std::pair<std::string, TParaAlignment>> cases = {
      {"Justify", paJustify},      {"Left", paLeftJustify}, {"Right", paRightJustify},
      {"Center", paCenterJustify}, {"", paCenterJustify},   {"left", paCenterJustify}};
  Edit->SetText("paragraph");
  for (const auto& [text, alignment] : cases) {
    // The first argument is a mask of the settings to apply. With 1 only the alignment is taken,
    // and the zeros behind it are ignored.
    Edit->SetParaFormat(1, text, false, 0, 0, 0, 0, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(Edit->Paragraph()->Alignment(), alignment) << text;
  }
}

TEST_F(wwRichEditCommandsTest, ParagraphFormatTakesIndentsTabsAndSpacing) {
  Edit->SetText("paragraph");
  // Eight more tab stops than the 32 a paragraph keeps: the surplus is dropped, and the last one
  // kept is 32 * 360 = 11520 twips.
  std::vector<int> tabs(40);
  for (int i = 0; i < 40; ++i) tabs[i] = (i + 1) * 360;
  // The mask 0x1FC has bits 2 to 8 set and bit 0 clear, so the empty alignment text is not
  // applied.
  Edit->SetParaFormat(0x1FC, "", false, 360, 200, 720, 40, tabs.data(), 120, 240, 0, 1);
  int offset = 0, right = 0, start = 0;
  Edit->GetParaIndents(offset, right, start);
  EXPECT_EQ(offset, 360);
  EXPECT_EQ(right, 200);
  EXPECT_EQ(start, 720);
  EXPECT_EQ(Edit->Paragraph()->TabCount(), 32);
  EXPECT_EQ(Edit->Paragraph()->Tab(31), 32 * 360);
  EXPECT_EQ(Edit->Paragraph()->SpaceBefore(), 120);
  EXPECT_EQ(Edit->Paragraph()->SpaceAfter(), 240);
  // Thirty twentieths of a line read back as one and a half lines, forty as double.
  EXPECT_EQ(Edit->Paragraph()->LineSpacingRule(), 1);
  // Only the line spacing bit is set from here on, so the zeros passed for indents and tabs do not
  // undo the values above.
  Edit->SetParaFormat(0x100, "", false, 0, 0, 0, 0, nullptr, 0, 0, 0, 2);
  EXPECT_EQ(Edit->Paragraph()->LineSpacingRule(), 2);
  // Rule 5 counts in twentieths of a line: 25 is one and a quarter lines, which has no rule of its
  // own and so reads back as 5. Rule 4 below keeps its 300 as given.
  Edit->SetParaFormat(0x100, "", false, 0, 0, 0, 0, nullptr, 0, 0, 25, 5);
  EXPECT_EQ(Edit->Paragraph()->LineSpacingRule(), 5);
  Edit->SetParaFormat(0x100, "", false, 0, 0, 0, 0, nullptr, 0, 0, 300, 4);
  EXPECT_EQ(Edit->Paragraph()->LineSpacingRule(), 4);
  EXPECT_EQ(Edit->Paragraph()->LineSpacing(), 300);
  Edit->SetRichEditVersion(1);
  // The mask asks for the spacing settings with zeros, yet version 1 ignores them; otherwise the
  // 120 set earlier would be gone.
  Edit->SetParaFormat(0x1C0, "", false, 0, 0, 0, 0, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(Edit->Paragraph()->SpaceBefore(), 120);
}

TEST_F(wwRichEditCommandsTest, BulletsIndentHalfAnInch) {
  Edit->SetText("item");
  Edit->SetBullet(true);
  EXPECT_EQ(Edit->Paragraph()->Numbering(), nsBullet);
  // At 1440 twips to the inch, 720 is the half inch.
  EXPECT_EQ(Edit->Paragraph()->Offset(), 720);
  Edit->SetBullet(false);
  EXPECT_EQ(Edit->Paragraph()->Numbering(), nsNone);
}

// --- Find and replace ----------------------------------------------------------------------

TEST_F(wwRichEditCommandsTest, TheOnlyMatchUnderTheCaretIsFoundByGoingRound) {
  // The caret stands right before the only match, once inside the text and once at its very start.
  // The search begins one character further on, so it can reach the match only by running past the
  // end and coming back.
  for (const auto& [text, at] :
       std::vector<std::pair<std::string, int>>{{"xx abc yy", 3}, {"abc xx", 0}}) {
    Edit->SetText(text);
    Select(at, 0);
    Messages.clear();
    Edit->ShowFindDialog();
    Edit->FindDialog()->SetFindText("abc");
    FindNext();
    EXPECT_EQ(Selection(), std::make_pair(at, 3)) << text;
    EXPECT_TRUE(Messages.empty());
    // The round is now complete: the user is told so, and the match stays selected.
    FindNext();
    EXPECT_EQ(Messages, std::vector<std::string>{NoMore}) << text;
    EXPECT_EQ(Selection(), std::make_pair(at, 3));
    Edit->FindDialog()->CloseDialog();
  }
}

TEST_F(wwRichEditCommandsTest, ASearchFromTheMiddleGoesRoundAndStopsWhereItBegan) {
  Edit->SetText("one two one two one");
  // The matches are at 0, 8 and 16. Starting behind the one at 8, the search gives 16, then 0
  // after going round, and 8 last.
  Select(8, 0);
  Edit->ShowFindDialog();
  Edit->FindDialog()->SetFindText("one");
  std::vector<int> found;
  for (int i = 0; i < 3; ++i) {
    FindNext();
    found.push_back(Edit->SelStart());
  }
  EXPECT_EQ(found, (std::vector<int>{16, 0, 8}));
  EXPECT_TRUE(Messages.empty());
  FindNext();
  EXPECT_EQ(Messages, std::vector<std::string>{NoMore});
  // After the message a new round begins from the match at 8, so 16 comes up again.
  FindNext();
  EXPECT_EQ(Selection(), std::make_pair(16, 3));
}

TEST_F(wwRichEditCommandsTest, FindUsesTheSelectedWordAndItsMatchOptions) {
  Edit->SetText("Word word sword word");
  // The selected word becomes the text to find when the dialog opens.
  Select(5, 4);
  Edit->ShowFindDialog();
  EXPECT_EQ(Edit->FindDialog()->FindText(), "word");
  // Matching case rules out the "Word" at 0 and whole words rule out the one inside "sword" at 11,
  // so from 5 the search goes to 16 and then round to 5 again.
  Edit->FindDialog()->SetOptions({frMatchCase, frWholeWord});
  FindNext();
  EXPECT_EQ(Selection(), std::make_pair(16, 4));
  FindNext();
  EXPECT_EQ(Selection(), std::make_pair(5, 4));
}

TEST_F(wwRichEditCommandsTest, AReplacementLeavesTheCaretAfterItAndSearchesOn) {
  Edit->SetText("cat cat");
  Select(0, 3);
  Edit->ShowReplaceDialog();
  TReplaceDialog* dialog = Edit->ReplaceDialog();
  dialog->SetReplaceText("lion");
  // The selected "cat" is replaced and the next one, moved from 4 to 5 by the longer word, is
  // selected at once, ready for another click.
  dialog->ReplaceClick();
  EXPECT_EQ(Edit->Text(), "lion cat");
  EXPECT_EQ(Selection(), std::make_pair(5, 3));
  // The next search starts one character past the caret: a match right there is skipped.
  Edit->SetText("catcat x");
  Select(0, 3);
  dialog->ReplaceClick();
  EXPECT_EQ(Edit->Text(), "lioncat x");
  EXPECT_EQ(Messages, std::vector<std::string>{NoMore});
}

TEST_F(wwRichEditCommandsTest, ReplaceAllReplacesEveryMatchOnce) {
  Edit->SetText("a cat and a cat, cat");
  Select(0, 0);
  Edit->ShowReplaceDialog();
  Edit->ReplaceDialog()->SetFindText("cat");
  // The replacement contains the text searched for. Each inserted piece has to be passed over, or
  // the replacing would feed on itself and never end.
  Edit->ReplaceDialog()->SetReplaceText("cat cat");
  Edit->ReplaceDialog()->ReplaceAllClick();
  EXPECT_EQ(Edit->Text(), "a cat cat and a cat cat, cat cat");
  EXPECT_EQ(Messages, std::vector<std::string>{NoMore});
}

TEST_F(wwRichEditCommandsTest, AnEmptyFindTextReplacesNothing) {
  Edit->SetText("keep this");
  Edit->ShowReplaceDialog();
  TReplaceDialog* dialog = Edit->ReplaceDialog();
  dialog->SetFindText("");
  dialog->SetReplaceText("x");
  int replaced = 0;
  // The control's own handler is copied before it is replaced, so the counting one can pass calls
  // on to it and does not call itself.
  auto replace = dialog->OnReplace;
  dialog->OnReplace = [&](TObject* Sender) {
    ++replaced;
    replace(Sender);
  };
  // All three buttons have to do nothing with an empty text: no call of the handler, no change and
  // no message.
  dialog->ReplaceAllClick();
  dialog->ReplaceClick();
  dialog->FindNextClick();
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(Edit->Text(), "keep this");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(wwRichEditCommandsTest, ClosingTheDialogPutsHideSelectionBack) {
  Edit->SetText("text");
  Edit->SetHideSelection(true);
  // The keyboard is in the dialog while it is open, so a control that hides its selection without
  // focus would not show the match found. The setting is switched off for that time and restored
  // on closing.
  Edit->ShowFindDialog();
  EXPECT_FALSE(Edit->HideSelection());
  Edit->FindDialog()->CloseClick();
  EXPECT_TRUE(Edit->HideSelection());
}

// --- Fonts ---------------------------------------------------------------------------------

TEST_F(wwRichEditCommandsTest, TheFontDialogSetsTheSelectionsFontWithALongName) {
  // Longer than the 32 characters a Windows font record has for a name, so a name cut to that size
  // would be noticed.
  const std::string longName(40, 'F');
  Edit->SetText("ab");
  Select(1, 1);
  // Only the second character is red, which makes the colour of the whole selection mixed.
  Edit->SelAttributes()->SetColor(clRed);
  Edit->SelectAll();
  // The callback leaves the colour alone, so only name, size and style may be written to the
  // selection.
  ChooseFont = [&](TFont* Font) {
    Font->SetName(longName);
    Font->SetSize(14);
    Font->SetStyle({fsItalic});
  };
  Edit->ShowFontDialog();
  Select(0, 1);
  EXPECT_EQ(Edit->SelAttributes()->Name(), longName);
  EXPECT_EQ(Edit->SelAttributes()->Size(), 14);
  EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{fsItalic});
  // The colour was left as it was, so each character keeps its own.
  Select(1, 1);
  EXPECT_EQ(Edit->SelAttributes()->Color(), clRed);
  Edit->SelectAll();
  // Now the colour is what changes in the dialog, so it is applied to every selected character.
  ChooseFont = [](TFont* Font) { Font->SetColor(clBlue); };
  Edit->ShowFontDialog();
  Select(1, 1);
  EXPECT_EQ(Edit->SelAttributes()->Color(), clBlue);
}

// --- Copies, objects and printing ----------------------------------------------------------

TEST_F(wwRichEditCommandsTest, RichContentCopiesThroughMemoryOrAFile) {
  // Both ways of copying have to give the same result.
  for (bool throughFile : {false, true}) {
    Edit->SetText("bold plain");
    Select(0, 4);
    Edit->SelAttributes()->SetStyle({fsBold});
    Edit->CopyThroughFile = throughFile;
    auto* dest = new TTestRichEdit(Form);
    EXPECT_TRUE(Edit->CopyRichContent(Edit, dest));
    EXPECT_EQ(dest->Text(), "bold plain");
    // Looking at a character in the bold part shows that formats were copied along with the text.
    dest->SetSelStart(1);
    dest->SetSelLength(1);
    EXPECT_TRUE(dest->SelAttributes()->Style().Contains(fsBold)) << throughFile;
    delete dest;
  }
}

TEST_F(wwRichEditCommandsTest, ACopyWithoutATemporaryFileReportsFailure) {
  const char* saved = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::optional<std::string> tmpdir =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  // With its folder missing, no temporary file can be created.
  setenv("TMPDIR", "/nonexistent/vadoze-no-temp", 1);
  Edit->SetText("source");
  Edit->CopyThroughFile = true;
  auto* dest = new TTestRichEdit(Form);
  dest->SetText("before");
  const bool copied = Edit->CopyRichContent(Edit, dest);
  std::string name = "x";
  const bool made = TwwCustomRichEdit::MakeTempFileName(name);
  // The environment is restored before anything is checked, so a failing check cannot leave it
  // changed for other tests.
  if (tmpdir)
    setenv("TMPDIR", tmpdir->c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_FALSE(copied);
  EXPECT_FALSE(made);
  // The old "x" is cleared, so a caller cannot take it for a usable file name. The target keeps
  // its text, and the two failed calls leave a single message between them.
  EXPECT_EQ(name, "");
  EXPECT_EQ(dest->Text(), "before");
  EXPECT_EQ(Messages, std::vector<std::string>{"Fail to create temporary file."});
}

TEST_F(wwRichEditCommandsTest, ObjectsAndWordProcessorPrintingAreNotAvailable) {
  Edit->SetText("text");
  EXPECT_FALSE(Edit->InsertObjectDialog());
  EXPECT_FALSE(Edit->ObjectPropertiesDialog());
  EXPECT_FALSE(Edit->PrintThroughWord(""));
  // All three commands answer false, but only one message appears, the one about the missing word
  // processor.
  EXPECT_EQ(Messages,
            std::vector<std::string>{GlobalIntl()->UserMessages()->RichEditMSWordNotFound});
}
