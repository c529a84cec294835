// The library's modal windows, the memo dialog and the rich text editor window, belong to the
// form the user works in as they open: the window manager keeps them over it, in the layer
// kept above the others too, and gives them the keyboard; a click on the form beside them
// leaves them there.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <functional>
#include <string>

#include "dataaccess/wwRichEdit.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "grid/wwMemoDialog.h"
#include "tests/ModalOwnerSteps.h"

namespace {

class TWindowRichEdit : public TwwCustomRichEdit {
 public:
  using TwwCustomRichEdit::TwwCustomRichEdit;
};

TEST(wwModalWindowOwnerOnDesktopTest, TheMemoDialogAndTheEditorWindowStandOverTheirForm) {
  Application->Initialize();
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "the stacking and the keyboard are the window manager's";
  const TDialogAnswerer previous = SetDialogAnswerer(nullptr);
  for (const TFormStyle style : {fsNormal, fsStayOnTop}) {
    TForm owner(nullptr);
    owner.SetBounds(20, 20, 1000, 800);
    owner.SetFormStyle(style);
    TwwMemoDialog memo(&owner);
    memo.Lines()->SetText("A memo");
    auto* rich = new TWindowRichEdit(&owner);
    rich->SetParent(&owner);
    rich->SetBounds(100, 100, 380, 200);
    rich->SetText("Some text");
    owner.Show();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"memo dialog", [&] { memo.Execute(); }},
        {"editor window", [&] { rich->Execute(); }},
    };
    for (const auto& [name, open] : cases) {
      ModalOwnerSteps::ExpectStandsOverOwner(&owner, name, open);
    }
  }
  SetDialogAnswerer(previous);
}

}  // namespace
