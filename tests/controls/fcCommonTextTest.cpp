/*
 * Checks the text, list and colour helpers, mostly with literal inputs and results. Positions in
 * strings count from 1 and 0 means not found, whereas field numbers, list lines and the occurrence
 * number of fcNthPos count from 0 and a failed index search gives -1. The token reader keeps its
 * place in a position passed by reference, so successive calls walk through a text. List entries
 * have the form "Name=Value", with colours as hex text in blue, green, red order.
 */
#include <gtest/gtest.h>

#include "controls/fcCommon.h"
#include "framework/Component.h"
#include "framework/Exceptions.h"
#include "framework/Strings.h"

namespace {

// The count is the number of separators plus one, or 0 for an empty text. Occurrences may overlap:
// "aaa" holds "aa" at 1 and 2, which gives 3 fields. An index past the end yields the same empty
// string as an empty field, so only the count tells them apart.
TEST(fcCommonTextTest, FieldsCountAndSplitAtEverySeparatorOccurrence) {
  EXPECT_EQ(fcFieldCount("", ","), 0);
  EXPECT_EQ(fcFieldCount("a", ","), 1);
  EXPECT_EQ(fcFieldCount("a,,b", ","), 3);
  EXPECT_EQ(fcGetField("a,,b", ",", 0), "a");
  EXPECT_EQ(fcGetField("a,,b", ",", 1), "");
  EXPECT_EQ(fcGetField("a,,b", ",", 2), "b");
  EXPECT_EQ(fcGetField("a,,b", ",", 3), "");
  EXPECT_EQ(fcFieldCount("aaa", "aa"), 3);
  EXPECT_EQ(fcGetField("one\r\ntwo\r\n", "\r\n", 1), "two");
  EXPECT_EQ(fcGetField("one\r\ntwo\r\n", "\r\n", 2), "");
  // The leading blank makes an empty field 0, which puts "2" at 1 and "*" at 2.
  EXPECT_EQ(fcFieldIndex(" 2 * 3", " ", "*"), 2);
  EXPECT_EQ(fcFieldIndex("a b", " ", "c"), -1);
}

TEST(fcCommonTextTest, PositionsCountFromOne) {
  EXPECT_EQ(fcPosFrom("b", "abab", 1), 2);
  EXPECT_EQ(fcPosFrom("b", "abab", 3), 4);
  EXPECT_EQ(fcPosFrom("b", "abab", 5), 0);
  EXPECT_EQ(fcNthPos("b", "abab", 0), 2);
  EXPECT_EQ(fcNthPos("b", "abab", 1), 4);
  EXPECT_EQ(fcNthPos("b", "abab", -1), 0);
  // The end position is exclusive, so 2 to 4 copies two characters; an end of 0 means up to the
  // end of the text.
  EXPECT_EQ(fcCopyRange("abcdef", 2, 4), "bc");
  EXPECT_EQ(fcCopyRange("abcdef", 3, 0), "cdef");
}

// Each match is replaced once and the scan goes on behind it: of three blanks, two become one and
// the third stays, leaving two. This also lets "a" grow into "aa" without an endless loop. An
// empty search string changes nothing.
TEST(fcCommonTextTest, ReplaceAllDoesNotRescanWhatItReplaced) {
  EXPECT_EQ(fcReplaceAll("a  b   c", "  ", " "), "a b  c");
  EXPECT_EQ(fcReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(fcReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(fcReplaceAll("Width, 0", "Width", "79"), "79, 0");
}

TEST(fcCommonTextTest, StripAccelKeepsDoubledAmpersands) {
  EXPECT_EQ(fcStripAccel("&File"), "File");
  EXPECT_EQ(fcStripAccel("Fish && Chips"), "Fish & Chips");
  EXPECT_EQ(fcStripAccel("a&&b&c"), "a&bc");
}

// Line ends are not trimmed and stop the scan, so blanks in front of them would stay.
TEST(fcCommonTextTest, TrimRemovesOnlyBlanksAndTabs) {
  std::string s = " \t a b\r\n\t ";
  fcTrim(s);
  EXPECT_EQ(s, "a b\r\n");
  std::string left = "  x ";
  fcTrimLeft(left);
  EXPECT_EQ(left, "x ");
}

struct TTokenCase {
  std::string Text;
  uint8_t Options;
  std::vector<std::string> Tokens;
};

// In "ab c" the blank comes back as a token of its own, but in "a b" it is swallowed after the
// single letter. An opening quote without a partner runs to the end of the text.
TEST(fcCommonTextTest, TokensConsumeTheDelimiterAfterAOneCharacterToken) {
  const std::vector<TTokenCase> cases = {
      {"ab c", 0, {"ab", " ", "c"}},
      {"a b", 0, {"a", "b"}},
      {"\"x\"", fcgtQuoted | fcgtStripQuotes, {"x"}},
      {"\"abc", fcgtQuoted | fcgtStripQuotes, {"abc"}},
      {"\"a b\" c", fcgtQuoted, {"\"a b\"", " ", "c"}},
      {"  word", fcgtSkipWhite, {"word"}},
  };
  for (const TTokenCase& c : cases) {
    std::vector<std::string> tokens;
    int pos = 1;
    for (std::string token = fcGetToken(c.Text, pos, c.Options, "\t ,"); !token.empty();
         token = fcGetToken(c.Text, pos, c.Options, "\t ,"))
      tokens.push_back(token);
    EXPECT_EQ(tokens, c.Tokens) << c.Text;
  }
  // Starting inside the word gives the one-character token "b" at 2; the blank at 3 is swallowed
  // with it, so the position moves on to 4.
  int pos = 2;
  EXPECT_EQ(fcGetToken("ab c", pos, 0, " "), "b");
  EXPECT_EQ(pos, 4);
  pos = 1;
  EXPECT_EQ(fcGetToken("a b,c", pos, fcgtBlanksInToken, ","), "a b");
  // A blank or tab ends a token even when it is not among the delimiters, unless fcgtBlanksInToken
  // is given.
  EXPECT_EQ(fcGetToken("a\tb", pos = 1, 0, ","), "a");
  // Past the end the token is empty and the position stays as it was, which is what ends a loop
  // like the one above.
  pos = 9;
  EXPECT_EQ(fcGetToken("ab", pos, 0, " "), "");
  EXPECT_EQ(pos, 9);
}

// "page2" does not occupy "Page2", because case counts, so 2 is the first free number after Page1.
TEST(fcCommonTextTest, UniqueNameTakesTheFirstFreeNumberComparingCase) {
  TComponent owner(nullptr);
  for (const char* name : {"Page1", "Page3", "page2"}) (new TComponent(&owner))->SetName(name);
  EXPECT_EQ(fcUniqueName(&owner, "Page"), "Page2");
  TComponent other(nullptr);
  (new TComponent(&other))->SetName("page1");
  EXPECT_EQ(fcUniqueName(&other, "Page"), "Page1");
}

// Values are trimmed before use, and a line without "=" is its own value. That is why "Plain"
// reaches the colour conversion and raises EConvertError.
TEST(fcCommonTextTest, ListValuesCompareExactlyAndNamesIgnoreCase) {
  TStringList list;
  list.SetText("clRed=0000FF\r\nGreen= 008000 \r\nPlain");
  EXPECT_EQ(fcListValue(&list, 1), "008000");
  EXPECT_EQ(fcListValue(&list, 2), "Plain");
  EXPECT_EQ(fcListName(&list, 0), "clRed");
  EXPECT_EQ(fcListName(&list, -1), "");
  EXPECT_EQ(fcListColor(&list, 0), clRed);
  EXPECT_EQ(fcListColor(&list, 1), RGB(0, 0x80, 0));
  EXPECT_EQ(fcListIndexOfValue("008000", &list), 1);
  EXPECT_EQ(fcListIndexOfValue("0000ff", &list), -1);
  EXPECT_EQ(fcListIndexOfName("CLRED", &list), 0);
  EXPECT_EQ(fcListIndexOfName("Blue", &list), -1);
  EXPECT_THROW(fcListColor(&list, 2), EConvertError);
}

TEST(fcCommonTextTest, QuickSortOrdersByKeyAndLeavesObjectsOnTheirLines) {
  TStringList list;
  TObject marker;
  for (const char* entry : {"d=4", "b=2", "e=5", "a=1", "c=3"}) list.Add(entry);
  list.SetObjects(0, &marker);
  auto byValue = [](const std::string& A, const std::string& B) { return A.compare(B); };
  fcListQuickSort(&list, 0, list.Count() - 1, fcListValue, byValue);
  EXPECT_EQ(list.Text(), "a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5\r\n");
  EXPECT_EQ(list.Objects(0), &marker);
}

TEST(fcCommonTextTest, ColoursSplitResolveAndAdjust) {
  uint8_t high, blue, green, red;
  fcColorToBytes(RGB(1, 2, 3), high, blue, green, red);
  EXPECT_EQ((std::vector<int>{high, blue, green, red}), (std::vector<int>{0, 3, 2, 1}));
  EXPECT_EQ(fcBytesToHex(255, 0, 16), "FF0010");
  EXPECT_EQ(fcColorToRGBText(clRed), "RGB: 255, 0, 0");
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(fcColorToRGBText(clBtnFace), "RGB: " + std::to_string(GetRValue(face)) + ", " +
                                             std::to_string(GetGValue(face)) + ", " +
                                             std::to_string(GetBValue(face)));
  // As a percentage, a positive amount covers that share of the way to 255: 128 + 63 = 191, or BF.
  // A negative one takes the share off the value: 128 - 64 = 64, or 40. Without the flag the
  // amount is added to each channel and held within 0 to 255.
  EXPECT_EQ(fcAdjustColor(0x808080, 50, true), 0xBFBFBF);
  EXPECT_EQ(fcAdjustColor(0x808080, -50, true), 0x404040);
  EXPECT_EQ(fcAdjustColor(RGB(250, 10, 100), 10, false), RGB(255, 20, 110));
  EXPECT_EQ(fcAdjustColor(RGB(250, 10, 100), -20, false), RGB(230, 0, 80));
  EXPECT_EQ(fcImageListColor(clNone), 0xFFFFFFFFu);
  EXPECT_EQ(fcImageListColor(clDefault), 0xFF000000u);
  EXPECT_EQ(fcImageListColor(clRed), 0x0000FFu);
  // Brightness is the largest channel, not an average.
  EXPECT_EQ(fcColorBrightness(RGB(10, 200, 30)), 200);
}

TEST(fcCommonTextTest, SmallHelpers) {
  uint32_t flags = 0x10;
  fcSetFlag(true, flags, 0x3);
  EXPECT_EQ(flags, 0x13u);
  // Clearing removes every bit of the mask and leaves the others: 0x13 without 0x11 is 0x2.
  fcSetFlag(false, flags, 0x11);
  EXPECT_EQ(flags, 0x2u);
  EXPECT_EQ(fcIIf(true, 1, 2), 1);
  EXPECT_EQ(fcIIf(false, 1, 2), 2);
  EXPECT_TRUE(fcPointsEqual({1, 2}, {1, 2}));
  EXPECT_FALSE(fcPointsEqual({1, 2}, {2, 1}));
}

}  // namespace
