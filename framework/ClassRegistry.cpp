#include "framework/ClassRegistry.h"

#include <vector>

namespace {

std::vector<TComponentClass>& Registry() {
  static std::vector<TComponentClass> registry;
  return registry;
}

}  // namespace

void RegisterClass(const TComponentClass& Class) {
  for (TComponentClass& entry : Registry())
    if (SameTextAscii(entry.Name(), Class.Name())) {
      entry = Class;
      return;
    }
  Registry().push_back(Class);
}

TComponentClass GetClass(std::string_view Name) {
  for (const TComponentClass& entry : Registry())
    if (SameTextAscii(entry.Name(), Name)) return entry;
  return {};
}

TComponentClass FindClass(std::string_view Name) {
  TComponentClass found = GetClass(Name);
  if (!found.Info) throw EClassNotFound("Class " + std::string(Name) + " not found");
  return found;
}
