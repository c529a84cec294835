#pragma once
// Internal to the framework: the user's input held back and put back, in its order, for the
// rounds of the event loop after a round during a long operation, or after a stretch of code.

#include <cstdint>
#include <functional>
#include <memory>

class TWinControl;

// Answers true for a key-down (a virtual-key code) that the round takes for itself.
using TKeyDownTaker = std::function<bool(uint16_t Key)>;

// How many windows stand over the others and take the user's input for themselves: message
// boxes, modal forms and open menus.
int ModalWindowsShown();

class TInputHold;

// While it lives, the user's input is held back as in a round below (AllInput, TakeKeyDown
// alike), as long as ModalLevel windows stand over the others: input for a window shown
// above those goes through. When the scope goes, what it held is posted again in its order.
// Holds end in any order, each on its own.
class TInputHoldScope {
 public:
  explicit TInputHoldScope(bool AllInput, TKeyDownTaker TakeKeyDown = nullptr,
                           int ModalLevel = ModalWindowsShown());
  ~TInputHoldScope();
  TInputHoldScope(const TInputHoldScope&) = delete;
  TInputHoldScope& operator=(const TInputHoldScope&) = delete;

 private:
  std::unique_ptr<TInputHold> FHold;
};

// A key message posted to Target, offered to the holds that live, the latest first; answers
// true when one took it to post again later.
bool HoldPostedKey(TWinControl* Target, unsigned Msg, intptr_t WParam, intptr_t LParam);

// Handles the events pending now, once. Key events, typed or posted as key messages, are held
// back, except a key-down that TakeKeyDown (when set) takes. With AllInput, mouse and wheel
// events and the user's requests to close a window are held back too. A modal window opened
// during the round gets its input at once: it is meant for it.
void ProcessEventsHoldingInput(bool AllInput, const TKeyDownTaker& TakeKeyDown);

// The same round over only the events posted within the program (posted messages, calls
// queued from other threads, repaint requests), without asking the windowing system, the
// timers or the sockets for theirs: far cheaper than a full round.
void SendPostedEventsHoldingInput(bool AllInput);
