#include <gtest/gtest.h>

#include <random>

#include "inspector/wwPictureMask.h"
#include "tests/ResourceUse.h"

namespace {

struct MaskCase {
  const char* Mask;
  bool AutoFill;
  const char* Input;
  TwwPicResult Result;
  const char* Output;
};

class PictureMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(PictureMaskTest, ApplyPictureAnswersAndRewritesTheText) {
  const MaskCase& c = GetParam();
  TwwPictureValidator validator(c.Mask, c.AutoFill);
  std::string text = c.Input;
  EXPECT_EQ(validator.ApplyPicture(text, c.AutoFill), c.Result);
  EXPECT_EQ(text, c.Output);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, PictureMaskTest,
    testing::Values(
        // Auto-fill appends the literals that must follow; whole texts are not re-cut.
        MaskCase{"###-####", true, "555", prIncomplete, "555-"},
        MaskCase{"###-####", false, "555", prIncomplete, "555"},
        MaskCase{"###-####", true, "555-1234", prComplete, "555-1234"},
        MaskCase{"###-####", true, "555-12345", prError, "555-12345"},
        MaskCase{"###-####", true, "5551234", prError, "5551234"},
        // A blank typed last stands for the literal that is due.
        MaskCase{"###-####", false, "555 ", prIncomplete, "555-"},
        // Case conversion.
        MaskCase{"&&&", false, "abc", prComplete, "ABC"},
        MaskCase{"&&&", false, "ab1", prError, "AB1"},
        MaskCase{"~~", false, "AB", prComplete, "ab"},
        MaskCase{"!!!", false, "a1-", prComplete, "A1-"},
        MaskCase{"??", false, "a1", prError, "a1"},
        MaskCase{"@@", false, "1-", prComplete, "1-"},
        // Escaped specials are literals.
        MaskCase{"#;#", false, "1#", prComplete, "1#"},
        MaskCase{"#;*", false, "1*", prComplete, "1*"},
        // Alternatives: literals compare ignoring case and store the mask's letters.
        MaskCase{"{Yes,No}", true, "Y", prComplete, "Yes"},
        MaskCase{"{Yes,No}", false, "Y", prIncomplete, "Y"},
        MaskCase{"{Yes,No}", false, "no", prComplete, "No"},
        MaskCase{"{Yes,No}", false, "NO", prComplete, "No"},
        MaskCase{"{Yes,No}", false, "Nope", prError, "Nope"},
        // Optional parts and repetitions.
        MaskCase{"[###]", false, "12", prIncomplete, "12"},
        MaskCase{"#[#]", false, "1", prComplete, "1"},
        MaskCase{"*#", false, "123", prComplete, "123"},
        MaskCase{"*#", false, "12a", prError, "12a"},
        MaskCase{"*3#", false, "12", prIncomplete, "12"},
        MaskCase{"*3#", false, "1234", prError, "1234"},
        MaskCase{"##*3[#]", false, "12", prComplete, "12"},
        MaskCase{"##*3#", false, "12", prIncomplete, "12"},
        MaskCase{"*&", false, "ab", prComplete, "AB"},
        MaskCase{"#{a,[b]}", false, "1", prComplete, "1"},
        // Malformed masks answer the syntax status for every text, the empty one too.
        MaskCase{"#;", false, "1", prSyntax, "1"},
        MaskCase{"#;", false, "", prSyntax, ""},
        MaskCase{"[#", false, "1", prSyntax, "1"},
        MaskCase{"{#", false, "", prSyntax, ""},
        MaskCase{"#]", false, "1", prSyntax, "1"},
        MaskCase{"#*", false, "1", prSyntax, "1"},
        MaskCase{"", false, "1", prSyntax, "1"},
        // An empty text is empty for every valid mask.
        MaskCase{"###", true, "", prEmpty, ""},
        MaskCase{"{Yes,No}", false, "", prEmpty, ""}));

TEST(PictureValidatorTest, CreationMarksMalformedMasks) {
  EXPECT_EQ(TwwPictureValidator("###", false).Status, 0);
  EXPECT_EQ(TwwPictureValidator("[#", false).Status, 1);
  EXPECT_EQ(TwwPictureValidator("#;", false).Status, 1);
  EXPECT_EQ(TwwPictureValidator("#;*", false).Status, 0);
}

TEST(PictureValidatorTest, IsValidAcceptsCompleteAndEmptyTexts) {
  TwwPictureValidator phone("###-####", true);
  EXPECT_TRUE(phone.IsValid(""));
  EXPECT_TRUE(phone.IsValid("555-1234"));
  EXPECT_FALSE(phone.IsValid("555"));
  EXPECT_FALSE(phone.IsValid("55a"));
  EXPECT_TRUE(TwwPictureValidator("", false).IsValid("anything"));
  EXPECT_FALSE(TwwPictureValidator("[#", false).IsValid(""));
}

TEST(PictureValidatorTest, IsValidInputRefusesOnlyErrorsAndFillsUnlessSuppressed) {
  TwwPictureValidator phone("###-####", true);
  std::string text = "555";
  EXPECT_TRUE(phone.IsValidInput(text, false));
  EXPECT_EQ(text, "555-");
  text = "555";
  EXPECT_TRUE(phone.IsValidInput(text, true));
  EXPECT_EQ(text, "555");
  text = "55x";
  EXPECT_FALSE(phone.IsValidInput(text, false));
  text = "x";
  EXPECT_TRUE(TwwPictureValidator("", true).IsValidInput(text, false));
}

// Builds a random mask from the picture grammar: elements, escapes, repetitions,
// optional parts and groups of alternatives.
std::string RandomElement(std::mt19937& random, int depth);

std::string RandomAlternatives(std::mt19937& random, int depth) {
  std::string result;
  const int alternatives = 1 + random() % 3;
  for (int a = 0; a < alternatives; ++a) {
    if (a > 0) result += ',';
    const int elements = random() % 4;
    for (int e = 0; e < elements; ++e) result += RandomElement(random, depth + 1);
  }
  return result;
}

std::string RandomElement(std::mt19937& random, int depth) {
  static const std::string simple = "#?&~!@-/aZ 1";
  static const std::string specials = "#?&~!@;*[]{},";
  switch (depth > 3 ? 0 : random() % 6) {
    case 0:
    case 1: return std::string(1, simple[random() % simple.size()]);
    case 2: return std::string(1, ';') + specials[random() % specials.size()];
    case 3: return "*" + (random() % 2 ? std::to_string(random() % 4) : "") + RandomElement(random, depth + 1);
    case 4: return "[" + RandomAlternatives(random, depth) + "]";
    default: return "{" + RandomAlternatives(random, depth) + "}";
  }
}

// Each level of nesting is a level of recursion in the matcher: 20,000 nested groups once
// overflowed the stack. Past a depth no real mask reaches, a mask is malformed.
TEST(PictureValidatorTest, NestingBeyondAnyRealMaskIsASyntaxErrorAnsweredAtOnce) {
  auto nested = [](int Depth, const std::string& Open, const std::string& Close) {
    std::string mask;
    for (int d = 0; d < Depth; ++d) mask += Open;
    mask += "#";
    for (int d = 0; d < Depth; ++d) mask += Close;
    return mask;
  };
  const struct {
    std::string Mask;
    TwwPicResult Result;
  } cases[] = {
      {nested(64, "{", "}"), prComplete},      {nested(65, "{", "}"), prSyntax},
      {nested(20000, "{", "}"), prSyntax},     {nested(20000, "[", "]"), prSyntax},
      {nested(32, "*{", "}"), prComplete},     {nested(20000, "*", ""), prSyntax},
      {nested(10000, "*3{", "}"), prSyntax},
  };
  for (const auto& c : cases) {
    std::string text = "7";
    const TResourceUse use = MeasureResourceUse([&] {
      TwwPictureValidator validator(c.Mask, false);
      EXPECT_EQ(validator.ApplyPicture(text, false), c.Result) << c.Mask.substr(0, 12);
    });
    EXPECT_LT(use.CpuSeconds, 0.05) << c.Mask.substr(0, 12);
  }
}

// Random masks against random texts, a tenth of the masks damaged by one character:
// every call must end, and under AddressSanitizer no call may read or write outside
// the mask or the text.
TEST(PictureValidatorTest, RandomMasksAndTextsTerminateInBounds) {
  const std::string anyChar = "#?&~!@;*[]{},09azAZ-/ \xC3\xA9";
  const std::string textChars = "0123456789abcxyzABCXYZ-/ ;*,[{\xC3\xA9";
  std::mt19937 random(20240611);
  int answered[prSyntax + 1] = {};
  for (int round = 0; round < 20000; ++round) {
    std::string mask;
    const int elements = random() % 6;
    for (int e = 0; e < elements; ++e) mask += RandomElement(random, 0);
    if (random() % 10 == 0 && !mask.empty()) mask[random() % mask.size()] = anyChar[random() % anyChar.size()];
    std::string text(random() % 10, ' ');
    for (char& ch : text) ch = textChars[random() % textChars.size()];
    const bool autoFill = random() % 2 == 0;

    TwwPictureValidator validator(mask, autoFill);
    std::string applied = text;
    const TwwPicResult result = validator.ApplyPicture(applied, autoFill);
    ASSERT_LE(result, prSyntax) << "mask \"" << mask << "\" text \"" << text << "\"";
    ++answered[result];
    if (result == prComplete || result == prIncomplete) {
      ASSERT_GE(applied.size(), text.size()) << "mask \"" << mask << "\" text \"" << text << "\"";
    }
  }
  // The run reached every answer, so the matcher's paths were all walked.
  for (int r = prComplete; r <= prSyntax; ++r) EXPECT_GT(answered[r], 100) << "status " << r;
}

}  // namespace
