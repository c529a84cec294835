#pragma once
// The root of every framework class: identity by class name through the ancestry.

#include <string>
#include <string_view>

struct TClassInfo {
  const char* Name;
  const TClassInfo* Parent;
};

// Declares the class identity of a framework class. Put it in the public section
// of every class that code may test by name.
#define FW_CLASS(Class, ParentClass)                                      \
 public:                                                                  \
  static const TClassInfo* StaticClassInfo() {                            \
    static const TClassInfo info{#Class, ParentClass::StaticClassInfo()}; \
    return &info;                                                         \
  }                                                                       \
  const TClassInfo* ClassInfo() const override { return StaticClassInfo(); }

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo* StaticClassInfo() {
    static const TClassInfo info{"TObject", nullptr};
    return &info;
  }
  virtual const TClassInfo* ClassInfo() const { return StaticClassInfo(); }

  std::string ClassName() const { return ClassInfo()->Name; }
  // True when this class or one of its ancestors is called `name`, ignoring case.
  bool InheritsFrom(std::string_view name) const;
};

// Class-name test that accepts a null object (false).
bool IsClassByName(const TObject* object, std::string_view name);
bool SameTextAscii(std::string_view a, std::string_view b);
