// The editor window over a data-aware rich edit: what Save and Exit writes to the field.

#include "dataaccess/wwRichEditForm.h"
#include "framework/Dialogs.h"
#include "framework/Menus.h"
#include "tests/dataaccess/wwDBRichEditFixture.h"

namespace {

class wwDBRichEditFormTest : public wwDBRichEditFixture {
 protected:
  void SetUp() override {
    wwDBRichEditFixture::SetUp();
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
