// The data-aware rich edit on SQLite tables: content shown on demand, edits that put the
// record into edit, what a post stores, the bounded read a grid's cell makes, and content
// that loads neither way.

#include <string>

#include "framework/Dialogs.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/Messages.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataLink.h"
#include "framework/db/Field.h"
#include "tests/dataaccess/wwDBRichEditFixture.h"

namespace {

// Puts a rich edit over a table of notes and drives it with simulated keys, clicks and menu
// choices. Each test adds its records first and then calls ShowEdit, which binds the control to a
// field. Input is often handled later than it is sent, so many tests wait for a text, a style or
// an idle queue before they check. What a post stored is seen either in the stored bytes or by
// moving to another record and back, which makes the control read its field again.
class wwDBRichEditTest : public wwDBRichEditFixture {
 protected:
  void TearDown() override {
    // ChooseFromMenu leaves its answerer installed when it returns, so it is taken out here for
    // the tests that follow.
    SetDialogAnswerer(nullptr);
    wwDBRichEditFixture::TearDown();
  }
  // Ctrl is pressed as a key of its own and also passed as the shift state of the letter, so that
  // code looking at either one sees it held.
  void CtrlKey(uint16_t Key) {
    TestInput::KeyDown(Edit, VK_CONTROL, {ssCtrl});
    TestInput::KeyPress(Edit, Key, {ssCtrl});
    TestInput::KeyUp(Edit, VK_CONTROL);
  }
  // The dark pixels of the text as the control shows it, the caret put where it marks none.
  int Ink() {
    // The selection is remembered and put back, so a caller can measure in the middle of a run of
    // key presses without changing what the next one acts on.
    const int start = Edit->SelStart();
    const int length = Edit->SelLength();
    Edit->SetSelStart(Edit->GetTextLen());
    Edit->Repaint();
    const auto shot = TestInput::Grab(Edit);
    Edit->SetSelStart(start);
    Edit->SetSelLength(length);
    int dark = 0;
    // The edges are left out so that the border does not count. The mask keeps the lowest byte of
    // the colour, its red part: black text (0) counts as dark, white paper (255) does not, and
    // neither would pure red text.
    for (int y = 4; y < 40; ++y)
      for (int x = 8; x < shot->Width() - 8; ++x)
        if ((ColorToRGB(shot->Canvas()->Pixels(x, y)) & 0xFF) < 0x80) ++dark;
    return dark;
  }
  // Selects the range and leaves it selected, so it also serves to choose the text that the next
  // key formats.
  TFontStyles StyleOf(int Start, int Length) {
    Edit->SetSelStart(Start);
    Edit->SetSelLength(Length);
    return Edit->SelAttributes()->Style();
  }
  // Chooses the pop-up menu's item of that caption at a right click on the text.
  void ChooseFromMenu(const std::string& Caption) {
    // The caption is captured by value because the answerer runs after the caller's string may be
    // gone. For the menu it returns the command of the matching item, or 0 for no choice; the font
    // dialog that may follow is confirmed with its settings untouched.
    SetDialogAnswerer([Caption](const TDialogRequest& Request) {
      if (Request.Kind == dkFontDialog) return IDOK;
      if (Request.Kind != dkPopupMenu) return 0;
      for (int i = 0; i < Request.Menu->Items()->Count(); ++i)
        if (Request.Menu->Items()->Items(i)->Caption() == Caption)
          return static_cast<int>(Request.Menu->Items()->Items(i)->Command());
      return 0;
    });
    const TPoint at = Edit->PosFromChar(1);
    TestInput::MouseClick(Edit, at.X + 2, at.Y + 4, mbRight);
  }
};

TEST_F(wwDBRichEditTest, AutoDisplayOffShowsTheLabelUntilEnterOrADoubleClickLoads) {
  AddNote(1, "one", ColouredRtf("\\b First\\b0  note", 192, 0, 0));
  AddNote(2, "two", ColouredRtf("Second note", 0, 0, 0));
  ShowEdit("Notes", false);
  // Set before a field is bound, AutoDisplay stays as it was.
  TProbeDBRichEdit unbound(Form.get());
  // Nothing is bound to this control, so the request to turn AutoDisplay off has no effect and the
  // property still reads true.
  unbound.SetAutoDisplay(false);
  EXPECT_TRUE(unbound.AutoDisplay());
  ASSERT_FALSE(Edit->AutoDisplay());

  Table->Next();
  Edit->Repaint();
  EXPECT_EQ(Edit->Text(), "(Notes)");
  EXPECT_FALSE(Edit->IsContentLoaded());
  SaveShot("rich-edit-label");
  TestInput::KeyPress(Edit, VK_RETURN);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->IsContentLoaded(); }));
  EXPECT_EQ(Edit->Text(), "Second note\r\n");
  EXPECT_EQ(Table->State(), dsBrowse);

  Table->First();
  EXPECT_EQ(Edit->Text(), "(Notes)");
  TestInput::MouseDblClick(Edit, 40, 10);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->IsContentLoaded(); }));
  EXPECT_EQ(Edit->Text(), "First note\r\n");
  // The double click that loads the content is used up by the loading and does not open the editor
  // window as well.
  EXPECT_EQ(Edit->EditorOpened, 0);
  SaveShot("rich-edit-loaded");
}

TEST_F(wwDBRichEditTest, PlainTextShowsAsItIsAndAnEmptyFieldStartsPlain) {
  // This record is centred and carries a bullet, so the empty third one shows whether a paragraph
  // format is carried over from an earlier record.
  AddNote(1, "rich", "{\\rtf1\\ansi\\pard\\qc{\\pntext *}{\\*\\pn\\pnlvlblt}Centred\\par}");
  AddNote(2, "plain", "plain line\r\nsecond {not rich}");
  AddNote(3, "empty", "");
  ShowEdit("Notes");
  Edit->Font()->SetColor(clRed);
  EXPECT_EQ(Edit->Paragraph()->Alignment(), paCenterJustify);

  Table->Next();
  EXPECT_EQ(Edit->Text(), "plain line\r\nsecond {not rich}");
  Table->Next();
  EXPECT_TRUE(Edit->IsContentLoaded());
  EXPECT_EQ(Edit->Text(), "");
  EXPECT_EQ(Edit->Paragraph()->Numbering(), nsNone);
  EXPECT_EQ(Edit->Paragraph()->Alignment(), paLeftJustify);
  EXPECT_EQ(Edit->DefAttributes()->Color(), clRed);
  EXPECT_FALSE(Edit->Modified());
}

TEST_F(wwDBRichEditTest, TypingPutsTheRecordIntoEditBeforeTheCharacterShowsOnlyWithAutoEdit) {
  AddNote(1, "one", ColouredRtf("Note", 0, 0, 0));
  ShowEdit("Notes");
  // The open table is never in dsInactive, so if this value is still there after the typing,
  // OnChange has not run.
  TDataSetState stateAtChange = dsInactive;
  Edit->OnChange = [&](TObject*) { stateAtChange = Table->State(); };
  Source->AutoEdit = false;
  TestInput::TypeText(Edit, "x");
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_EQ(Edit->Text(), "Note\r\n");
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(stateAtChange, dsInactive);

  // The record's change into edit comes from the control and reloads nothing: the
  // character goes in at the caret.
  Source->AutoEdit = true;
  // Caret position 2 lies between "No" and "te", which gives "Noxte"; had the text been reloaded
  // on the way, the caret could have ended up elsewhere.
  Edit->SetSelStart(2);
  TestInput::TypeText(Edit, "x");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "Noxte\r\n"; })) << Edit->Text();
  EXPECT_EQ(stateAtChange, dsEdit);
  EXPECT_TRUE(Edit->DataLink()->IsModified());
}

TEST_F(wwDBRichEditTest, AShownControlReadsItsFieldForTheFirstCharacterBeforeItPaints) {
  AddNote(1, "one", ColouredRtf("One", 0, 0, 0));
  AddNote(2, "two", ColouredRtf("Two", 0, 0, 0));
  ShowEdit("Notes");
  Edit->SetVisible(false);
  Table->Next();
  ASSERT_FALSE(Edit->IsContentLoaded());
  Edit->SetVisible(true);
  Edit->SetFocus();
  // Perform hands the character straight to the control, with no turn of the message queue in
  // which it could paint first. The text must therefore be read for the key itself, or the x would
  // land in what was there before.
  Edit->Perform(WM_CHAR, 'x', 0);
  EXPECT_EQ(Edit->Text(), "xTwo\r\n");
  EXPECT_EQ(Table->State(), dsEdit);
}

TEST_F(wwDBRichEditTest, EscBringsTheFieldBackAndEnterWithoutWantReturnsInsertsNothing) {
  AddNote(1, "one", ColouredRtf("Keep me", 0, 0, 0));
  ShowEdit("Notes");
  TestInput::TypeText(Edit, "abc");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "abcKeep me\r\n"; }));
  TestInput::KeyPress(Edit, VK_ESCAPE);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "Keep me\r\n"; }));
  EXPECT_FALSE(Edit->Modified());

  Edit->SetWantReturns(false);
  Edit->SetSelStart(4);
  TestInput::KeyPress(Edit, VK_RETURN);
  // No change of text is expected, so there is nothing to wait for but an idle queue.
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_EQ(Edit->Text(), "Keep me\r\n");
  EXPECT_EQ(Edit->SelStart(), 0);
}

TEST_F(wwDBRichEditTest, APostStoresRichTextInABlobAndPlainTextInAStringField) {
  AddNote(1, "one", "plain start");
  ShowEdit("Notes");
  TestInput::TypeText(Edit, "New ");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "New plain start"; }));
  Table->Post();
  EXPECT_EQ(StoredBytes(1, "Notes").rfind("{\\rtf1", 0), 0u) << StoredBytes(1, "Notes");
  // Leaving the record and coming back makes the control show what the field holds, not the text
  // it still had from the typing.
  Table->Next();
  Table->First();
  EXPECT_EQ(Edit->Text(), "New plain start");

  Edit->SetDataField("Title");
  EXPECT_EQ(Edit->Text(), "one");
  Edit->SetSelStart(3);
  TestInput::TypeText(Edit, "!");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "one!"; })) << Edit->Text();
  Table->Post();
  EXPECT_EQ(StoredBytes(1, "Title"), "one!");
}

TEST_F(wwDBRichEditTest, TheCellPreviewOfAMegabyteReadsTwoBlocksAtMostAndLoadsNothing) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Start of a long note\\par";
  while (rtf.size() < 1024 * 1024) rtf += "\\pard{\\b bold} words of a long paragraph\\par";
  AddNote(1, "long", rtf + "}");
  ShowEdit("Notes", false);
  // Set to zero after ShowEdit so that only the preview's reads are counted. The check for more
  // than 0 below makes sure that the counter is really being used.
  Edit->BytesRead = 0;
  Edit->LoadPlainTextFromField(Table->FieldByName("Notes"), 2);
  EXPECT_LE(Edit->BytesRead, 2 * TwwCustomRichEdit::StreamInBlockSize);
  EXPECT_GT(Edit->BytesRead, 0);
  // The preview puts text into the control, yet the content does not count as loaded.
  EXPECT_FALSE(Edit->IsContentLoaded());
  EXPECT_EQ(Edit->Text().rfind("Start of a long note\r\n", 0), 0u) << Edit->Text().substr(0, 60);
  EXPECT_EQ(Edit->Text().find("\\pard"), std::string::npos);
}

TEST_F(wwDBRichEditTest, ContentThatLoadsNeitherWayShowsWhyAndTheBytesStay) {
  const std::string stored = ColouredRtf("Stored", 10, 20, 30);
  AddNote(1, "one", stored);
  AddNote(2, "two", "second");
  ShowEdit("Notes", false);
  Edit->FailReads = true;
  // Moving away and back drops what was shown for the first record, so that the load below has to
  // read while reads fail.
  Table->Next();
  Table->First();
  EXPECT_NO_THROW(Edit->LoadFieldContent());
  EXPECT_EQ(Edit->Text(), "(Failed to Load Stream)");
  Edit->FailReads = false;
  // Leaving the record is the moment when a changed control would write; the failure text must not
  // replace the stored note then.
  Table->Next();
  Table->First();
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(StoredBytes(1, "Notes"), stored);
}

// The keys format as the pop-up's items do: the record goes into edit first, and a post
// stores the formats.
TEST_F(wwDBRichEditTest, CtrlBIAndUFormatTheSelectionAndThePostKeepsThem) {
  AddNote(1, "one", ColouredRtf("Plain words", 0, 0, 0));
  AddNote(2, "two", ColouredRtf("Other", 0, 0, 0));
  ShowEdit("Notes");
  const int plain = Ink();
  // Called to select "Plain"; the style it returns is not needed here.
  StyleOf(0, 5);
  CtrlKey('B');
  ASSERT_TRUE(TestInput::WaitUntil(
      [this] { return Edit->SelAttributes()->Style() == TFontStyles{fsBold}; }));
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_GT(Ink(), plain) << "the bold word is drawn heavier";
  CtrlKey('I');
  CtrlKey('U');
  ASSERT_TRUE(TestInput::WaitUntil([this] {
    return Edit->SelAttributes()->Style() == TFontStyles{fsBold, fsItalic, fsUnderline};
  }));
  EXPECT_EQ(Edit->Text(), "Plain words\r\n") << "Ctrl+I types no tab";
  Table->Post();
  Table->Next();
  Table->First();
  EXPECT_EQ(StyleOf(0, 5), (TFontStyles{fsBold, fsItalic, fsUnderline}));
  // Position 6 is the "w" of "words", past the five formatted letters and the space, so this shows
  // that the formats stayed within the selection.
  EXPECT_EQ(StyleOf(6, 5), TFontStyles{});
}

// The font dialog confirmed as it came leaves the text and the record as they were.
TEST_F(wwDBRichEditTest, TheFontDialogConfirmedWithoutAChangeChangesNothing) {
  AddNote(1, "one", ColouredRtf("Plain words", 0, 0, 0));
  ShowEdit("Notes");
  Edit->SelectAll();
  const auto before = TestInput::Grab(Edit);
  ChooseFromMenu("&Font");
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_FALSE(Edit->Modified());
  EXPECT_EQ(StyleOf(0, 5), TFontStyles{});
  // StyleOf has narrowed the selection to five characters. The whole text is selected again so
  // that both pictures show the same highlight and differ only if the text does.
  Edit->SelectAll();
  Edit->Repaint();
  const auto after = TestInput::Grab(Edit);
  int changed = 0;
  for (int y = 0; y < before->Height(); ++y)
    for (int x = 0; x < before->Width(); ++x)
      changed += before->Canvas()->Pixels(x, y) != after->Canvas()->Pixels(x, y);
  EXPECT_EQ(changed, 0);
}

}  // namespace
