#pragma once
// A user working in a form when a modal window opens over it, for the tests on a desktop: how
// the modal window stands to the form as it comes up, and after the user clicks the form
// beside it (xdotool, at the X server's own mouse).

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/TestModalWindow.h"
#include "framework/Timer.h"
#include "framework/WindowWidget.h"

#include <QPoint>
#include <QWidget>

namespace ModalOwnerSteps {

// What a modal window is to show to its owner: over it, with the keyboard, and named its own.
inline const std::string kOwnedAbove = "above, active, owned";

struct TStandings {
  std::string Opened;      // as the modal window came up
  std::string AfterClick;  // after a click on its owner beside it
};

// A click at At, where the pointer must not be already: xdotool waits long for a move that
// does not come.
inline bool ClickOnScreen(TPoint At) {
  return std::system(("timeout 30 xdotool mousemove --sync " + std::to_string(At.X) + " " +
                      std::to_string(At.Y) + " click 1 >/dev/null 2>&1")
                         .c_str()) == 0;
}

inline TPoint MiddleOf(TCustomForm* Form) {
  const QPoint client = WindowWidgetOf(Form)->mapToGlobal(QPoint(0, 0));
  return {client.x() + Form->ClientWidth() / 2, client.y() + Form->ClientHeight() / 2};
}

// A point of Form's client area, 10 pixels inside one of its corners, that Covering leaves
// free; Form's first corner when none is.
inline TPoint FreePointOf(TCustomForm* Form, const TRect& Covering) {
  const QPoint client = WindowWidgetOf(Form)->mapToGlobal(QPoint(0, 0));
  const int right = client.x() + Form->ClientWidth() - 10,
            bottom = client.y() + Form->ClientHeight() - 10;
  const TPoint corners[] = {{client.x() + 10, client.y() + 10},
                            {right, client.y() + 10},
                            {client.x() + 10, bottom},
                            {right, bottom}};
  for (const TPoint& corner : corners)
    if (!PtInRect(Covering, corner)) return corner;
  return corners[0];
}

// The user clicks Owner and Open shows a modal window at once (returning once it has gone).
// While it is up its standing is read until it is kOwnedAbove or a while has passed; the user
// then clicks Owner beside it, the standing is read again as far, and the window is closed.
inline TStandings StandingsOverOwner(TCustomForm* Owner, const std::function<void()>& Open) {
  TStandings standings;
  if (!TestInput::WaitUntilShown(Owner) || !ClickOnScreen(MiddleOf(Owner)) ||
      !TestInput::WaitUntil([Owner] { return Screen->ActiveForm() == Owner; })) {
    standings.Opened = "the owner never became active";
    return standings;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point bound = Clock::now() + std::chrono::seconds(90);
  Clock::time_point since = Clock::now();
  int step = 0;
  bool busy = false;
  // Reads the standing until it is kOwnedAbove or 15 s passed since the step began.
  const auto settled = [&](std::string& Standing) {
    Standing = TestInput::ModalWindowStanding(Owner);
    return Standing == kOwnedAbove || Clock::now() - since > std::chrono::seconds(15);
  };
  TTimer user(nullptr);
  user.SetInterval(50);
  user.OnTimer = [&](TObject*) {
    if (busy) return;
    busy = true;
    if (step == 0 && !IsRectEmpty(TestInput::ModalWindowFrame())) {
      since = Clock::now();
      step = 1;
    } else if (step == 1 && settled(standings.Opened)) {
      ClickOnScreen(FreePointOf(Owner, TestInput::ModalWindowFrame()));
      since = Clock::now();
      step = 2;
    } else if (step == 2 && settled(standings.AfterClick)) {
      step = 3;
    }
    if (step == 3 || Clock::now() > bound) TestInput::CloseModalWindow();
    busy = false;
  };
  Open();
  return standings;
}

// The modal window Open brings up over Owner stands over it as it opens and after a click on
// Owner beside it; Name says which window in a failure.
inline void ExpectStandsOverOwner(TCustomForm* Owner, const char* Name,
                                  const std::function<void()>& Open) {
  SCOPED_TRACE(std::string(Name) + (Owner->FormStyle() == fsStayOnTop ? ", owner above" : ""));
  const TStandings standings = StandingsOverOwner(Owner, Open);
  EXPECT_EQ(standings.Opened, kOwnedAbove);
  EXPECT_EQ(standings.AfterClick, kOwnedAbove);
}

}  // namespace ModalOwnerSteps
