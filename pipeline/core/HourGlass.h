#pragma once
// The hourglass pointer for the length of a scope, the normal pointer back however it ends.

#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/Form.h"

class THourGlass {
 public:
  THourGlass() { Screen->SetCursor(crHourGlass); }
  ~THourGlass() { Screen->SetCursor(crDefault); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};
