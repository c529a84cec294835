#pragma once
// A user at the X server's own keyboard and mouse (xdotool), for the tests that run on a
// desktop: where a control is on the screen, clicks and keys, and steps taken inside modal
// windows that never hang the test.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Control.h"
#include "framework/Form.h"
#include "framework/Timer.h"
#include "framework/WindowWidget.h"

// Qt's last: its X11 header names a type Display, which a parameter of the data layer shadows.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

namespace wwDesktopUser {

// Each call ends within its own bound, whatever the X server does.
inline bool XDoTool(const std::string& Arguments) {
  return std::system(("timeout 30 xdotool " + Arguments + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string ClickAt(TPoint At) {
  return " mousemove --sync " + std::to_string(At.X) + " " + std::to_string(At.Y) + " click 1";
}

// The button goes down at At and stays down.
inline std::string PressAt(TPoint At) {
  return " mousemove --sync " + std::to_string(At.X) + " " + std::to_string(At.Y) + " mousedown 1";
}

// The pointer rests on the point a moment, as a user's does, before the button goes down and
// up again.
inline std::string RestAndClickAt(TPoint At) {
  return " mousemove --sync " + std::to_string(At.X) + " " + std::to_string(At.Y) +
         " sleep 0.3 mousedown 1 sleep 0.1 mouseup 1";
}

// Where the screen shows the point (X, Y) of Control.
inline TPoint OnScreen(TControl* Control, int X, int Y) {
  TCustomForm* form = GetParentForm(Control);
  const TPoint inForm = form->ScreenToClient(Control->ClientToScreen({X, Y}));
  const QPoint client = WindowWidgetOf(form)->mapToGlobal(QPoint(0, 0));
  return {client.x() + inForm.X, client.y() + inForm.Y};
}

inline TPoint MiddleOnScreen(TControl* Control) {
  return OnScreen(Control, Control->Width() / 2, Control->Height() / 2);
}

// The middle of the tool bar's button of Action.
inline TPoint ButtonOnScreen(TActionToolBar* Bar, TContainedAction* Action) {
  for (int i = 0; i < Bar->Items()->Count(); ++i)
    if (Bar->Items()->Items(i)->Action() == Action)
      return MiddleOnScreen(Bar->Items()->Items(i)->Control());
  ADD_FAILURE() << "no button for " << Action->Caption();
  return {};
}

// Whether the user sees Window: shown to Qt is not yet on the screen, where until the window
// manager has mapped it a click goes to the window under it.
inline bool OnTheScreen(QWidget* Window) {
  return Window->windowHandle() && Window->windowHandle()->isExposed();
}

// The middle of the visible button captioned Caption in the modal box on the screen (a message
// box), once it has the keyboard as well, as a user sees it come up.
inline bool BoxButtonShown(const char* Caption, TPoint& At) {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || !OnTheScreen(box) || QApplication::activeWindow() != box) return false;
  for (QPushButton* button : box->findChildren<QPushButton*>())
    if (button->text() == Caption && button->isVisible()) {
      const QPoint middle = button->mapToGlobal(button->rect().center());
      At = {middle.x(), middle.y()};
      return true;
    }
  return false;
}

// Whether the visible button captioned Caption in the modal box on the screen is held down:
// the press on it was taken.
inline bool BoxButtonDown(const char* Caption) {
  QWidget* box = QApplication::activeModalWidget();
  if (!box) return false;
  for (QPushButton* button : box->findChildren<QPushButton*>())
    if (button->text() == Caption && button->isVisible()) return button->isDown();
  return false;
}

// The middle of the visible item captioned Caption (its short cut aside) in the menu dropped
// down on the screen.
inline bool MenuItemShown(const char* Caption, TPoint& At) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !OnTheScreen(menu)) return false;
  for (QAction* action : menu->actions())
    if (action->text().section('\t', 0, 0) == Caption && action->isVisible()) {
      const QPoint middle = menu->mapToGlobal(menu->actionGeometry(action).center());
      At = {middle.x(), middle.y()};
      return true;
    }
  return false;
}

// Answers the message box shown by its button captioned Caption, as far as it has one.
inline void AnswerBox(const char* Caption) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return;
  for (QAbstractButton* button : box->buttons())
    if (button->text() == Caption) return button->click();
}

// Closes a dropped-down menu and a message box, as far as they are open.
inline void CloseMenuAndBox() {
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->close();
}

// Steps a user takes while modal windows run their own loops, each tried every 50 ms until it
// answers true. Past the bound, whether or not every step was taken, PutAway closes whatever
// is still open each tick, so that a click that never landed fails the test instead of
// leaving it waiting in a window for good.
class TModalSteps {
 public:
  TModalSteps(std::vector<std::function<bool()>> Steps, std::function<void()> PutAway,
              std::chrono::seconds Bound = std::chrono::seconds(20))
      : FSteps(std::move(Steps)),
        FPutAway(std::move(PutAway)),
        FBound(std::chrono::steady_clock::now() + Bound) {
    FTimer.SetInterval(50);
    FTimer.OnTimer = [this](TObject*) {
      if (FTaken < FSteps.size() && FSteps[FTaken]()) ++FTaken;
      if (std::chrono::steady_clock::now() > FBound) FPutAway();
    };
  }
  bool AllTaken() const { return FTaken == FSteps.size(); }
  size_t Taken() const { return FTaken; }

 private:
  std::vector<std::function<bool()>> FSteps;
  std::function<void()> FPutAway;
  std::chrono::steady_clock::time_point FBound;
  size_t FTaken = 0;
  TTimer FTimer{nullptr};
};

}  // namespace wwDesktopUser
