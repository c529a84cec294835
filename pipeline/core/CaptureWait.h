#pragma once
// Bounded waits on the capture driver: the GUI thread keeps processing messages while it
// waits, so the driver's callbacks and the live view go on, and a driver that stalls holds the
// waiting routine no longer than its deadline.

#include <chrono>
#include <functional>

class TCaptureWindow;

using TCaptureClock = std::chrono::steady_clock;

// Processes messages while Busy holds, at most until Deadline; true when it stopped holding.
bool PumpWhile(const std::function<bool()>& Busy, TCaptureClock::time_point Deadline);

// The driver reports a capture running.
bool CapturingNow(TCaptureWindow& Window);
