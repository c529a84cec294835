/*
 * Keeps one desktop entry file per autostarted program, built from a registry-style value name and
 * command line. WriteAutostartEntry splits the command line into words, quotes each again for the
 * Exec line and replaces the entry file as a whole. Writing and removing both derive the file from
 * the value name through AutostartEntryFileName, so the same name reaches the same entry.
 */
#include "platform/Autostart.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "framework/Exceptions.h"
#include "platform/AtomicFile.h"
#include "platform/UserConfigFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

// A command line in the manner of the Run key: a program (quoted when it holds blanks)
// and arguments separated by blanks, each perhaps in double quotes.
std::vector<std::string> SplitCommandLine(const std::string& CommandLine) {
  // Quotes switch blank-splitting off and on and are dropped: "C:\a b\x.exe" -m in quotes as shown
  // gives C:\a b\x.exe and -m. A quote left open runs to the end of the line.
  std::vector<std::string> words;
  size_t i = 0;
  while (i < CommandLine.size()) {
    while (i < CommandLine.size() && CommandLine[i] == ' ') ++i;
    if (i >= CommandLine.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < CommandLine.size() && (quoted || CommandLine[i] != ' '); ++i) {
      if (CommandLine[i] == '"')
        quoted = !quoted;
      else
        word += CommandLine[i];
    }
    // A bare pair of quotes yields an empty word, which keeps an empty argument in its place.
    words.push_back(word);
  }
  return words;
}

// One word of an Exec line: quoted, with the quoting rule's escapes and then the string
// rule's doubling of backslashes; '%' doubled as field codes want.
std::string ExecWord(const std::string& Word) {
  std::string out = "\"";
  for (char c : Word) {
    // Readers undo the string rule first and the quoting rule second, so a$b is written as
    // "a\\$b".
    if (c == '"' || c == '`' || c == '$') out += "\\\\";
    // One backslash becomes four: the string rule halves them to two, the quoting rule to one.
    if (c == '\\') out += "\\\\\\";
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool IsAutostartKey(HKEY Root, const std::string& Path) {
  size_t first = Path.find_first_not_of('\\');
  size_t last = Path.find_last_not_of('\\');
  // A path of nothing but backslashes, or an empty one, trims to "" and matches no key.
  std::string trimmed = first == std::string::npos ? "" : Path.substr(first, last - first + 1);
  return Root == HKEY_LOCAL_MACHINE && SameTextIgnoringCase(trimmed, kRunKey);
}

std::string AutostartFolder() { return (fs::path(UserConfigFolder()) / "autostart").string(); }

std::string AutostartEntryFileName(const std::string& Name) {
  std::string file;
  // Slashes become '-' as well, so a name cannot point outside the folder: "My App/2" gives
  // My-App-2.desktop.
  for (char c : Name)
    file +=
        std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' ? c : '-';
  return (fs::path(AutostartFolder()) / (file + ".desktop")).string();
}

bool AutostartFolderWritable() {
  std::error_code error;
  fs::create_directories(AutostartFolder(), error);
  // Creating a file in a folder takes both write and search permission.
  return !error && ::access(AutostartFolder().c_str(), W_OK | X_OK) == 0;
}

std::string AutostartExecLine(const std::string& CommandLine) {
  std::string line;
  for (const std::string& word : SplitCommandLine(CommandLine)) {
    if (!line.empty()) line += ' ';
    line += ExecWord(word);
  }
  return line;
}

void WriteAutostartEntry(const std::string& Name, const std::string& CommandLine) {
  std::string file = AutostartEntryFileName(Name);
  // An entry holds one key per line, so a line break would end the value early and start another
  // key.
  if (CommandLine.find_first_of("\r\n") != std::string::npos ||
      Name.find_first_of("\r\n") != std::string::npos)
    throw EFCreateError("Cannot create file \"" + file + "\". The command line holds a line break");
  std::string entry = "[Desktop Entry]\nType=Application\nName=" + Name +
                      "\nExec=" + AutostartExecLine(CommandLine) +
                      "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  std::error_code ignored;  // a folder that cannot be made fails the write below
  fs::create_directories(AutostartFolder(), ignored);
  ReplaceFileAtomically(file, entry, 0644);
}

void RemoveAutostartEntry(const std::string& Name) {
  std::error_code ignored;
  // A missing file is no error for remove.
  fs::remove(AutostartEntryFileName(Name), ignored);
}
