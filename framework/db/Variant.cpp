// Variant's conversions.

#include "framework/db/Variant.h"

#include <charconv>
#include <cmath>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"
#include "framework/db/TypedText.h"

namespace {

// Conversions of the one value a Variant holds to the type a caller asks for. Each As method
// visits FValue with one lambda per kind of value, which Visitor joins into a single overload set.
// Null gives zero, false or empty text, while text is parsed on every call and raises
// EConvertError when it cannot be read.
template <typename... F>
struct Visitor : F... {
  using F::operator()...;
};
template <typename... F>
Visitor(F...) -> Visitor<F...>;

// Decimal text with an optional sign and surrounding blanks, in the full 64-bit range.
int64_t TextToInt64(const std::string& Text) {
  std::string digits = Trim(Text);
  // from_chars accepts a minus sign but no plus, so "+5" must lose its sign first.
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Blank text raises here, unlike null, as do "12x", where reading stops at the x, and
  // 9223372036854775808, one past the range.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw EConvertError("'" + Text + "' is not a valid integer value");
  return value;
}

}  // namespace

// Floats round to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int64_t Variant::AsInteger() const {
  return std::visit(
      Visitor{[](std::monostate) -> int64_t { return 0; }, [](int64_t v) { return v; },
              [](double v) { return static_cast<int64_t>(std::llround(v)); },
              [](bool v) -> int64_t { return v ? 1 : 0; },
              [](const std::string& v) { return TextToInt64(v); }},
      FValue);
}

double Variant::AsFloat() const {
  return std::visit(
      Visitor{[](std::monostate) { return 0.0; }, [](int64_t v) { return static_cast<double>(v); },
              [](double v) { return v; }, [](bool v) { return v ? 1.0 : 0.0; },
              [](const std::string& v) { return StrToFloat(v); }},
      FValue);
}

bool Variant::AsBoolean() const {
  return std::visit(Visitor{[](std::monostate) { return false; }, [](int64_t v) { return v != 0; },
                            [](double v) { return v != 0; }, [](bool v) { return v; },
                            [](const std::string& v) {
                              const std::optional<Variant> read = ReadBooleanText(v);
                              if (!read) RaiseNotBoolean(v);
                              // The value read is a Boolean or, for blank text, null, so this call
                              // goes no deeper and blank text gives false.
                              return read->AsBoolean();
                            }},
                    FValue);
}

std::string Variant::AsString() const {
  return std::visit(
      Visitor{[](std::monostate) { return std::string(); }, [](int64_t v) { return IntToStr(v); },
              [](double v) { return FloatToStr(v); },
              [](bool v) { return std::string(v ? "True" : "False"); },
              [](const std::string& v) { return v; }},
      FValue);
}

void Variant::AssignText(const char* Text, size_t Size) {
  if (auto* held = std::get_if<std::string>(&FValue))
    held->assign(Text, Size);
  else
    FValue.emplace<std::string>(Text, Size);
}

size_t Variant::HeldBytes() const {
  const auto* text = std::get_if<std::string>(&FValue);
  // Capacity counts rather than length, since AssignText can keep a longer text's room.
  return sizeof(Variant) + (text ? text->capacity() : 0);
}
