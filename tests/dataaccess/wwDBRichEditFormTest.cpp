// The editor window over a data-aware rich edit: what Save and Exit writes to the field.

#include "dataaccess/wwRichEditForm.h"
#include "framework/Dialogs.h"
#include "framework/Menus.h"
#include "framework/TestKeyInput.h"
#include "tests/dataaccess/wwDBRichEditFixture.h"

namespace {

// Drives the modal editor window of a data-aware rich edit with no person at it. A dialog answerer
// takes the place of the modal loop: it finds the window in the request, changes the text in its
// rich edit, clicks the Save and Exit item, and hands the window's ModalResult back as the answer.
// The tests then post or leave the record and read the stored bytes, which tells what reached the
// field. The answerer has to be installed before Execute is called.
class wwDBRichEditFormTest : public wwDBRichEditFixture {
 protected:
  void SetUp() override {
    wwDBRichEditFixture::SetUp();
    // The lambda reads NewText when the window opens, not here, so a test can set it afresh before
    // each Execute. A request that is not this modal window is answered with IDCANCEL.
    Previous = SetDialogAnswerer([this](const TDialogRequest& Request) {
      auto* window = dynamic_cast<TwwRichEditForm*>(Request.Form);
      if (Request.Kind != dkModalForm || !window) return IDCANCEL;
      window->RichEdit1->SelectAll();
      window->RichEdit1->SetSelText(NewText);
      window->SaveExit1->Click();
      return static_cast<int>(window->ModalResult());
    });
  }
  void TearDown() override {
    // The answerer holds this, and the second test's own one holds a local variable, so neither
    // may outlive the test.
    SetDialogAnswerer(Previous);
    wwDBRichEditFixture::TearDown();
  }
  std::string NewText;
  TDialogAnswerer Previous;
};

}  // namespace

TEST_F(wwDBRichEditFormTest, SaveAndExitWritesPlainTextToAStringFieldAndRichTextToABlob) {
  AddNote(1, "one", "plain start");
  ShowEdit("Title");
  Edit->OpenEditor = true;
  NewText = "Edited title";
  EXPECT_TRUE(Edit->Execute());
  Table->Post();
  EXPECT_EQ(StoredBytes(1, "Title"), "Edited title");

  Edit->SetDataField("Notes");
  NewText = "Edited note";
  EXPECT_TRUE(Edit->Execute());
  Table->Post();
  EXPECT_EQ(StoredBytes(1, "Notes").rfind("{\\rtf1", 0), 0u) << StoredBytes(1, "Notes");
  EXPECT_EQ(Edit->Text(), "Edited note");
}

// Without AutoEdit only the program puts the record into edit: the window opens read-only, so
// nothing the user types there is lost on the way back; a record already in edit opens a
// writable window.
TEST_F(wwDBRichEditFormTest, WithAutoEditOffTheWindowOpensReadOnlyAndNothingIsLost) {
  const std::string note = ColouredRtf("Kept note", 0, 0, 128);
  AddNote(1, "one", note);
  ShowEdit("Notes");
  Source->AutoEdit = false;
  Edit->OpenEditor = true;
  struct Case {
    bool EditFirst;
    bool ReadOnly;
    const char* Text;
  };
  // Both cases run on the same record: the browsing one goes first and must leave the note
  // untouched, so that the second still starts from "Kept note".
  for (const Case& c : {Case{false, true, "Kept note"}, Case{true, false, "Typed Kept note"}}) {
    SCOPED_TRACE(c.EditFirst ? "in edit" : "browsing");
    if (c.EditFirst) Table->Edit();
    bool readOnly = false;
    SetDialogAnswerer([&readOnly](const TDialogRequest& Request) {
      auto* window = dynamic_cast<TwwRichEditForm*>(Request.Form);
      if (Request.Kind != dkModalForm || !window) return IDCANCEL;
      readOnly = window->RichEdit1->ReadOnly();
      window->RichEdit1->SetFocus();
      window->RichEdit1->SetSelStart(0);
      TestInput::TypeText(window->RichEdit1, "Typed ");
      window->SaveExit1->Click();
      return static_cast<int>(window->ModalResult());
    });
    EXPECT_NO_THROW(Edit->Execute());
    EXPECT_EQ(readOnly, c.ReadOnly);
    EXPECT_EQ(Edit->Text().rfind(c.Text, 0), 0u) << Edit->Text();
    // Ends the edit so that StoredBytes sees what a post would store.
    Table->CheckBrowseMode();
    if (c.ReadOnly) {
      EXPECT_EQ(StoredBytes(1, "Notes"), note) << "the note as it was";
    }
  }
  EXPECT_NE(StoredBytes(1, "Notes"), note) << "what was typed in edit is stored";
}
