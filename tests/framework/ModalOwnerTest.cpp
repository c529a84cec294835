// Every modal window belongs to the window the user works in as it opens: the window manager
// keeps it over that window, in the layer kept above the others too, and gives it the
// keyboard, and a click on the window it blocks leaves it where it is.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <functional>
#include <string>

#include "framework/Application.h"
#include "framework/ColorDialog.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/FontDialog.h"
#include "framework/Form.h"
#include "framework/Timer.h"
#include "tests/ModalOwnerSteps.h"

namespace {

struct TModalCase {
  const char* Name;
  std::function<void()> Open;
};

void ShowModalForm() {
  TForm form(nullptr);
  form.SetCaption("Modal form");
  form.SetBounds(300, 200, 260, 160);
  form.ShowModal();
}

// The modal form opened by a timer a moment after the user's click, as a program's own
// timers open one.
void ShowModalFormByTimer() {
  TTimer timer(nullptr);
  bool done = false;
  timer.SetInterval(300);
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    ShowModalForm();
    done = true;
  };
  TestInput::WaitInLoopUntil([&] { return done; });
}

TEST(ModalOwnerOnDesktopTest, AModalWindowStandsOverTheWindowItOpenedOverAndTakesTheKeyboard) {
  Application->Initialize();
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "the stacking and the keyboard are the window manager's";
  const TDialogAnswerer previous = SetDialogAnswerer(nullptr);
  const TModalCase cases[] = {
      {"modal form", ShowModalForm},
      {"modal form opened by a timer", ShowModalFormByTimer},
      {"message box", [] { MessageBox("A question", "Box", MB_OKCANCEL | MB_ICONQUESTION); }},
      {"input box", [] { InputBox("Input", "A value:", "text"); }},
      {"open dialog", [] { TOpenDialog(nullptr).Execute(); }},
      {"folder dialog",
       [] {
         std::string folder = "/tmp";
         SelectDirectory(folder, {sdAllowCreate}, 0);
       }},
      {"colour dialog", [] { TColorDialog(nullptr).Execute(); }},
      {"font dialog", [] { TFontDialog(nullptr).Execute(); }},
  };
  for (const TFormStyle style : {fsNormal, fsStayOnTop}) {
    TForm owner(nullptr);
    owner.SetCaption("Owner");
    owner.SetBounds(20, 20, 1000, 800);
    owner.SetFormStyle(style);
    owner.Show();
    for (const TModalCase& modal : cases) {
      ModalOwnerSteps::ExpectStandsOverOwner(&owner, modal.Name, modal.Open);
    }
  }
  SetDialogAnswerer(previous);
}

}  // namespace
