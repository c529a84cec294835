#pragma once
// Component classes registered by name, so that a class can be chosen by a text (a stored
// setting) and an instance of it made.

#include <functional>
#include <string>
#include <string_view>

#include "framework/Component.h"
#include "framework/Exceptions.h"

FW_EXCEPTION(EClassNotFound, Exception)

// A registered class: its identity and how to make one.
struct TComponentClass {
  const TClassInfo* Info = nullptr;
  std::function<TComponent*(TComponent* Owner)> Create;

  std::string Name() const { return Info ? Info->Name : ""; }
  bool operator==(const TComponentClass& Other) const { return Info == Other.Info; }
};

template <class C>
TComponentClass ComponentClassOf() {
  return {C::StaticClassInfo(), [](TComponent* Owner) -> TComponent* { return new C(Owner); }};
}

// Registering a name again replaces the earlier entry.
void RegisterClass(const TComponentClass& Class);
template <class C>
void RegisterClass() {
  RegisterClass(ComponentClassOf<C>());
}
// The class registered under Name (ignoring case); raises EClassNotFound "Class <Name> not
// found" when there is none.
TComponentClass FindClass(std::string_view Name);
// The same, answering an empty entry instead of raising.
TComponentClass GetClass(std::string_view Name);
