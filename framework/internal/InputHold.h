#pragma once
// Internal to the framework: one round of the event loop during a long operation, with the
// user's input held back and put back, in its order, for the rounds after it.

#include <cstdint>
#include <functional>

// Answers true for a key-down (a virtual-key code) that the round takes for itself.
using TKeyDownTaker = std::function<bool(uint16_t Key)>;

// Handles the events pending now, once. Key events, typed or posted as key messages, are held
// back, except a key-down that TakeKeyDown (when set) takes. With AllInput, mouse and wheel
// events and the user's requests to close a window are held back too. A modal window opened
// during the round gets its input at once: it is meant for it.
void ProcessEventsHoldingInput(bool AllInput, const TKeyDownTaker& TakeKeyDown);

// The same round over only the events posted within the program (posted messages, calls
// queued from other threads, repaint requests), without asking the windowing system, the
// timers or the sockets for theirs: far cheaper than a full round.
void SendPostedEventsHoldingInput(bool AllInput);
