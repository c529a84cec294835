/*
 * Keeps a settings file in memory as lines of text, so that comments, blank lines and unknown
 * lines go back where they stood. The constructor reads the file, turns it into UTF-8 if needed
 * and has Parse sort the lines into a preamble and sections. Each line is stored with its key,
 * while its value stays encoded in the text: reads find the line and decode the value, writes
 * encode it and replace or insert a line. Changes reach the disk when UpdateFile is called, and
 * are lost without it.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iterator>
#include <utility>

#include "framework/Exceptions.h"
#include "framework/Utf8.h"
#include "platform/AtomicFile.h"

namespace {

constexpr unsigned kOwnerReadWrite = S_IRUSR | S_IWUSR;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds the letters a to z and leaves other bytes alone, so the result does not depend on the
// locale, and names that differ in the case of an accented letter are different names.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  // Folding works byte by byte and keeps the length, so names of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The length test keeps a single quote character from counting as both the opening and the closing
// one.
bool IsQuoted(std::string_view s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

// A value that already has quotes around it is quoted again, or DecodeValue would strip them.
// Backslashes alone need no quoting: C:\new is stored plain, since escapes are read only inside
// quotes.
bool NeedsQuoting(std::string_view value) {
  if (value.empty()) return false;
  return HasLineBreak(value) || IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value);
}

// Writes what DecodeValue reads back. A value of a blank followed by a\b is stored as " a\\b",
// quotes included.
std::string EncodeValue(std::string_view value) {
  if (!NeedsQuoting(value)) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out + '"';
}

std::string DecodeValue(std::string_view stored) {
  // Blanks outside the quotes go here; those inside survive, as the quotes are removed later.
  stored = TrimBlanks(stored);
  if (!IsQuoted(stored)) return std::string(stored);
  stored = stored.substr(1, stored.size() - 2);
  std::string out;
  for (size_t i = 0; i < stored.size(); ++i) {
    char c = stored[i];
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (c == '\\' && i + 1 < stored.size()) {
      char next = stored[++i];
      switch (next) {
        case 'r': c = '\r'; break;
        case 'n': c = '\n'; break;
        case '\\':
        case '"': c = next; break;
        // An unknown escape keeps its backslash, so a hand-written "C:\temp" is read as C:\temp.
        default: out += '\\'; c = next;
      }
    }
    out += c;
  }
  return out;
}

// The key of a "key=value" line (trimmed), or empty for any other line.
std::string KeyOf(std::string_view line) {
  std::string_view trimmed = TrimBlanks(line);
  // Comments and section headers are ruled out before the search, as they may contain "=" too.
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return {};
  size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return {};
  // A line such as "=x" gives an empty key and so counts as a line without one.
  return std::string(TrimBlanks(trimmed.substr(0, equals)));
}

// For lines with a key, which have an "=". The first one ends the key, so "a=b=c" has the value
// "b=c".
std::string_view ValueOf(std::string_view line) { return line.substr(line.find('=') + 1); }

void CheckSection(std::string_view section) {
  std::string_view name = TrimBlanks(section);
  // A "]" in the name would end it early when Parse reads the header back.
  if (name.empty() || HasLineBreak(name) || name.find(']') != std::string_view::npos)
    throw EIniFileException("Invalid section name \"" + std::string(section) + "\"");
}

void CheckIdent(std::string_view ident) {
  std::string_view key = TrimBlanks(ident);
  // A key starting with "[" or ";" would be read back as a section header or a comment.
  if (key.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';')
    throw EIniFileException("Invalid key name \"" + std::string(ident) + "\"");
}

// Opened without blocking and checked before reading: a pipe or a device at the settings
// path would otherwise hang the read (and the exit that saves the settings) for ever.
std::string ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Only a missing file counts as empty. Other errors raise, since a file that merely could not be
  // opened would look empty and the next UpdateFile would replace it.
  if (fd < 0 && errno == ENOENT) return {};  // no file yet
  if (fd < 0) throw EFOpenError("Cannot open file \"" + path + "\"");
  // Closes the descriptor on each way out, the exceptions included.
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } closeAtEnd{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer holds for the file that is then
  // read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw EFOpenError("Cannot open file \"" + path + "\": not a regular file");
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return content;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw EFOpenError("Cannot read file \"" + path + "\"");
    content.append(buffer, static_cast<size_t>(count));
  }
}

}  // namespace

TIniFile::TIniFile(std::string FileName) : FFileName(std::move(FileName)) {
  // Uses the member because the parameter has been moved from.
  std::string content = ReadWholeFile(FFileName);
  FReadAsWindows1252 = !IsUtf8(content);
  Parse(FReadAsWindows1252 ? Windows1252ToUtf8(content) : content);
}

void TIniFile::Parse(std::string_view content) {
  // The list that receives the lines: the preamble until the first header, then the latest
  // section.
  std::vector<TLine>* target = &FPreamble;
  while (!content.empty()) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    // Every carriage return at the end goes: a line ending CR CR LF would otherwise keep
    // one in its value, and a rewrite would change the value.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      size_t close = trimmed.find(']');
      // Without a "]" the rest of the line is the name. In "[Main]" the bracket is at 5, so 4
      // characters are taken from position 1.
      std::string_view name =
          trimmed.substr(1, close == std::string_view::npos ? close : close - 1);
      FSections.push_back({std::string(TrimBlanks(name)), {}});
      // Set anew after each push_back, which may move the sections and leave the old pointer
      // dangling.
      target = &FSections.back().Lines;
      continue;
    }
    // The line is kept with its blanks, so an untouched one is written back as it was read.
    target->push_back({std::string(line), KeyOf(line)});
  }
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view Name) const {
  Name = TrimBlanks(Name);
  // The first match wins. A later section of the same name is not reached by reads, but Serialize
  // still writes it.
  for (const TSection& section : FSections)
    if (SameName(section.Name, Name)) return &section;
  return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(std::string_view Name) {
  return const_cast<TSection*>(std::as_const(*this).FindSection(Name));
}

const TIniFile::TLine* TIniFile::FindKey(const TSection& Section, std::string_view Ident) {
  Ident = TrimBlanks(Ident);
  // Lines without a key have an empty Key, so an empty name would match the first comment or blank
  // line.
  if (Ident.empty()) return nullptr;
  for (const TLine& line : Section.Lines)
    if (SameName(line.Key, Ident)) return &line;
  return nullptr;
}

// A missing section and a missing key both give Default, returned as it is. A key with nothing
// after "=" gives an empty string, not Default.
std::string TIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                 std::string_view Default) const {
  const TSection* section = FindSection(Section);
  const TLine* line = section ? FindKey(*section, Ident) : nullptr;
  return line ? DecodeValue(ValueOf(line->Text)) : std::string(Default);
}

int TIniFile::ReadInteger(std::string_view Section, std::string_view Ident, int Default) const {
  std::string text = ReadString(Section, Ident, "");
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes a minus sign but no plus, so a plus is skipped: "+5" gives 5.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be used up, so "12px" gives Default, as do an empty value and a number too
  // large for int.
  return (error == std::errc() && end == last && first != last) ? value : Default;
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const {
  // Words such as "true" are not whole numbers and give Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view Section) const {
  return FindSection(Section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view Section, std::string_view Ident) const {
  const TSection* section = FindSection(Section);
  return section && FindKey(*section, Ident);
}

std::vector<std::string> TIniFile::ReadSection(std::string_view Section) const {
  std::vector<std::string> keys;
  if (const TSection* section = FindSection(Section))
    for (const TLine& line : section->Lines)
      if (!line.Key.empty()) keys.push_back(line.Key);
  return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    std::string_view Section) const {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (const TSection* section = FindSection(Section))
    for (const TLine& line : section->Lines)
      if (!line.Key.empty()) pairs.emplace_back(line.Key, DecodeValue(ValueOf(line.Text)));
  return pairs;
}

void TIniFile::WriteString(std::string_view Section, std::string_view Ident,
                           std::string_view Value) {
  // Both checks come before the first change, so a refused name leaves the content as it was.
  CheckSection(Section);
  CheckIdent(Ident);
  TSection* section = FindSection(Section);
  if (!section) section = &FSections.emplace_back(TSection{std::string(TrimBlanks(Section)), {}});
  std::string key(TrimBlanks(Ident));
  if (const TLine* found = FindKey(*section, key)) {  // keeps the key's spelling in the file
    // The line is built anew, so "Name = x" becomes "Name=y", without the blanks around the sign.
    const_cast<TLine*>(found)->Text = found->Key + "=" + EncodeValue(Value);
    return;
  }
  // Built before key is moved into the new line below.
  std::string text = key + "=" + EncodeValue(Value);
  // A new key goes after the last non-blank line of its section, before trailing blanks.
  auto at = section->Lines.end();
  while (at != section->Lines.begin() && TrimBlanks(std::prev(at)->Text).empty()) --at;
  section->Lines.insert(at, TLine{std::move(text), std::move(key)});
}

// Removes all sections of that name; erasing just the first would bring a hidden later one into
// view.
void TIniFile::EraseSection(std::string_view Section) {
  std::string_view name = TrimBlanks(Section);
  std::erase_if(FSections, [name](const TSection& s) { return SameName(s.Name, name); });
}

void TIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
  TSection* section = FindSection(Section);
  if (!section) return;
  if (const TLine* line = FindKey(*section, Ident))
    section->Lines.erase(section->Lines.begin() + (line - section->Lines.data()));
}

std::string TIniFile::Serialize() const {
  std::string out;
  for (const TLine& line : FPreamble) out += line.Text + '\n';
  for (const TSection& section : FSections) {
    // The header is rebuilt from the trimmed name. Lines end in LF alone, so a file with CR LF
    // comes back without the CRs.
    out += '[' + section.Name + "]\n";
    for (const TLine& line : section.Lines) out += line.Text + '\n';
  }
  return out;
}

void TIniFile::UpdateFile() const {
  ReplaceFileAtomically(FFileName, Serialize(), kOwnerReadWrite);
}
