/*
 * Keeps one process-wide list of classes in which names are compared without ASCII case, so a name
 * has at most one entry.
 */
#include "framework/ClassRegistry.h"

#include <vector>

namespace {

std::vector<TComponentClass>& RegisteredClasses() {
  // Built on first use, so registration also works from the static initialisers of other source
  // files.
  static std::vector<TComponentClass> registry;
  return registry;
}

}  // namespace

void RegisterClass(const TComponentClass& Class) {
  for (TComponentClass& entry : RegisteredClasses())
    if (SameTextAscii(entry.Name(), Class.Name())) {
      entry = Class;
      return;
    }
  RegisteredClasses().push_back(Class);
}

TComponentClass GetClass(std::string_view Name) {
  for (const TComponentClass& entry : RegisteredClasses())
    if (SameTextAscii(entry.Name(), Name)) return entry;
  return {};
}

TComponentClass FindClass(std::string_view Name) {
  TComponentClass found = GetClass(Name);
  if (!found.Info) throw EClassNotFound("Class " + std::string(Name) + " not found");
  return found;
}
