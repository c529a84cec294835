/*
 * Pins down the evaluator's integer arithmetic with a table of texts and values, and its failures
 * with the exception each bad text raises.
 */
#include <gtest/gtest.h>

#include "controls/fcPointList.h"
#include "framework/Exceptions.h"

namespace {

TEST(fcEvaluatorTest, ProductsBindTighterAndEachClassRunsLeftToRight) {
  // Division drops the fraction at once: 7 / 2 * 2 is 3 * 2 = 6. The last sum wraps to the
  // smallest int, written as a difference because 2147483648 does not fit an int.
  const std::pair<const char*, int> cases[] = {
      {"37", 37},        {"37 - 5", 32},
      {"2*3+12*3", 42},  {"10 / 4", 2},
      {"1 - 2 - 3", -4}, {"79 / 2 + 3", 42},
      {"7 / 2 * 2", 6},  {" 45", 45},
      {"0 - 7 / 2", -3}, {"2147483647 + 1", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(TfcEvaluator::Evaluate(text), value) << text;
  }
}

TEST(fcEvaluatorTest, BadTextsFailWithTheirErrors) {
  try {
    TfcEvaluator::Evaluate("7 / 0");
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, "Divide By Zero Error");
  }
  try {
    TfcEvaluator::Evaluate("2x3");
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, "Only alpha characters \"+\", \"-\", \"x\", and \"/\" are allowed.");
  }
  EXPECT_THROW(TfcEvaluator::Evaluate("3.5"), EInvalidOperation);
  EXPECT_THROW(TfcEvaluator::Evaluate("WIDTH"), EInvalidOperation);
  // A minus lacking a number on either side is a conversion error.
  EXPECT_THROW(TfcEvaluator::Evaluate("-5"), EConvertError);
  EXPECT_THROW(TfcEvaluator::Evaluate("5 -"), EConvertError);
  EXPECT_THROW(TfcEvaluator::Evaluate("1,2"), EConvertError);
  EXPECT_THROW(TfcEvaluator::Evaluate(""), EConvertError);
}

}  // namespace
