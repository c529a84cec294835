// pollEscapePressed: one round of the event loop that takes an Esc press and holds back every
// other key, so that keys typed during a long operation are not lost.

#include <QCoreApplication>

#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/ScopeExit.h"
#include "framework/internal/InputHold.h"

namespace {

bool Polling = false;

}  // namespace

bool pollEscapePressed() {
  if (Polling || !QCoreApplication::instance()) return false;
  TFlagScope polling(Polling);
  bool pressed = false;
  ProcessEventsHoldingInput(false, [&pressed](uint16_t Key) {
    if (Key != VK_ESCAPE) return false;
    pressed = true;
    return true;
  });
  return pressed;
}
