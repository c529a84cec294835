#pragma once
// How the network components make a blocking call: the work runs on a worker thread while the
// calling thread waits, and the waiting thread stays useful. It runs Tick every few
// milliseconds (the components fire their progress events from there, on the caller's
// thread); on the GUI thread it also runs the work other threads hand over with
// TThread::Synchronize (so a thread waiting on the GUI thread cannot deadlock the call) and,
// while an anti-freeze is active, processes messages.

#include <functional>

// Returns when Work has returned, raising again what Work raised. An exception raised by
// Tick calls Cancel (which must make Work end soon), waits for Work, and is raised then.
void RunBlockingCall(const std::function<void()>& Work, const std::function<void()>& Tick = {},
                     const std::function<void()>& Cancel = {});
