#pragma once
// Text routines of the control library: delimited tokens, splitting, trimming,
// replacing and counting characters, case-insensitive comparison, default file names.
// Positions are 1-based byte positions. Searches work byte by byte; on UTF-8 text a
// search for a whole character or word never matches inside another character.

#include <string>
#include <string_view>

class TStrings;

// Reads the token that starts at Pos and advances Pos just past the delimiter that ends
// it; the last token sets Pos to -1. A one-character Delim is searched as it is; a
// longer one as a word between blanks, ignoring ASCII case. Pos <= 0 gives an empty
// token and leaves Pos; Pos beyond the text gives an empty token and sets Pos to -1.
std::string GetTokenAt(const std::string& Text, const std::string& Delim, int& Pos);

// Clears List and adds the pieces of Text between the delimiters, the last one always:
// an empty text gives one empty entry, a trailing delimiter an empty last entry.
// Callers pass one-character delimiters.
void SplitToList(const std::string& Text, const std::string& Delim, TStrings* List);

// Removes the trailing characters that are among Chars.
void TrimRightSet(std::string& Text, std::string_view Chars);

std::string ReplaceChar(const std::string& Text, char Old, char New);
// Every Old becomes New; Old characters inside the inserted New are left alone.
std::string ReplaceCharWithText(const std::string& Text, char Old, const std::string& New);

// Equal after upper-casing the letters a to z (other characters compare as they are).
bool SameTextUpper(std::string_view A, std::string_view B);
// Text begins with Prefix, ignoring case as the locale's upper-casing does.
bool StartsWithText(const std::string& Text, const std::string& Prefix);

int CountChar(std::string_view Text, char C);
// The text after, respectively before, the first C; empty when C does not occur.
std::string TextAfterChar(const std::string& Text, char C);
std::string TextBeforeChar(const std::string& Text, char C);

// The file-name part of Path up to its first dot; a name without a dot is kept whole,
// so that default names formed from it (name + ".ini") stay usable.
std::string FileNameNoExt(const std::string& Path);
