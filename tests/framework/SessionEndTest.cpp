#include <gtest/gtest.h>
#include <QGuiApplication>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/Messages.h"
#include "framework/Timer.h"

namespace {

int EndSessionMessages = 0;
intptr_t EndSessionWParam = 0;

class TWatchingForm : public TForm {
 public:
  using TForm::TForm;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ENDSESSION) {
      ++EndSessionMessages;
      EndSessionWParam = Message.WParam;
      return;
    }
    TForm::Dispatch(Message);
  }
};

// The session ends (SIGTERM) while the loop runs: the main form hears of it, the loop
// ends, and the signal's usual handling is back afterwards.
[[noreturn]] void EndTheSessionWhileRunning() {
  TWatchingForm* main = nullptr;
  Application->CreateForm(main);
  TTimer ender(nullptr);
  ender.SetInterval(20);
  ender.OnTimer = [&](TObject*) {
    ender.SetEnabled(false);
    std::raise(SIGTERM);
  };
  Application->Run();
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  bool ok = EndSessionMessages == 1 && EndSessionWParam == 1 && now.sa_handler == SIG_DFL;
  std::_Exit(ok ? 0 : 1);
}

TEST(SessionEndDeathTest, TheEndOfTheSessionReachesTheMainFormAndEndsTheLoop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndTheSessionWhileRunning(), ::testing::ExitedWithCode(0), "");
}

// The session ends during the start-up while a menu it opened waits for the user: the menu
// closes at once, and the main form hears of the end when Run is reached, which then ends.
[[noreturn]] void EndTheSessionInAMenuBeforeRun() {
  ::alarm(20);  // a menu left waiting would hold the test for good
  TWatchingForm* main = nullptr;
  Application->CreateForm(main);
  Application->CatchSessionEnd();
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(nullptr);
  item->SetCaption("Open");
  menu.Items()->Add(item);
  TTimer ender(nullptr);
  ender.SetInterval(50);
  ender.OnTimer = [&](TObject*) {
    ender.SetEnabled(false);
    std::raise(SIGTERM);
  };
  menu.Popup(10, 10);
  const bool heardBeforeRun = EndSessionMessages != 0;
  Application->Run();
  std::_Exit(!heardBeforeRun && EndSessionMessages == 1 ? 0 : 1);
}

// On a desktop, where a menu waits for the user (off-screen it closes at once).
TEST(SessionEndOnDesktopTest, TheEndOfTheSessionInAMenuOfTheStartUpEndsTheProgramAtRun) {
  Application->Initialize();
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no menu waits off-screen";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndTheSessionInAMenuBeforeRun(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
