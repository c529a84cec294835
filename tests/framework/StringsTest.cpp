/*
 * Drives TStringList through its public calls: indexed access, sorting with duplicate rules, name
 * and value pairs, the line, comma and delimited text forms, change events, copying, files and
 * streams. Each case builds its own lists, and All turns a list into a vector so that contents and
 * order are compared in one step. Several cases are sequences: a later expectation rests on the
 * entries and settings that the earlier calls left behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "framework/Strings.h"

namespace {

std::vector<std::string> All(const TStrings& list) {
  std::vector<std::string> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list.Strings(i));
  return result;
}

TEST(StringsTest, BadIndexRaisesWithTheIndex) {
  TStringList list;
  list.Add("a");
  // With one entry only index 0 is valid, so -1 and 1 are the nearest misses on either side.
  for (int index : {-1, 1}) {
    try {
      list.Strings(index);
      FAIL() << index;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message, "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
  EXPECT_THROW(list.Delete(1), EStringListError);
  // The list still holds one entry, so 2 lies past even the place behind the last one.
  EXPECT_THROW(list.Insert(2, "x"), EStringListError);
  EXPECT_THROW(list.Objects(5), EStringListError);
}

TEST(StringsTest, SortedListKeepsOrderAndAppliesDuplicates) {
  TStringList list;
  list.Add("pear");
  list.Add("Apple");
  list.SetSorted(true);
  // SetSorted has already reordered the two entries to Apple, pear, so banana lands between them
  // at 1.
  EXPECT_EQ(list.Add("banana"), 1);
  EXPECT_EQ(All(list), (std::vector<std::string>{"Apple", "banana", "pear"}));
  int index = -1;
  EXPECT_TRUE(list.Find("APPLE", index));
  EXPECT_EQ(index, 0);
  // A failed Find still sets index, to the place where the text would go: cherry belongs after
  // banana (1) and before pear (2).
  EXPECT_FALSE(list.Find("cherry", index));
  EXPECT_EQ(index, 2);

  EXPECT_EQ(list.Add("PEAR"), 2);  // dupIgnore: the existing entry's index
  EXPECT_EQ(list.Count(), 3);
  list.Duplicates = dupError;
  EXPECT_THROW(list.Add("pear"), EStringListError);
  list.Duplicates = dupAccept;
  list.Add("pear");
  EXPECT_EQ(list.Count(), 4);
  // A sorted list refuses a position chosen by the caller, since it could break the order.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);

  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("apple"), -1);
  EXPECT_EQ(list.IndexOf("Apple"), 0);
}

TEST(StringsTest, NameValuePairs) {
  TStringList list;
  list.Add("Width=320");
  list.Add("no pair");
  list.Add("Height=240=x");
  EXPECT_EQ(list.IndexOfName("height"), 2);
  // The value starts after the first equals sign, so a later one stays part of it.
  EXPECT_EQ(list.Values("HEIGHT"), "240=x");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.Values("missing"), "");
  list.SetValues("Width", "640");
  list.SetValues("Depth", "24");
  // An empty value removes the whole entry, while the unknown name Depth was appended.
  list.SetValues("Height", "");
  EXPECT_EQ(All(list), (std::vector<std::string>{"Width=640", "no pair", "Depth=24"}));
}

TEST(StringsTest, TextSplitsAnyLineEndAndWritesCrLf) {
  TStringList list;
  // CR LF counts as one line end, two LFs in a row enclose an empty line, and the end after "six"
  // adds no further string.
  list.SetText("one\r\ntwo\nthree\rfour\n\nsix\n");
  EXPECT_EQ(All(list), (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  list.SetText("a\r\nb");
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringsTest, CommaAndDelimitedTextRoundTrip) {
  struct Case {
    std::string text;
    std::vector<std::string> strings;
  };
  const std::vector<Case> cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"\"a b\",\"say \"\"hi\"\"\",c", {"a b", "say \"hi\"", "c"}},
      {"a,,b", {"a", "", "b"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(All(list), c.strings) << c.text;
    EXPECT_EQ(list.CommaText(), c.text);
  }
  TStringList list;
  list.SetCommaText("one two, three,");  // blanks split too; a last comma adds an empty string
  EXPECT_EQ(All(list), (std::vector<std::string>{"one", "two", "three", ""}));
  list.Delimiter = ';';
  // Blanks go on splitting beside the chosen delimiter, so "y z" becomes two entries.
  list.SetDelimitedText("x;y z");
  EXPECT_EQ(All(list), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(list.DelimitedText(), "x;y;z");
}

TEST(StringsTest, ChangeEventsFireOnceAroundAnUpdateBracket) {
  TStringList list;
  std::vector<std::string> events;
  list.OnChanging = [&](TObject*) { events.push_back("changing"); };
  list.OnChange = [&](TObject*) { events.push_back("change"); };
  list.Add("a");
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
  events.clear();
  list.BeginUpdate();
  list.Add("b");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
}

TEST(StringsTest, AssignExchangeMoveAndObjects) {
  TStringList source;
  TStringList marker;
  source.AddObject("first", &marker);
  source.Add("second");
  source.Add("third");
  TStringList copy;
  copy.Add("old");
  copy.Assign(&source);
  EXPECT_EQ(copy.Objects(0), &marker);
  // Starting from first, second, third, the exchange gives third, second, first, and the move then
  // gives second, third, first.
  copy.Exchange(0, 2);
  copy.Move(0, 1);
  EXPECT_EQ(All(copy), (std::vector<std::string>{"second", "third", "first"}));
  EXPECT_EQ(copy.IndexOfObject(&marker), 2);
  copy.AddStrings(&source);
  EXPECT_EQ(copy.Count(), 6);
  // The appended copy puts "first" at 3 as well; the search ignores case and answers the earlier
  // one.
  EXPECT_EQ(copy.IndexOf("FIRST"), 2);
}

TEST(StringsTest, FilesAndStreamsCarryTheText) {
  const std::string path = ::testing::TempDir() + "strings_test.txt";
  TStringList list;
  list.Add("α line");
  list.Add("");
  list.SaveToFile(path);
  TStringList loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(All(loaded), All(list));
  std::remove(path.c_str());
  EXPECT_THROW(loaded.LoadFromFile(path), EFOpenError);

  TMemoryStream stream;
  // The three leading bytes are the UTF-8 byte order mark, which loading must drop so that the
  // first line is just "x".
  const std::string withMark = "\xEF\xBB\xBFx\ny";
  stream.WriteBuffer(withMark.data(), static_cast<int64_t>(withMark.size()));
  stream.SetPosition(0);
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(All(loaded), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
