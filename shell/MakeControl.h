#pragma once

#include "framework/Control.h"

// Creates a named control owned by Owner inside Parent, as the forms build their pages.
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const char* Name) {
  auto* control = new T(Owner);
  static_cast<TComponent*>(control)->SetName(Name);
  control->SetParent(Parent);
  return control;
}
