#pragma once
// The arithmetic of a shape button's custom points: integer expressions such as "79 / 2 + 3".

#include <string>

class TfcEvaluator {
 public:
  // The value of Text: integers joined by "*", "/", "+" and "-", the first two binding
  // tighter, each class applied from left to right, with 32-bit wrap-around and division
  // truncating toward zero. Raises EInvalidOperation for any other character and for a
  // division by zero, and EConvertError for an operand that is not a decimal integer.
  static int Evaluate(const std::string& Text);
};
