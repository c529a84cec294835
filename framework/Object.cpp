/*
 * Decides class identity by walking the static TClassInfo chain from an object's own class up to
 * TObject, comparing names without regard to case.
 */
#include "framework/Object.h"

#include <cctype>

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: toupper is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool TObject::InheritsFrom(std::string_view name) const {
  for (const TClassInfo* info = ClassInfo(); info; info = info->Parent)
    if (SameTextAscii(info->Name, name)) return true;
  return false;
}

bool IsClassByName(const TObject* object, std::string_view name) {
  return object && object->InheritsFrom(name);
}
