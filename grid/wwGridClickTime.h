#pragma once
// The message a data grid sends to a rich edit shown in its current cell when a press on the
// grid ends, WParam the press's time: a press on the edit soon after makes a double click.

#include "framework/MessageQueue.h"

inline unsigned GridClickTimeMessage() {
  static const unsigned message = RegisterWindowMessage("wwGridClickTime");
  return message;
}
