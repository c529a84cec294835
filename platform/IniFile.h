#pragma once
// An INI settings file with the semantics of the platform's profile functions: sections and
// keys are matched ignoring case, the first occurrence wins, values come back with the
// blanks around them removed, a missing key gives the caller's default, and a write
// replaces the key where it stands or adds it at the end of its section.
//
// The file is read once when the object is made; reads and writes work on that copy and
// UpdateFile writes it back in one atomic replacement, readable by its owner only (the
// program's settings file holds passwords). Being a replacement, it turns a settings path
// that is a symbolic link into a regular file of its own; the link's target is left as it was.
//
// Keys may contain slashes ("Text/Text"). Values are kept whole, however long. A value that
// would not survive the round trip as it stands (one holding a line break, starting or
// ending with a blank, or enclosed in double quotes) is written in double quotes with
// backslash escapes, so no value can break the file or come back changed.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TIniFile {
 public:
  // Reads FileName when it exists; a missing file is an empty one. Raises EFOpenError when
  // the file exists but cannot be read or is no regular file (a folder, a pipe, a device).
  // A file that is not UTF-8 was written in the desktop's 8-bit code page of old: it is read
  // as Windows-1252, and written back as UTF-8.
  explicit TIniFile(std::string FileName);
  // Whether the file was read as Windows-1252.
  bool ReadAsWindows1252() const { return FReadAsWindows1252; }

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(std::string_view Section, std::string_view Ident,
                         std::string_view Default) const;
  // The value as a whole number; Default when the key is missing or not a whole number.
  int ReadInteger(std::string_view Section, std::string_view Ident, int Default) const;
  // True for a whole number other than 0; Default when the key is missing or not a number.
  bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;
  bool SectionExists(std::string_view Section) const;
  bool ValueExists(std::string_view Section, std::string_view Ident) const;
  // The keys of Section in file order.
  std::vector<std::string> ReadSection(std::string_view Section) const;
  // Every key of Section with its value, in file order, in one pass (a key written twice
  // comes twice, as the file holds it).
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      std::string_view Section) const;

  // Raises EIniFileException for a section or key that the file format cannot hold (empty,
  // or containing a line break, "=" in a key, "]" in a section).
  void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
  void EraseSection(std::string_view Section);
  void DeleteKey(std::string_view Section, std::string_view Ident);

  // Writes the content back to FileName (see above); raises EFCreateError on failure.
  void UpdateFile() const;

 private:
  struct TLine {
    std::string Text;
    std::string Key;  // trimmed; empty for a line that holds no key
  };
  struct TSection {
    std::string Name;
    std::vector<TLine> Lines;
  };

  void Parse(std::string_view Content);
  const TSection* FindSection(std::string_view Name) const;
  TSection* FindSection(std::string_view Name);
  static const TLine* FindKey(const TSection& Section, std::string_view Ident);
  std::string Serialize() const;

  std::string FFileName;
  std::vector<TLine> FPreamble;  // lines before the first section
  std::vector<TSection> FSections;
  bool FReadAsWindows1252 = false;
};
