#pragma once
// A rich edit control whose paragraph and tab dialogs are answered by a test: the answerer
// works the dialog shown (typing into it, pressing its buttons) and the dialog's own modal
// result is its answer.

#include <functional>

#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "tests/dataaccess/wwRichEditFixture.h"

template <class TDialog>
class wwRichDialogTest : public wwRichEditTest {
 protected:
  void SetUp() override {
    wwRichEditTest::SetUp();
    Previous = SetDialogAnswerer([this](const TDialogRequest& Request) {
      auto* dialog = dynamic_cast<TDialog*>(Request.Form);
      if (Request.Kind != dkModalForm || !dialog) return IDCANCEL;
      ++Shown;
      EXPECT_TRUE(TestInput::WaitUntilShown(dialog));
      if (Work) Work(dialog);
      return static_cast<int>(dialog->ModalResult());
    });
  }
  void TearDown() override {
    SetDialogAnswerer(Previous);
    wwRichEditTest::TearDown();
  }

  TDialogAnswerer Previous;
  std::function<void(TDialog*)> Work;
  int Shown = 0;
};
