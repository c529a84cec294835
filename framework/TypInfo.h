#pragma once
// Published properties looked up by name. A class registers the properties it publishes
// (name, kind, reader, writer); a lookup by name, ignoring case, walks the class and its
// ancestors. Ordinal properties (integers, enumerations, Booleans, sets) are read and written
// as whole numbers, string properties as text, class properties as objects, and method
// properties (events) as the event's function held in a std::any.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Object.h"

enum TTypeKind { tkInteger, tkEnumeration, tkString, tkClass, tkSet, tkMethod };

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = tkInteger;
  // The name of the property's type where code asks for it ("Boolean"); may be empty.
  std::string TypeName;
  // The readers and writer of the property's kind; an empty writer makes it read-only.
  std::function<int64_t(TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<std::string(TObject*)> GetStr;
  std::function<void(TObject*, const std::string&)> SetStr;
  std::function<TObject*(TObject*)> GetObject;
  std::function<void(TObject*, TObject*)> SetObject;
  std::function<std::any(TObject*)> GetMethod;

  // A set is read and written as its members' bits (member n is bit n).
  bool IsOrdinal() const { return Kind == tkInteger || Kind == tkEnumeration || Kind == tkSet; }
  bool Writable() const { return SetOrd || SetStr || SetObject; }
};

void RegisterPropInfo(const TClassInfo* Class, TPropInfo Info);
// The property of Instance's class or an ancestor; nullptr for none or a null instance.
const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name);
// Every property of Instance's class: those of the ancestors first, each class's in the
// order of registration. Empty for a null instance.
std::vector<const TPropInfo*> GetPropList(const TObject* Instance);

// Registration helpers: Get(C*) reads the value, Set(C*, value) writes it.
template <class C, class Get, class Set>
void PublishOrdProp(const char* Name, TTypeKind Kind, Get Reader, Set Writer) {
  TPropInfo info;
  info.Name = Name;
  info.Kind = Kind;
  info.GetOrd = [Reader](TObject* o) { return static_cast<int64_t>(Reader(static_cast<C*>(o))); };
  info.SetOrd = [Writer](TObject* o, int64_t v) { Writer(static_cast<C*>(o), v); };
  RegisterPropInfo(C::StaticClassInfo(), std::move(info));
}

// A Boolean property: an enumeration of the type named "Boolean".
template <class C, class Get, class Set>
void PublishBoolProp(const char* Name, Get Reader, Set Writer) {
  TPropInfo info;
  info.Name = Name;
  info.Kind = tkEnumeration;
  info.TypeName = "Boolean";
  info.GetOrd = [Reader](TObject* o) {
    return static_cast<int64_t>(Reader(static_cast<C*>(o)) ? 1 : 0);
  };
  info.SetOrd = [Writer](TObject* o, int64_t v) { Writer(static_cast<C*>(o), v != 0); };
  RegisterPropInfo(C::StaticClassInfo(), std::move(info));
}

template <class C, class Get, class Set>
void PublishStrProp(const char* Name, Get Reader, Set Writer) {
  TPropInfo info;
  info.Name = Name;
  info.Kind = tkString;
  info.GetStr = [Reader](TObject* o) { return std::string(Reader(static_cast<C*>(o))); };
  info.SetStr = [Writer](TObject* o, const std::string& v) { Writer(static_cast<C*>(o), v); };
  RegisterPropInfo(C::StaticClassInfo(), std::move(info));
}

// A class property with a writer (a reference to another component).
template <class C, class Get, class Set>
void PublishReferenceProp(const char* Name, Get Reader, Set Writer) {
  TPropInfo info;
  info.Name = Name;
  info.Kind = tkClass;
  info.GetObject = [Reader](TObject* o) -> TObject* { return Reader(static_cast<C*>(o)); };
  info.SetObject = [Writer](TObject* o, TObject* v) { Writer(static_cast<C*>(o), v); };
  RegisterPropInfo(C::StaticClassInfo(), std::move(info));
}

// An event: Reader answers the event's function (empty when unassigned).
template <class C, class Get>
void PublishMethodProp(const char* Name, Get Reader) {
  TPropInfo info;
  info.Name = Name;
  info.Kind = tkMethod;
  info.GetMethod = [Reader](TObject* o) -> std::any { return Reader(static_cast<C*>(o)); };
  RegisterPropInfo(C::StaticClassInfo(), std::move(info));
}

// A class property without a writer (an owned object, copied into by Assign).
template <class C, class Get>
void PublishObjectProp(const char* Name, Get Reader) {
  TPropInfo info;
  info.Name = Name;
  info.Kind = tkClass;
  info.GetObject = [Reader](TObject* o) -> TObject* { return Reader(static_cast<C*>(o)); };
  RegisterPropInfo(C::StaticClassInfo(), std::move(info));
}
