#include "pipeline/FailureSeries.h"

namespace {

// The text with each run of digits as one '#'.
std::string WithoutNumbers(const std::string& Text) {
  std::string shape;
  for (const char c : Text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit)
      shape += c;
    else if (shape.empty() || shape.back() != '#')
      shape += '#';
  }
  return shape;
}

}  // namespace

bool TFailureSeries::Adds(const std::string& Text) {
  return FTexts.insert(WithoutNumbers(Text)).second;
}
