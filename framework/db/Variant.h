#pragma once
// Variant: one value of a record (null, integer, float, Boolean or text), as cursors hold it
// and as Locate and Lookup take keys.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class Variant {
 public:
  Variant() = default;
  Variant(int Value) : FValue(int64_t{Value}) {}
  Variant(int64_t Value) : FValue(Value) {}
  Variant(double Value) : FValue(Value) {}
  Variant(bool Value) : FValue(Value) {}
  Variant(std::string Value) : FValue(std::move(Value)) {}
  Variant(const char* Value) : FValue(std::string(Value)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }
  bool IsText() const { return std::holds_alternative<std::string>(FValue); }
  // Integers, floats and Booleans.
  bool IsNumeric() const { return !IsNull() && !IsText(); }

  // Null reads as 0, false or empty text; text converts as StrToFloat and StrToInt read it
  // (raising EConvertError when it does not); Booleans read as "True" and "False".
  int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  std::string AsString() const;
  // Holds the Size characters at Text, in the room of the text held before where there is one.
  void AssignText(const char* Text, size_t Size);
  // The memory the value takes: itself, and the room of its text.
  size_t HeldBytes() const;

  bool operator==(const Variant& Other) const = default;

 private:
  std::variant<std::monostate, int64_t, double, bool, std::string> FValue;
};

// One value per column of a cursor's row.
using TRecordValues = std::vector<Variant>;
