#pragma once
// Synthetic input and screen grabs for tests of visible behaviour. Input goes through the
// windowing system's event path, as a person's would; positions are in the client
// coordinates of the control named. The control's form must be shown, and on a display
// server be on the screen (WaitUntilShown): the pointer finds a window only once the server
// shows it there, where the window manager placed it.

#include <functional>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Control.h"

namespace TestInput {

void MouseMove(TControl* Control, int X, int Y, TShiftState Shift = {});
void MousePress(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {});
void MouseRelease(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {});
// Press and release at one place.
void MouseClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft,
                TShiftState Shift = {});
// A click that waits in the queue, as input the windowing system has not handed out yet: it
// reaches the control when messages are next processed.
void QueueMouseClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
// Two clicks within the double-click time, the second press reported as a double click.
void MouseDblClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
// Turns the wheel by Delta (120 per notch, positive away from the user) over (X, Y).
void MouseWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift = {});
// Moves the clock that stamps the synthetic events (so that two clicks can be far apart).
void AdvanceTime(unsigned Milliseconds);

// The pixels the screen shows of the control (its window and the windows on it), after
// the paints that are pending.
std::unique_ptr<TBitmap> Grab(TControl* Control);
// The pixels the windowing system holds for the control's place now, after the paints that
// are pending but without painting anything again: what a user sees until the window is
// painted whole. A part left stale by an incremental update shows here, not in Grab.
std::unique_ptr<TBitmap> Shown(TControl* Control);

// How long a wait gives up after: what a test waits for (a window shown, a thread or another
// process answering) can take many seconds on a loaded machine. Only a wait that fails runs
// this long; one whose condition comes returns at once.
constexpr int LongWaitMs = 60000;

// Processes messages until Done answers true or TimeoutMs passed; answers Done().
bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = LongWaitMs);
// As WaitUntil, but waits for messages while none is pending, as the program's message loop
// does, so that what the application does when idle (updating actions) runs meanwhile.
bool WaitInLoopUntil(const std::function<bool()>& Done, int TimeoutMs = LongWaitMs);
// Processes messages until what is pending has been handled, and what that handling posted
// in turn: twice running, a message posted behind the queue came back with nothing handled
// before it (timer ticks aside). Answers false when that took longer than TimeoutMs.
bool WaitUntilIdle(int TimeoutMs = LongWaitMs);
// Processes messages until the top-level window of the control is exposed, the window
// manager has handled all asked of it before and the server shows the window, and what its
// showing brought (placement, activation, painting) has been handled.
bool WaitUntilShown(TControl* Control, int TimeoutMs = LongWaitMs);

}  // namespace TestInput
