#pragma once
// Internal to the framework's test support: synthetic mouse and key events both carry the
// shift state as Qt's keyboard modifiers.

#include <qnamespace.h>

#include "framework/Control.h"

namespace TestInput {

Qt::KeyboardModifiers QtModifiers(TShiftState Shift);

}  // namespace TestInput
