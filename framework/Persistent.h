#pragma once
// Objects that can copy themselves from others of a compatible class.

#include "framework/Object.h"

class TPersistent : public TObject {
  FW_CLASS(TPersistent, TObject)
 public:
  // Copies Source into this object. A class that knows Source overrides Assign; otherwise
  // Source is asked to copy itself here (AssignTo); when neither knows the other,
  // EConvertError "Cannot assign a <source class or nil> to a <this class>" is raised.
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);

 private:
  [[noreturn]] void AssignError(TPersistent* Source);
};
