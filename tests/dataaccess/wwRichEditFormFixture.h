#pragma once
// A rich edit control whose editor window is answered by a test: the answerer works the
// window shown (Work), then does what the modal loop does once a result is set (the close
// query, then closing), and gives the window's result back. Message boxes are counted and
// answered with Answer; file dialogs name SaveFile with SaveFilterIndex.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichEditForm.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

class TWindowRichEdit : public TwwCustomRichEdit {
 public:
  using TwwCustomRichEdit::TwwCustomRichEdit;
};

class wwRichEditFormTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 420, 260);
    Source = new TWindowRichEdit(Form);
    Source->SetParent(Form);
    Source->SetBounds(10, 10, 380, 200);
    Source->SetText("Some text");
    Previous = SetDialogAnswerer([this](const TDialogRequest& Request) { return Answer(Request); });
  }
  void TearDown() override {
    SetDialogAnswerer(Previous);
    delete Form;
    Form = nullptr;
  }

  int Answer(const TDialogRequest& Request) {
    if (Request.Kind == dkMessageBox) {
      Questions.push_back(Request.Text);
      return MessageAnswer;
    }
    if (Request.Kind == dkFileDialog) {
      Asked.push_back(Request.Kind);
      *Request.Value = SaveFile;
      static_cast<TOpenDialog*>(Request.Dialog)->SetFilterIndex(SaveFilterIndex);
      return IDOK;
    }
    if (Request.Kind == dkPopupMenu) return 0;
    if (Request.Kind == dkPrintDialog || Request.Kind == dkPageSetupDialog) {
      Asked.push_back(Request.Kind);
      return AnswerPrinting ? AnswerPrinting(Request) : IDCANCEL;
    }
    auto* window = dynamic_cast<TwwRichEditForm*>(Request.Form);
    if (Request.Kind != dkModalForm || !window) return IDCANCEL;
    Window = window;
    TestInput::WaitUntil([window] { return window->Active(); });
    if (Work) Work(window);
    if (window->ModalResult() != mrNone && window->CloseQuery()) {
      TCloseAction action = caHide;
      window->OnClose(window, action);
    }
    return window->ModalResult();
  }

  // Ctrl with Key, as a person presses it: Ctrl goes down first and up last.
  static void CtrlKey(TControl* Control, uint16_t Key) {
    TestInput::KeyDown(Control, VK_CONTROL, {ssCtrl});
    TestInput::KeyPress(Control, Key, {ssCtrl});
    TestInput::KeyUp(Control, VK_CONTROL);
  }

  TForm* Form = nullptr;
  TWindowRichEdit* Source = nullptr;
  TwwRichEditForm* Window = nullptr;
  std::function<void(TwwRichEditForm*)> Work;
  std::vector<std::string> Questions;
  int MessageAnswer = IDCANCEL;
  std::string SaveFile;
  // Answers the print and page-setup dialogs (cancelled without it); they and the file dialogs
  // are written down.
  std::function<int(const TDialogRequest&)> AnswerPrinting;
  std::vector<TDialogKind> Asked;
  int SaveFilterIndex = 1;
  TDialogAnswerer Previous;
};
