/*
 * Byte-wise helpers for taking delimited text apart and for comparing it. They share no state: a
 * caller walking through tokens keeps the position itself and passes it back on each call until it
 * turns -1. Case is folded for ASCII letters alone, except in the prefix test, which goes through
 * AnsiUpperCase.
 */
#include "inspector/wwStr.h"

#include <algorithm>

#include "framework/Strings.h"
#include "framework/SysUtils.h"

namespace {

// Changes bytes in place and keeps the length, so an offset found in the folded copy is valid in
// the original text.
std::string UpperAscii(std::string Text) {
  for (char& ch : Text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return Text;
}

}  // namespace

// With "a;b", ";" and Pos 1 the delimiter is found at offset 1, so "a" is returned and Pos becomes
// 1 + 1 + 1 = 3. The next call finds no delimiter, returns "b" and sets Pos to -1. With "a;" the
// second call has Pos 3 beyond size 2 and returns the empty last token.
std::string GetTokenAt(const std::string& Text, const std::string& Delim, int& Pos) {
  if (Pos <= 0) return "";
  if (Pos > static_cast<int>(Text.size())) {
    Pos = -1;
    return "";
  }
  const std::string rest = Text.substr(Pos - 1);
  size_t found;
  size_t delimLength;
  if (Delim.size() == 1) {
    found = rest.find(Delim);
    delimLength = 1;
  } else {
    const std::string word = UpperAscii(" " + Delim + " ");
    found = UpperAscii(rest).find(word);
    delimLength = word.size();
  }
  if (found == std::string::npos) {
    Pos = -1;
    return rest;
  }
  Pos += static_cast<int>(found + delimLength);
  return rest.substr(0, found);
}

void SplitToList(const std::string& Text, const std::string& Delim, TStrings* List) {
  List->Clear();
  size_t start = 0;
  for (;;) {
    // An empty delimiter would match at every position, so it is treated as not found and the
    // whole text becomes one entry.
    const size_t found = Delim.empty() ? std::string::npos : Text.find(Delim, start);
    if (found == std::string::npos) break;
    List->Add(Text.substr(start, found - start));
    start = found + 1;
  }
  List->Add(Text.substr(start));
}

void TrimRightSet(std::string& Text, std::string_view Chars) {
  const size_t last = Text.find_last_not_of(Chars);
  // When the text consists solely of characters in Chars, nothing is found and it is erased from
  // 0, leaving it empty.
  Text.erase(last == std::string::npos ? 0 : last + 1);
}

std::string ReplaceChar(const std::string& Text, char Old, char New) {
  std::string result = Text;
  std::replace(result.begin(), result.end(), Old, New);
  return result;
}

std::string ReplaceCharWithText(const std::string& Text, char Old, const std::string& New) {
  std::string result;
  result.reserve(Text.size());
  for (char ch : Text) {
    if (ch == Old)
      result += New;
    else
      result += ch;
  }
  return result;
}

bool SameTextUpper(std::string_view A, std::string_view B) {
  return UpperAscii(std::string(A)) == UpperAscii(std::string(B));
}

int CountChar(std::string_view Text, char C) {
  return static_cast<int>(std::count(Text.begin(), Text.end(), C));
}

std::string TextAfterChar(const std::string& Text, char C) {
  const size_t found = Text.find(C);
  return found == std::string::npos ? "" : Text.substr(found + 1);
}

std::string TextBeforeChar(const std::string& Text, char C) {
  const size_t found = Text.find(C);
  return found == std::string::npos ? "" : Text.substr(0, found);
}

std::string FileNameNoExt(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  // Without a dot, find gives npos and substr keeps the whole name; "a/b.tar.gz" gives "b", and a
  // name that starts with a dot gives an empty text.
  return name.substr(0, name.find('.'));
}

bool StartsWithText(const std::string& Text, const std::string& Prefix) {
  return AnsiUpperCase(Text).compare(0, Prefix.size(), AnsiUpperCase(Prefix)) == 0;
}
