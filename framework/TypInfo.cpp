/*
 * Keeps the published properties of all classes in one registry, keyed by class. A lookup starts
 * at the instance's own class and follows Parent, while the full list turns that chain round to
 * put ancestors first.
 */
#include "framework/TypInfo.h"

#include <map>
#include <vector>

namespace {

std::map<const TClassInfo*, std::vector<TPropInfo>>& PublishedProperties() {
  // Built on first use, so registration may run during the static initialization of other files.
  static std::map<const TClassInfo*, std::vector<TPropInfo>> registry;
  return registry;
}

}  // namespace

void RegisterPropInfo(const TClassInfo* Class, TPropInfo Info) {
  std::vector<TPropInfo>& props = PublishedProperties()[Class];
  for (TPropInfo& existing : props) {
    if (SameTextAscii(existing.Name, Info.Name)) {
      // A name registered again for the same class, whatever its case, replaces the entry in its
      // place.
      existing = std::move(Info);
      return;
    }
  }
  props.push_back(std::move(Info));
}

const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name) {
  if (!Instance) return nullptr;
  const auto& registry = PublishedProperties();
  // The nearest class wins, so a descendant's property hides an ancestor's of the same name.
  for (const TClassInfo* info = Instance->ClassInfo(); info; info = info->Parent) {
    const auto found = registry.find(info);
    if (found == registry.end()) continue;
    for (const TPropInfo& prop : found->second)
      if (SameTextAscii(prop.Name, Name)) return &prop;
  }
  return nullptr;
}

std::vector<const TPropInfo*> GetPropList(const TObject* Instance) {
  std::vector<const TPropInfo*> list;
  if (!Instance) return list;
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* info = Instance->ClassInfo(); info; info = info->Parent)
    chain.insert(chain.begin(), info);
  const auto& registry = PublishedProperties();
  for (const TClassInfo* info : chain) {
    const auto found = registry.find(info);
    if (found == registry.end()) continue;
    for (const TPropInfo& prop : found->second) list.push_back(&prop);
  }
  return list;
}
