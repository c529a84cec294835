#pragma once
// Internal to the framework: the user's input held back and put back, in its order, for the
// rounds of the event loop after a round during a long operation, or after a stretch of code.

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/internal/KeyInput.h"

// Answers true for a key-down (a virtual-key code) that the round takes for itself.
using TKeyDownTaker = std::function<bool(uint16_t Key)>;

class TInputHold;

// While it lives, the user's input is held back as in a round below (AllInput, TakeKeyDown
// alike); when it goes, what it held is posted again in its order.
class TInputHoldScope {
 public:
  explicit TInputHoldScope(bool AllInput, TKeyDownTaker TakeKeyDown = nullptr);
  ~TInputHoldScope();
  TInputHoldScope(const TInputHoldScope&) = delete;
  TInputHoldScope& operator=(const TInputHoldScope&) = delete;

 private:
  std::unique_ptr<TInputHold> FHold;
  TPostedKeyInterceptor FOuter;
};

// Handles the events pending now, once. Key events, typed or posted as key messages, are held
// back, except a key-down that TakeKeyDown (when set) takes. With AllInput, mouse and wheel
// events and the user's requests to close a window are held back too. A modal window opened
// during the round gets its input at once: it is meant for it.
void ProcessEventsHoldingInput(bool AllInput, const TKeyDownTaker& TakeKeyDown);

// The same round over only the events posted within the program (posted messages, calls
// queued from other threads, repaint requests), without asking the windowing system, the
// timers or the sockets for theirs: far cheaper than a full round.
void SendPostedEventsHoldingInput(bool AllInput);
