/*
 * Drives a rich edit control on a shown form through typed keys, mouse events and its own methods,
 * and checks the result as text, as saved rich text and as painted pixels. Load and Saved pass
 * documents through memory streams, and the pixel counters compare grabbed images by colour, so
 * the tests don't depend on exact glyph shapes. Many tests place the selection first, because the
 * attribute objects read and write whatever is selected at the moment of the call.
 */
#include "framework/RichEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Clipboard.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Stream.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

std::string Bytes(const TMemoryStream& Stream) {
  return std::string(Stream.Bytes().begin(), Stream.Bytes().end());
}

std::string Saved(const TCustomRichEdit* Edit) {
  TMemoryStream stream;
  Edit->SaveToStream(&stream);
  return Bytes(stream);
}

void Load(TCustomRichEdit* Edit, const std::string& Data) {
  TMemoryStream stream;
  stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  // Writing leaves the position at the end of the stream; without going back to 0 there would be
  // nothing to load.
  stream.SetPosition(0);
  Edit->LoadFromStream(&stream);
}

// Pixels of the bitmap within R that are of the colour, or (for clNone) not white: ink.
int CountPixels(TBitmap* Pixels, const TRect& R, TColor Color) {
  int count = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) {
      const TColor pixel = Pixels->Canvas()->Pixels(x, y);
      if (Color == clNone ? pixel != clWhite : pixel == ColorToRGB(Color)) ++count;
    }
  return count;
}

// Pixels that are clearly blue (or red): text of that colour, antialiased or not.
int BluePixels(TBitmap* Pixels, bool Red = false) {
  int count = 0;
  for (int y = 0; y < Pixels->Height(); ++y)
    for (int x = 0; x < Pixels->Width(); ++x) {
      const TColor c = Pixels->Canvas()->Pixels(x, y);
      const int strong = Red ? GetRValue(c) : GetBValue(c);
      const int other = Red ? GetBValue(c) : GetRValue(c);
      // The wanted channel must be strong and both others weak. That lets in the paler edges of
      // antialiased letters but keeps out black, grey and white, whose channels are equal.
      if (strong > 150 && other < 100 && GetGValue(c) < 100) ++count;
    }
  return count;
}

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 420, 300);
    Edit = new TCustomRichEdit(Form);
    Edit->SetBounds(10, 10, 380, 240);
    Edit->SetParent(Form);
    Form->Show();
    // Type sends its keys to the form, so the edit needs the focus for them to arrive there.
    Edit->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  void Type(const std::string& Text) { TestInput::TypeText(Form, Text); }

  TForm* Form = nullptr;
  TCustomRichEdit* Edit = nullptr;
};

TEST_F(RichEditTest, LinesAreParagraphsWhateverTheWindowWidth) {
  EXPECT_EQ(Edit->Lines()->Count(), 0);
  Edit->SetText("a\r\n");
  EXPECT_EQ(Edit->Lines()->Count(), 1);
  EXPECT_EQ(Edit->Lines()->Strings(0), "a");

  std::string paragraph;
  for (int i = 0; paragraph.size() < 10000; ++i) paragraph += "word" + std::to_string(i) + ' ';
  // Cut to exactly 10000 characters, far more than fits on a row at either width, so a count of
  // rows instead of paragraphs would fail.
  paragraph.resize(10000);
  Edit->SetText("first\r\n" + paragraph + "\r\nlast");
  for (int width : {380, 40}) {
    Edit->SetWidth(width);
    ASSERT_EQ(Edit->Lines()->Count(), 3) << width;
    EXPECT_EQ(Edit->Lines()->Strings(1), paragraph) << width;
    EXPECT_EQ(Edit->Lines()->Strings(2), "last") << width;
  }
}

TEST_F(RichEditTest, PuttingALineBackUnchangedChangesNothingAndANewTextReplacesIt) {
  Load(Edit, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 one \\b bold\\b0  end\\par second\\par}");
  const std::string before = Saved(Edit);
  // Strings(0) carries only the characters. Writing them back as new text would lose the bold run,
  // so equal text has to be left alone.
  Edit->Lines()->SetStrings(0, Edit->Lines()->Strings(0));
  EXPECT_FALSE(Edit->Modified());
  EXPECT_EQ(Saved(Edit), before);

  Edit->Lines()->SetStrings(1, "changed");
  EXPECT_TRUE(Edit->Modified());
  // The first space after \b0 only ends the control word and the second is text, which leaves a
  // single space before "end".
  EXPECT_EQ(Edit->Text(), "one bold end\r\nchanged\r\n");
}

TEST_F(RichEditTest, LinesInsertAndDeleteWholeParagraphs) {
  Edit->SetText("one\r\ntwo");
  Edit->Lines()->Insert(1, "middle");
  // There are three lines by now, so index 3 is just past the last one and appends.
  Edit->Lines()->Insert(3, "end");
  EXPECT_EQ(Edit->Text(), "one\r\nmiddle\r\ntwo\r\nend");
  Edit->Lines()->Delete(0);
  Edit->Lines()->Delete(2);
  EXPECT_EQ(Edit->Text(), "middle\r\ntwo");
  // Indexes outside the list are ignored and do not throw.
  Edit->Lines()->Insert(-1, "ignored");
  Edit->Lines()->Delete(5);
  EXPECT_EQ(Edit->Lines()->Count(), 2);
}

TEST_F(RichEditTest, TypedTextAndTheSelectionArePainted) {
  const TRect text = Edit->FormatRect();
  // The only ink in an empty edit is the caret. Its count is the base for the later comparison, so
  // the caret can't pass for text.
  const int caret = CountPixels(TestInput::Grab(Edit).get(), text, clNone);
  EXPECT_LT(caret, 20);
  Type("Hello there");
  EXPECT_EQ(Edit->Text(), "Hello there");
  EXPECT_EQ(Edit->SelStart(), 11);
  EXPECT_TRUE(Edit->Modified());
  EXPECT_GT(CountPixels(TestInput::Grab(Edit).get(), text, clNone), caret + 50);

  TestInput::KeyPress(Form, VK_HOME, {ssShift});
  EXPECT_EQ(Edit->SelText(), "Hello there");
  EXPECT_GT(CountPixels(TestInput::Grab(Edit).get(), text, clHighlight), 50);
}

TEST_F(RichEditTest, NothingIsPaintedWhileTheLinesAreBeingUpdated) {
  const TRect text = Edit->FormatRect();
  const int caret = CountPixels(TestInput::Grab(Edit).get(), text, clNone);
  Edit->Lines()->BeginUpdate();
  Edit->SetText("Hello there");
  // The text has already changed, but the grabbed image must still be that of the empty edit until
  // EndUpdate.
  EXPECT_EQ(CountPixels(TestInput::Grab(Edit).get(), text, clNone), caret);
  Edit->Lines()->EndUpdate();
  EXPECT_GT(CountPixels(TestInput::Grab(Edit).get(), text, clNone), caret + 50);
}

TEST_F(RichEditTest, AFormattingRectangleWiderThanTheWindowSetsTheLineWidth) {
  std::string paragraph;
  for (int i = 0; i < 20; ++i) paragraph += "word ";
  Edit->SetText(paragraph);
  // The paragraph is 20 x 5 = 100 characters, so 95 is the start of its last word; a greater Y
  // than that of character 0 means that it was wrapped.
  EXPECT_GT(Edit->PosFromChar(95).Y, Edit->PosFromChar(0).Y);
  // The line width follows this rectangle and not the window, so all 100 characters fit on one
  // row.
  Edit->SetFormatRect(Rect(2, 1, 3000, 200));
  EXPECT_EQ(Edit->PosFromChar(95).Y, Edit->PosFromChar(0).Y);
  EXPECT_EQ(Edit->Lines()->Count(), 1);
}

TEST_F(RichEditTest, TheWheelScrollsTheTextAndTheCaretIsKeptInView) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Line " + std::to_string(i) + "\r\n";
  Edit->SetText(text);
  const TPoint first = Edit->PosFromChar(0);
  // -120 is one notch down. The 240 below is two notches up, more than was scrolled, and has to
  // stop at 0.
  TestInput::MouseWheel(Edit, 50, 50, -120);
  EXPECT_GT(Edit->ScrollTop(), 0);
  EXPECT_LT(Edit->PosFromChar(0).Y, first.Y);
  TestInput::MouseWheel(Edit, 50, 50, 240);
  EXPECT_EQ(Edit->ScrollTop(), 0);
  TestInput::KeyPress(Form, VK_END, {ssCtrl});
  // Positions are relative to the control as scrolled, so a Y within the formatting rectangle
  // means that the caret is visible.
  const TPoint caret = Edit->PosFromChar(Edit->SelStart());
  EXPECT_GE(caret.Y, Edit->FormatRect().Top);
  EXPECT_LT(caret.Y, Edit->FormatRect().Bottom);
}

TEST_F(RichEditTest, AVerticalBarStandsBesideTheTextAndScrollsIt) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Line " + std::to_string(i) + "\r\n";
  Edit->SetText(text);
  Edit->SetScrollBars(ssVertical);
  const int bar = Edit->Width() - TWindowScrollBar::Size;
  EXPECT_LE(Edit->FormatRect().Right, bar);
  auto pixels = TestInput::Grab(Edit);
  EXPECT_GT(CountPixels(pixels.get(), Rect(bar, 0, Edit->Width(), Edit->Height()), clBtnFace), 100);
  // Hits the arrow at the lower end of the bar. SelStart staying 0 shows that the click was not
  // also taken as one in the text.
  TestInput::MouseClick(Edit, Edit->Width() - 8, Edit->Height() - 8);
  EXPECT_GT(Edit->ScrollTop(), 0);
  EXPECT_EQ(Edit->SelStart(), 0);
  // The middle of the bar is below the thumb, which is still near the top, so the text moves by a
  // page on top of the earlier step.
  TestInput::MouseClick(Edit, Edit->Width() - 8, Edit->Height() / 2);
  EXPECT_GT(Edit->ScrollTop(), Edit->FormatRect().Height());
}

TEST_F(RichEditTest, WithoutWordWrapTheTextMovesSidewaysToShowTheCaret) {
  Edit->SetWordWrap(false);
  std::string line;
  for (int i = 0; i < 40; ++i) line += "word ";
  Type(line + "end");
  EXPECT_EQ(Edit->Lines()->Count(), 1);
  const TRect rect = Edit->FormatRect();
  const TPoint caret = Edit->PosFromChar(Edit->SelStart());
  EXPECT_GE(caret.X, rect.Left);
  EXPECT_LT(caret.X, rect.Right);
  // The start of the line has moved out on the left to make room for the caret at its end; Home
  // brings it back.
  EXPECT_LT(Edit->PosFromChar(0).X, rect.Left);
  TestInput::KeyPress(Form, VK_HOME);
  EXPECT_EQ(Edit->PosFromChar(0).X, rect.Left);
}

TEST_F(RichEditTest, TextWithoutFormatsOfItsOwnTakesTheDefaultAttributes) {
  Edit->Font()->SetName("DejaVu Serif");
  Edit->Font()->SetSize(12);
  EXPECT_EQ(Edit->DefAttributes()->Name(), "DejaVu Serif");
  EXPECT_EQ(Edit->DefAttributes()->Size(), 12);
  // Set on the default attributes only, yet the text typed next is painted red, as it has no
  // colour of its own.
  Edit->DefAttributes()->SetColor(clRed);
  Type("MMMM");
  EXPECT_EQ(Edit->SelAttributes()->Name(), "DejaVu Serif");
  EXPECT_GT(BluePixels(TestInput::Grab(Edit).get(), true), 10);
}

TEST_F(RichEditTest, ReadOnlyRefusesTypingAndPlainTextLoadsRichTextAsItsCharacters) {
  Edit->SetReadOnly(true);
  Type("x");
  EXPECT_EQ(Edit->Text(), "");
  Edit->SetPlainText(true);
  // Read-only stops typing but not loading. With plain text on, the markup is not interpreted and
  // ends up as the text itself.
  Load(Edit, "{\\rtf1 \\b x\\par}");
  EXPECT_EQ(Edit->Text(), "{\\rtf1 \\b x\\par}");
}

TEST_F(RichEditTest, FormatsSetOnASelectionReadBackAndSurviveSaveAndLoad) {
  Edit->SetText("plain marked end\r\nsecond");
  // Selects "marked", characters 6 to 11, between text that must keep its own format.
  auto select = [&] {
    Edit->SetSelStart(6);
    Edit->SetSelLength(6);
  };
  select();
  // This object and the paragraph's below are fetched once and used throughout: they describe the
  // current selection, so they follow each SetSelStart in check.
  TTextAttributes* chars = Edit->SelAttributes();
  chars->SetName("DejaVu Serif");
  chars->SetSize(14);
  chars->SetStyle({fsBold, fsUnderline});
  chars->SetColor(clRed);
  chars->SetBackColor(clYellow);
  chars->SetCharset(238);
  TParaAttributes* para = Edit->Paragraph();
  para->SetNumbering(nsBullet);
  para->SetAlignment(paCenterJustify);
  para->SetFirstIndent(720);
  para->SetLeftIndent(1440);
  para->SetRightIndent(360);
  para->SetTab(0, 720);
  para->SetTab(1, 2160);
  para->SetSpaceBefore(120);
  para->SetSpaceAfter(240);
  para->SetLineSpacing(4, 360);

  // Runs once on the formats as set and once after a save and load, so both paths meet the same
  // expectations.
  auto check = [&](const char* When) {
    SCOPED_TRACE(When);
    select();
    EXPECT_EQ(chars->Name(), "DejaVu Serif");
    EXPECT_EQ(chars->Size(), 14);
    EXPECT_EQ(chars->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(chars->Color(), clRed);
    EXPECT_EQ(chars->BackColor(), clYellow);
    EXPECT_EQ(chars->Charset(), 238);
    EXPECT_EQ(para->Numbering(), nsBullet);
    EXPECT_EQ(para->Alignment(), paCenterJustify);
    EXPECT_EQ(para->FirstIndent(), 720);
    EXPECT_EQ(para->LeftIndent(), 1440);
    // Offset is derived: left indent minus first indent, 1440 - 720 = 720.
    EXPECT_EQ(para->Offset(), 720);
    EXPECT_EQ(para->RightIndent(), 360);
    ASSERT_EQ(para->TabCount(), 2);
    EXPECT_EQ(para->Tab(1), 2160);
    EXPECT_EQ(para->SpaceBefore(), 120);
    EXPECT_EQ(para->SpaceAfter(), 240);
    EXPECT_EQ(para->LineSpacingRule(), 4);
    EXPECT_EQ(para->LineSpacing(), 360);
    // The text around keeps its own formats.
    Edit->SetSelStart(1);
    EXPECT_EQ(chars->Style(), TFontStyles());
    EXPECT_EQ(chars->BackColor(), clNone);
    // The end of the text is in the second paragraph, which the paragraph formats set on the first
    // must not reach.
    Edit->SetSelStart(Edit->GetTextLen());
    EXPECT_EQ(para->Numbering(), nsNone);
    EXPECT_EQ(para->FirstIndent(), 0);
  };
  check("set");
  const std::string saved = Saved(Edit);
  // Emptied first, so the formats found afterwards can only come from the saved stream.
  Edit->Clear();
  Load(Edit, saved);
  check("saved and loaded");
}

TEST_F(RichEditTest, TypingAfterSettingTheSelectionFormatUsesIt) {
  Type("a");
  // Nothing is selected here, so the style is kept for the next character typed and "a" stays as
  // it is.
  Edit->SelAttributes()->SetStyle({fsItalic});
  Type("b");
  // A caret takes the format of the character before it: at 1 that is the plain "a", at 2 the
  // italic "b".
  Edit->SetSelStart(1);
  EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles());
  Edit->SetSelStart(2);
  EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{fsItalic});
}

TEST_F(RichEditTest, PasteNeedsTextWithoutAPictureAndCopyGivesRichAndPlainText) {
  TBitmap picture;
  picture.SetSize(4, 4);
  Clipboard()->Assign(&picture);
  EXPECT_FALSE(Edit->CanPaste());
  // Replaces the picture on the clipboard, which was what kept CanPaste false.
  Clipboard()->SetAsText("x");
  EXPECT_TRUE(Edit->CanPaste());

  Edit->SetText("abc def");
  Edit->SetSelStart(4);
  Edit->SetSelLength(3);
  Edit->SelAttributes()->SetStyle({fsBold});
  TestInput::KeyPress(Form, 'C', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), "def");
  // Searching backwards from position 0 can match only there, so this asks whether the text begins
  // with the rich text header.
  EXPECT_EQ(Clipboard()->AsRichText().rfind("{\\rtf", 0), 0u);
  EXPECT_NE(Clipboard()->AsRichText().find("\\b"), std::string::npos);

  Edit->SetSelStart(0);
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "defabc def");
  // Position 1 is inside the pasted "def"; finding it bold shows that the paste took the rich form
  // and not the plain one.
  Edit->SetSelStart(1);
  EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{fsBold});
}

TEST_F(RichEditTest, FindTextMatchesCaseAndWholeWordsWithinTheRange) {
  Edit->SetText("Cat catalog cat CAT");
  // Each row gives the text, options, start, length and expected position. The words start at 0,
  // 4, 12 and 16 of 19 characters. A match must lie wholly in the range: "catalog" runs from 4 to
  // 11, so a range of 8 characters from 0 misses it. Whole words skip the "cat" at 4 because
  // letters follow it.
  const std::vector<std::tuple<std::string, TSearchTypes, int, int, int>> cases = {
      {"cat", {}, 0, 19, 0},
      {"cat", {}, 1, 18, 4},
      {"cat", {stMatchCase}, 0, 19, 4},
      {"CAT", {stMatchCase}, 0, 19, 16},
      {"cat", {stWholeWord}, 1, 18, 12},
      {"cat", {stWholeWord, stMatchCase}, 0, 19, 12},
      {"log", {stWholeWord}, 0, 19, -1},
      {"catalog", {}, 0, 8, -1},
      {"dog", {}, 0, 19, -1},
  };
  for (const auto& [text, options, start, length, expected] : cases)
    EXPECT_EQ(Edit->FindText(text, start, length, options), expected) << text << " " << start;
}

TEST_F(RichEditTest, UndoRestoresTheTextBeforeATypedWordAndLoadingFiresNoChange) {
  int changes = 0;
  Edit->OnChange = [&](TObject*) { ++changes; };
  Load(Edit, "{\\rtf1 loaded \\b text\\par}");
  // Loading replaces the document without OnChange, and leaves it unmodified with nothing to undo.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(Edit->Modified());
  EXPECT_FALSE(Edit->CanUndo());

  const std::string before = Edit->Text();
  Edit->SetSelStart(Edit->GetTextLen());
  Type(" word");
  EXPECT_EQ(Edit->Text(), before + " word");
  EXPECT_GT(changes, 0);
  ASSERT_TRUE(Edit->CanUndo());
  // One undo takes back the whole typed word and not just its last letter.
  TestInput::KeyPress(Form, 'Z', {ssCtrl});
  EXPECT_EQ(Edit->Text(), before);
  ASSERT_TRUE(Edit->CanRedo());
  Edit->Redo();
  EXPECT_EQ(Edit->Text(), before + " word");
}

TEST_F(RichEditTest, ALinkIsShownAndReportedWithItsRangeOnPressAndRelease) {
  Edit->SetAutoURLDetect(true);
  std::vector<std::tuple<unsigned, int, int>> reports;
  Edit->OnLinkNotify = [&](TObject*, unsigned Msg, const TCharRange& Range) {
    reports.emplace_back(Msg, Range.Min, Range.Max);
  };
  Type("see http://x now");
  // Nothing here has set a colour, so blue ink can only come from the detected link.
  EXPECT_GT(BluePixels(TestInput::Grab(Edit).get()), 5);

  const TPoint see = Edit->PosFromChar(1);
  TestInput::MouseClick(Edit, see.X + 2, see.Y + 4);
  EXPECT_TRUE(reports.empty());
  const TPoint link = Edit->PosFromChar(8);
  TestInput::MouseClick(Edit, link.X + 2, link.Y + 4);
  EXPECT_EQ(reports, (std::vector<std::tuple<unsigned, int, int>>{{WM_LBUTTONDOWN, 4, 12},
                                                                  {WM_LBUTTONUP, 4, 12}}));
}

TEST_F(RichEditTest, ARangeDrawnPageByPageGoesOnWhereThePageEnded) {
  std::string text;
  // Adding 10 gives every line a two-digit number and so the same length, which lets the page
  // lengths be compared in characters further down.
  for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i + 10) + "\r\n";
  Edit->SetText(text);
  const int length = Edit->GetTextLen();
  const TRect page = Rect(0, 0, 200, 150);
  TBitmap first, second;
  for (TBitmap* bitmap : {&first, &second}) bitmap->SetSize(page.Right, page.Bottom);

  // Without a canvas the range is only measured. The result is the position where the next page
  // starts, and it must equal that of the drawn page; an end of -1 stands for the end of the text.
  const int measured = Edit->FormatRange(nullptr, page, 0, -1, false);
  const int next = Edit->FormatRange(first.Canvas(), page, 0, -1, true);
  EXPECT_EQ(next, measured);
  ASSERT_GT(next, 0);
  ASSERT_LT(next, length);
  // The page has to break between lines: what follows starts with a new "Line ".
  EXPECT_EQ(Edit->GetTextRange(next, next + 5), "Line ");
  const int after = Edit->FormatRange(second.Canvas(), page, next, -1, true);
  EXPECT_GT(after, next);
  EXPECT_GT(CountPixels(&first, page, clNone), 50);
  EXPECT_GT(CountPixels(&second, page, clNone), 50);
  // Each page holds as many lines as the other; the last page ends the text.
  EXPECT_EQ(after - next, next);
  // Feeding each result in as the next start has to arrive exactly at the end of the text, which
  // is also what ends the loop.
  int pos = after;
  while (pos < length) pos = Edit->FormatRange(nullptr, page, pos, -1, false);
  EXPECT_EQ(pos, length);
}

}  // namespace
