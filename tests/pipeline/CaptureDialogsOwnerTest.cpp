// The capture window's dialogs, "Video Source" and "Video Format", belong to the window the
// user works in as they open (the main window kept above the others among them): the window
// manager keeps them over it and gives them the keyboard, also after a click on it.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <functional>
#include <string>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "platform/CaptureDialogs.h"
#include "tests/ModalOwnerSteps.h"

namespace {

TEST(CaptureDialogsOwnerOnDesktopTest, TheSourceAndFormatDialogsStandOverTheMainWindow) {
  Application->Initialize();
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "the stacking and the keyboard are the window manager's";
  const TDialogAnswerer previous = SetDialogAnswerer(nullptr);
  const auto source = [] {
    TCaptureControl brightness;
    brightness.Id = 1;
    brightness.Name = "Brightness";
    brightness.Maximum = 255;
    brightness.Value = 128;
    RunControlsDialog({brightness}, [](int, int) {});
  };
  const auto format = [] {
    TFrameSize chosen;
    RunFrameSizeDialog({{320, 240}, {640, 480}}, {320, 240}, chosen);
  };
  const std::pair<const char*, std::function<void()>> cases[] = {{"Video Source", source},
                                                                 {"Video Format", format}};
  for (const TFormStyle style : {fsNormal, fsStayOnTop}) {
    TForm owner(nullptr);
    owner.SetBounds(20, 20, 1000, 800);
    owner.SetFormStyle(style);
    owner.Show();
    for (const auto& [name, open] : cases) {
      ModalOwnerSteps::ExpectStandsOverOwner(&owner, name, open);
    }
  }
  SetDialogAnswerer(previous);
}

}  // namespace
