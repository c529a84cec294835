/*
 * Evaluates an integer expression by rewriting its text until a single number is left. Evaluate
 * checks the characters, puts spaces around the operators so that the text splits into tokens,
 * then repeatedly lets FindOperator pick an operator and Reduce replace it and its two operands by
 * the value from Apply. No state is kept between calls, and errors leave as exceptions.
 */
#include "controls/fcPointList.h"

#include <cstdint>
#include <string_view>

#include "controls/fcCommon.h"
#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

namespace {

void CheckExpressionChars(const std::string& Text) {
  for (char c : Text)
    if (std::string_view(" 0123456789*+,-/").find(c) == std::string_view::npos)
      throw EInvalidOperation("Only alpha characters \"+\", \"-\", \"x\", and \"/\" are allowed.");
}

// Every operator stands alone between single spaces.
std::string SpaceOperators(std::string Text) {
  for (const char* op : {"*", "/", "+", "-"})
    Text = fcReplaceAll(Text, op, std::string(" ") + op + " ");
  while (Text.find("  ") != std::string::npos) Text = fcReplaceAll(Text, "  ", " ");
  return Text;
}

// The token number of the first operator of the class (the lower of the two), -1 when
// neither occurs.
int FindOperator(const std::string& Text, const char* First, const char* Second) {
  const int a = fcFieldIndex(Text, " ", First), b = fcFieldIndex(Text, " ", Second);
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

int Apply(int Left, char Operator, int Right) {
  // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined behaviour.
  const auto l = static_cast<uint32_t>(Left), r = static_cast<uint32_t>(Right);
  switch (Operator) {
    case '*': return static_cast<int>(l * r);
    case '+': return static_cast<int>(l + r);
    case '-': return static_cast<int>(l - r);
    default:
      if (Right == 0) throw EInvalidOperation("Divide By Zero Error");
      // The true quotient, 2147483648, does not fit in an int and the division would be undefined,
      // so the wrapped value is returned.
      if (Left == INT32_MIN && Right == -1) return INT32_MIN;
      return Left / Right;
  }
}

// Replaces the tokens Index - 1 .. Index + 1 by the value of that operation.
std::string Reduce(const std::string& Text, int Index) {
  const int left = StrToInt(fcGetField(Text, " ", Index - 1));
  const int right = StrToInt(fcGetField(Text, " ", Index + 1));
  const std::string value = std::to_string(Apply(left, fcGetField(Text, " ", Index)[0], right));
  std::string result;
  const int count = fcFieldCount(Text, " ");
  for (int i = 0; i < count; ++i) {
    if (i == Index || i == Index + 1) continue;
    if (i > 0) result += ' ';
    result += i == Index - 1 ? value : fcGetField(Text, " ", i);
  }
  return result;
}

}  // namespace

int TfcEvaluator::Evaluate(const std::string& Text) {
  CheckExpressionChars(Text);
  // Spacing is done once, before the loop: a negative intermediate value, such as the "-3" from "2
  // - 5", then stays one token and is not taken for an operator.
  std::string expression = SpaceOperators(Text);
  for (;;) {
    // "79 / 2 + 3" becomes "39 + 3", then "42". Each Reduce removes two tokens, so the loop ends.
    int index = FindOperator(expression, "*", "/");
    if (index < 0) index = FindOperator(expression, "+", "-");
    if (index < 0) break;
    expression = Reduce(expression, index);
  }
  return StrToInt(expression);
}
