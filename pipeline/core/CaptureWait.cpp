/*
 * Waits by polling on the GUI thread, pausing 5 ms between rounds.
 */
#include "pipeline/core/CaptureWait.h"

#include <thread>

#include "framework/Application.h"
#include "platform/CaptureWindow.h"

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(5);

}  // namespace

bool PumpWhile(const std::function<bool()>& Busy, TCaptureClock::time_point Deadline) {
  for (;;) {
    Application->ProcessMessages();
    // Asked before the deadline, so a condition that has just ended counts as success even when
    // time is up.
    if (!Busy()) return true;
    if (TCaptureClock::now() >= Deadline) return false;
    std::this_thread::sleep_for(kPollPause);
  }
}

bool CapturingNow(TCaptureWindow& Window) {
  TCaptureStatus status;
  return Window.GetStatus(status) && status.fCapturingNow;
}
