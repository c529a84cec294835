#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <chrono>
#include <cstdlib>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/MainMenuBar.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "framework/WindowWidget.h"

namespace {

class MenusTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Menu = new TPopupMenu(nullptr);
    for (const char* caption : {"One", "-", "Two"}) {
      auto* item = new TMenuItem(Menu);
      item->SetCaption(caption);
      item->OnClick = [this](TObject* Sender) {
        Clicked += static_cast<TMenuItem*>(Sender)->Caption();
      };
      Menu->Items()->Add(item);
    }
  }
  void TearDown() override {
    SetDialogAnswerer(Previous);
    delete Menu;
  }
  // Answers the next popups with Item, or dismisses them (nullptr), as a user would: on a
  // desktop an unanswered popup waits for the user.
  void Choose(TMenuItem* Item) {
    const int command = Item ? static_cast<int>(Item->Command()) : 0;
    TDialogAnswerer before = SetDialogAnswerer(
        [command](const TDialogRequest& r) { return r.Kind == dkPopupMenu ? command : IDCANCEL; });
    if (!Answering) Previous = std::move(before);
    Answering = true;
  }
  void Settle() { TestInput::WaitUntilIdle(); }

  TPopupMenu* Menu = nullptr;
  std::string Clicked;
  TDialogAnswerer Previous;
  bool Answering = false;
};

TEST_F(MenusTest, TheChosenItemClicksAfterThePopupHasReturned) {
  Choose(Menu->Items()->Items(2));
  Menu->Popup(10, 20);
  EXPECT_EQ(Clicked, "") << "not while the menu is up";
  Settle();
  EXPECT_EQ(Clicked, "Two");
  EXPECT_EQ(Menu->PopupPoint(), (TPoint{10, 20}));
}

TEST_F(MenusTest, AnItemFreedBeforeItsClickArrivesClicksNothing) {
  Choose(Menu->Items()->Items(0));
  Menu->Popup(0, 0);
  Menu->Items()->Delete(0);
  Settle();
  EXPECT_EQ(Clicked, "");
  EXPECT_EQ(Menu->Items()->Count(), 2);
}

TEST_F(MenusTest, ADisabledItemOrNoChoiceClicksNothing) {
  Menu->Items()->Items(0)->SetEnabled(false);
  Choose(Menu->Items()->Items(0));
  Menu->Popup(0, 0);
  Settle();
  Choose(nullptr);
  Menu->Popup(0, 0);  // dismissed: nothing is chosen
  Settle();
  EXPECT_EQ(Clicked, "");
}

TEST_F(MenusTest, ClosingTheMenuChosenOrDismissedFiresOnCloseBeforeTheClick) {
  Menu->OnClose = [this](TObject*) { Clicked += "closed;"; };
  Choose(nullptr);
  Menu->Popup(0, 0);  // dismissed
  EXPECT_EQ(Clicked, "closed;");
  Choose(Menu->Items()->Items(0));
  Menu->Popup(0, 0);
  Settle();
  EXPECT_EQ(Clicked, "closed;closed;One");
}

TEST_F(MenusTest, AnInputBoxAnswersTheEditedTextOrItsDefault) {
  Previous = SetDialogAnswerer([](const TDialogRequest& r) {
    EXPECT_EQ(r.Kind, dkInputBox);
    if (*r.Value == "keep") return IDCANCEL;
    *r.Value = r.Caption + "/" + r.Text;
    return IDOK;
  });
  EXPECT_EQ(InputBox("Title", "Prompt", "x"), "Title/Prompt");
  EXPECT_EQ(InputBox("Title", "Prompt", "keep"), "keep");
}

TEST_F(MenusTest, ReleasingTheRightButtonOpensTheNearestPopupMenuAtTheMouse) {
  TForm form(nullptr);
  form.SetBounds(60, 40, 200, 120);
  auto* panel = new TPanel(&form);
  panel->SetBounds(20, 10, 100, 60);
  panel->SetParent(&form);
  form.SetPopupMenu(Menu);
  form.Show();
  TestInput::WaitUntilShown(&form);
  std::vector<TPoint> shown;
  TMenuItem* two = Menu->Items()->Items(2);
  Previous = SetDialogAnswerer([&](const TDialogRequest& r) {
    shown.push_back(r.Menu->PopupPoint());
    return static_cast<int>(two->Command());
  });
  TestInput::MouseClick(panel, 5, 5);
  EXPECT_TRUE(shown.empty()) << "the left button opens nothing";
  TestInput::MouseClick(panel, 5, 7, mbRight);
  Settle();
  ASSERT_EQ(shown.size(), 1u) << "the panel has no menu of its own: the form's opens";
  EXPECT_EQ(shown[0].X, panel->ClientToScreen(Point(5, 7)).X);
  EXPECT_EQ(shown[0].Y, panel->ClientToScreen(Point(5, 7)).Y);
  EXPECT_EQ(Clicked, "Two");
}

TEST_F(MenusTest, AnItemLinkedToAnActionShowsItAndRunsIt) {
  TAction effects(nullptr);
  effects.SetCaption("Image Effects");
  effects.SetAutoCheck(true);
  int runs = 0;
  effects.OnExecute = [&](TObject*) { ++runs; };
  TMenuItem* item = Menu->Items()->Items(0);
  item->OnClick = nullptr;
  item->SetAction(&effects);
  EXPECT_EQ(item->Caption(), "Image Effects");
  Choose(item);
  Menu->Popup(0, 0);
  Settle();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(item->Checked()) << "the action's auto-check shows in the item";
  effects.SetEnabled(false);
  EXPECT_FALSE(item->Enabled());
  auto* gone = new TAction(nullptr);
  item->SetAction(gone);
  delete gone;
  EXPECT_EQ(item->Action(), nullptr);
}

// On a desktop, where the X server reports where the keyboard's focus goes.
class MenusOnDesktopTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    if (QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "the focus reports come from an X server";
  }
};

// Holds back the X server's report that a menu's keyboard grab took the focus in. A program
// busy when the menu opened reads that report only after the ones sent before it, the report
// of the focus leaving a window just hidden among them: held back, that order is certain.
class TGrabFocusInHeldBack : public QAbstractNativeEventFilter {
 public:
  TGrabFocusInHeldBack() { qApp->installNativeEventFilter(this); }
  ~TGrabFocusInHeldBack() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
    if (Type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_focus_in_event_t*>(Message);
    return (event->response_type & 0x7f) == XCB_FOCUS_IN && event->mode == XCB_NOTIFY_MODE_GRAB;
  }
};

// A window with the focus goes away (to the tray, hidden, or minimised) and a menu opens at
// once, before the X server's report of the focus leaving the window has arrived: the menu
// stays open when that report comes, as Qt closes every menu open then.
TEST_F(MenusOnDesktopTest, AMenuOpenedJustAfterTheFocusedWindowWentAwayStaysOpen) {
  for (const TWindowState away : {wsNormal, wsMinimized}) {
    SCOPED_TRACE(away == wsNormal ? "hidden" : "minimised");
    TForm form(nullptr);
    form.SetBounds(60, 40, 200, 120);
    form.Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(&form));
    const QWindow* window = WindowWidgetOf(&form)->windowHandle();
    ASSERT_TRUE(TestInput::WaitUntil([&] { return QGuiApplication::focusWindow() == window; }));
    TGrabFocusInHeldBack heldBack;
    if (away == wsNormal)
      form.Hide();
    else
      form.SetWindowState(wsMinimized);
    // Open after the report of the focus leaving the window: the menu stayed open.
    bool openAfterTheReport = false;
    // A report that never comes closes the menu after a while: the test fails, it does not hang.
    // The menu itself waits up to 10 s for the report before it opens.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* menu = QApplication::activePopupWidget();
      if (!menu) return;
      if (QGuiApplication::focusWindow() != window)
        openAfterTheReport = true;
      else if (std::chrono::steady_clock::now() < bound)
        return;
      menu->close();
    });
    watch.start(10);
    Menu->Popup(400, 300);
    EXPECT_TRUE(openAfterTheReport);
  }
}

// The user clicks at a place of the screen with Button (1 the left, 3 the right).
bool UserClicksAt(QPoint At, int Button) {
  return std::system(("xdotool mousemove --sync " + std::to_string(At.x()) + " " +
                      std::to_string(At.y()) + " click " + std::to_string(Button))
                         .c_str()) == 0;
}

// The middle of the open menu's item of Caption on the screen; nothing while no menu is open
// and shown.
std::optional<QPoint> OpenMenuItemAt(const std::string& Caption) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed()) return std::nullopt;
  for (QAction* action : menu->actions())
    if (action->text().toStdString() == Caption)
      return menu->mapToGlobal(menu->actionGeometry(action).center());
  return std::nullopt;
}

// A timer sets a modal form's result while one of the form's menus is open: the form waits for
// the menu, and the item the user then picks is clicked before ShowModal returns, while it is
// there (the caller frees the form, and its menus with it, as soon as ShowModal returns).
TEST_F(MenusOnDesktopTest, AnItemPickedAsATimerEndsAModalFormIsClickedBeforeTheFormEnds) {
  Previous = SetDialogAnswerer(nullptr);
  for (const bool inMainMenu : {false, true}) {
    SCOPED_TRACE(inMainMenu ? "main menu" : "pop-up menu");
    auto* form = new TForm(nullptr);
    form->SetBounds(60, 40, 240, 140);
    auto* popup = new TPopupMenu(form);
    auto* mainMenu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    file->SetCaption("&File");
    mainMenu->Items()->Add(file);
    std::string clicked;
    for (const char* caption : {"Open", "Save"}) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      item->OnClick = [&clicked, caption](TObject*) { clicked += std::string(caption) + ";"; };
      (inMainMenu ? file : popup->Items())->Add(item);
    }
    form->SetPopupMenu(popup);
    form->SetMenu(mainMenu);
    enum { kOpenMenu, kEndForm, kPick, kDone } step = kOpenMenu;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    TTimer user(nullptr);
    user.SetInterval(20);
    user.OnTimer = [&](TObject*) {
      const QWidget* window = WindowWidgetOf(form);
      if (step == kOpenMenu && window->windowHandle() && window->windowHandle()->isExposed()) {
        step = kEndForm;
        const TRect entry = form->MenuBar()->EntryRect(file);
        const TPoint at = inMainMenu ? form->MenuBar()->ClientToScreen(Point(entry.Left + 5, 5))
                                     : form->ClientToScreen(Point(120, 80));
        EXPECT_TRUE(UserClicksAt(QPoint(at.X, at.Y), inMainMenu ? 1 : 3));
      } else if (step == kEndForm && OpenMenuItemAt("Save")) {
        step = kPick;
        form->SetModalResult(mrOk);
      } else if (step == kPick) {
        step = kDone;
        EXPECT_TRUE(UserClicksAt(*OpenMenuItemAt("Save"), 1));
      }
      // A step that never comes about ends the form: the test fails, it does not hang.
      if (std::chrono::steady_clock::now() > bound) {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
        form->SetModalResult(mrAbort);
      }
    };
    EXPECT_EQ(form->ShowModal(), mrOk);
    user.SetEnabled(false);
    EXPECT_EQ(step, kDone);
    EXPECT_EQ(clicked, "Save;");
    delete form;
    Settle();
    EXPECT_EQ(clicked, "Save;") << "clicked once";
  }
}

}  // namespace
