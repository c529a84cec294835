// A modal form's end and the user's input that comes with it: a click on the form behind,
// handed out in the same round as the click that ended the modal form, acts once the modal
// form has gone, and a second request to close the form finds it closed; while a refused close
// keeps the modal form up, the input goes on as before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "framework/WindowWidget.h"

namespace {

// On a desktop, where a modal form runs its own loop (off-screen, every modal form is answered
// at once).
class ModalFormOnDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    if (QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "a modal form runs its loop on a screen only";
    Previous = SetDialogAnswerer(nullptr);
    Main->SetBounds(40, 40, 240, 140);
    Count->SetParent(Main);
    Count->SetBounds(20, 20, 90, 30);
    Count->OnClick = [this](TObject*) { ++MainClicks; };
    Dialog->SetBounds(400, 40, 240, 140);
    Ok->SetParent(Dialog);
    Ok->SetBounds(20, 20, 90, 30);
    Ok->SetModalResult(mrOk);
    Other->SetParent(Dialog);
    Other->SetBounds(120, 20, 90, 30);
    Other->OnClick = [this](TObject*) { ++DialogClicks; };
    Main->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Main));
  }
  void TearDown() override {
    if (QGuiApplication::platformName() != "offscreen") SetDialogAnswerer(Previous);
    delete Dialog;
    delete Main;
  }

  // Shows the dialog modally and takes the user's steps, each once its condition holds (the
  // first once the dialog is on the screen). A step queues the user's clicks: they are handed
  // out together, as to a program busy a moment.
  using TStep = std::pair<std::function<bool()>, std::function<void()>>;
  static bool Now() { return true; }
  TModalResult ShowDialogTaking(std::vector<TStep> Steps) {
    const auto shown = [this] {
      const QWindow* window = WindowWidgetOf(Dialog)->windowHandle();
      return window && window->isExposed();
    };
    Steps.insert(Steps.begin(), TStep{shown, nullptr});
    size_t step = 0;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    TTimer user(nullptr);
    user.SetInterval(20);
    user.OnTimer = [&](TObject*) {
      if (step < Steps.size() && Steps[step].first()) {
        if (Steps[step].second) Steps[step].second();
        ++step;
      }
      // A step that never comes about ends the dialog and what stands over it: the test
      // fails, it does not hang.
      if (std::chrono::steady_clock::now() > bound) EndEveryModalWindow();
    };
    return Dialog->ShowModal();
  }
  // Without input, which may be what is held: hiding a message box ends its loop, where its
  // reject asks to close it, a request a hold takes.
  static void EndEveryModalWindow() {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
    if (QWidget* box = QApplication::activeModalWidget()) box->hide();
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->Modal()) Screen->Forms(i)->SetModalResult(mrAbort);
  }

  TDialogAnswerer Previous;
  TForm* Main = new TForm(nullptr);
  TButton* Count = new TButton(Main);
  TForm* Dialog = new TForm(nullptr);
  TButton* Ok = new TButton(Dialog);
  TButton* Other = new TButton(Dialog);
  int MainClicks = 0;
  int DialogClicks = 0;
};

TEST_F(ModalFormOnDesktopTest, AClickBehindTheOneThatEndedTheFormActsOnceTheFormHasGone) {
  const auto okThenBehind = [this] {
    TestInput::QueueMouseClick(Ok, 10, 10);
    TestInput::QueueMouseClick(Count, 10, 10);
  };
  EXPECT_EQ(ShowDialogTaking({{Now, okThenBehind}}), mrOk);
  EXPECT_TRUE(TestInput::WaitInLoopUntil([this] { return MainClicks == 1; }))
      << "the click on the form behind";
}

TEST_F(ModalFormOnDesktopTest, WhileARefusedCloseKeepsTheFormUpItsInputGoesOn) {
  int asked = 0;
  Dialog->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++asked > 1; };
  const auto okThenBehindThenOwn = [this] {
    TestInput::QueueMouseClick(Ok, 10, 10);
    TestInput::QueueMouseClick(Count, 10, 10);
    TestInput::QueueMouseClick(Other, 10, 10);
  };
  const auto refusedAndOwnClicked = [&] { return asked == 1 && DialogClicks == 1; };
  bool upForItsOwnClick = false;
  int mainClicksWhileUp = -1;
  const auto closeForGood = [&] {
    upForItsOwnClick = Dialog->Modal() && Dialog->Visible();
    mainClicksWhileUp = MainClicks;
    Dialog->SetModalResult(mrOk);
  };
  EXPECT_EQ(ShowDialogTaking({{Now, okThenBehindThenOwn}, {refusedAndOwnClicked, closeForGood}}),
            mrOk);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(upForItsOwnClick) << "the modal form's own button, clicked behind the refused OK";
  EXPECT_EQ(mainClicksWhileUp, 0) << "the form behind takes no input while the modal one stands";
  TestInput::WaitUntilIdle();
  EXPECT_EQ(MainClicks, 0);
}

TEST_F(ModalFormOnDesktopTest, ACloseRequestedTwiceInOneBreathAsksOnce) {
  int asked = 0;
  Dialog->OnCloseQuery = [&](TObject*, bool&) { ++asked; };
  const auto closeButtonTwice = [this] {
    QCoreApplication::postEvent(WindowWidgetOf(Dialog), new QCloseEvent);
    QCoreApplication::postEvent(WindowWidgetOf(Dialog), new QCloseEvent);
  };
  EXPECT_EQ(ShowDialogTaking({{Now, closeButtonTwice}}), mrCancel);
  TestInput::WaitUntilIdle();
  EXPECT_EQ(asked, 1);
}

// A timer ends the form while the user is asked something over it, by a message box, another
// modal form or a menu: the user answers that as before, and the form ends after it.
TEST_F(ModalFormOnDesktopTest, AWindowOverAFormThatGetsItsResultIsAnsweredAndTheFormEndsAfterIt) {
  int answer = mrNone;
  TForm* over = new TForm(nullptr);
  over->SetBounds(420, 220, 200, 100);
  TButton* yes = new TButton(over);
  yes->SetParent(over);
  yes->SetBounds(20, 20, 90, 30);
  yes->SetModalResult(mrYes);
  auto* menu = new TPopupMenu(over);
  auto* sure = new TMenuItem(menu);
  sure->SetCaption("Sure");
  // The menu's choice comes as a command once the menu has gone.
  sure->OnClick = [&answer](TObject*) { answer = mrYes; };
  menu->Items()->Add(sure);

  const auto exposed = [](const QWidget* Window) {
    return Window && Window->windowHandle() && Window->windowHandle()->isExposed();
  };
  const auto typed = [](QWidget* Window, const std::vector<Qt::Key>& Keys) {
    for (const Qt::Key key : Keys) {
      QCoreApplication::postEvent(Window, new QKeyEvent(QEvent::KeyPress, key, {}));
      QCoreApplication::postEvent(Window, new QKeyEvent(QEvent::KeyRelease, key, {}));
    }
  };
  struct TCase {
    const char* What;
    std::function<void()> AskOver;
    std::function<bool()> Shown;
    std::function<void()> Answer;
  };
  const std::vector<TCase> cases = {
      {"a message box",
       [&answer] {
         answer = MessageDlg("Sure?", mtConfirmation, {mbYes, mbNo});
       },
       [exposed] { return exposed(QApplication::activeModalWidget()); },
       [typed] { typed(QApplication::activeModalWidget(), {Qt::Key_Return}); }},
      {"a modal form", [&answer, over] { answer = over->ShowModal(); },
       [exposed, over] { return over->Modal() && exposed(WindowWidgetOf(over)); },
       [yes] { TestInput::QueueMouseClick(yes, 10, 10); }},
      {"a menu", [this, menu] { menu->Popup(Dialog->Left() + 20, Dialog->Top() + 80); },
       [exposed] { return exposed(QApplication::activePopupWidget()); },
       [typed] {
         typed(QApplication::activePopupWidget(), {Qt::Key_Down, Qt::Key_Return});
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    answer = mrNone;
    Other->OnClick = [&c](TObject*) { c.AskOver(); };
    const auto askOver = [this] { TestInput::QueueMouseClick(Other, 10, 10); };
    const auto timerEndsTheForm = [this] { Dialog->SetModalResult(mrOk); };
    EXPECT_EQ(ShowDialogTaking({{Now, askOver}, {c.Shown, timerEndsTheForm}, {Now, c.Answer}}),
              mrOk);
    EXPECT_TRUE(TestInput::WaitInLoopUntil([&answer] { return answer == mrYes; }))
        << "the user's answer to what stood over the form";
  }
  delete over;
}

}  // namespace
