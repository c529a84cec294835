#pragma once
// A rich edit control on a shown form, with the parts tests reach into opened up: content
// loads in blocks and a field the control can be bound to.

#include <gtest/gtest.h>

#include <string>

#include "dataaccess/wwRichEdit.h"
#include "framework/Form.h"
#include "framework/Stream.h"
#include "framework/TestInput.h"

class TTestRichEdit : public TwwCustomRichEdit {
 public:
  using TwwCustomRichEdit::InsertObjectDialog;
  using TwwCustomRichEdit::ObjectPropertiesDialog;
  using TwwCustomRichEdit::ShowFindDialog;
  using TwwCustomRichEdit::ShowFontDialog;
  using TwwCustomRichEdit::ShowReplaceDialog;
  using TwwCustomRichEdit::StreamInContent;
  using TwwCustomRichEdit::TwwCustomRichEdit;
  TField* BoundField = nullptr;
  int EditorOpened = 0;

 protected:
  TField* GetBoundField() const override { return BoundField; }
  bool EditInEditorWindow() override {
    ++EditorOpened;
    return false;
  }
};

inline void WriteText(TStream* Stream, const std::string& Text) {
  Stream->WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

inline std::string StreamBytes(const TMemoryStream& Stream) {
  return std::string(Stream.Bytes().begin(), Stream.Bytes().end());
}

class wwRichEditTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 420, 260);
    Edit = new TTestRichEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 380, 200);
  }
  void TearDown() override { delete Form; }

  void ShowAndFocus() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Edit->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Focused(); }));
  }
  // Loads Text as the control's content loads do, in blocks.
  void Load(const std::string& Text, int ChunkLimit = 0) {
    TMemoryStream stream;
    WriteText(&stream, Text);
    stream.SetPosition(0);
    Edit->StreamInContent(&stream, false, ChunkLimit);
  }

  TForm* Form = nullptr;
  TTestRichEdit* Edit = nullptr;
};
