/*
 * Lists phone-book entries, starts dials and follows their links by handle. Dial records a TLink
 * in FLinks and hands the same object to a new thread, which runs RunDial and marks the link when
 * it has finished. EnumConnections and GetConnectStatus compare these records with the pid files
 * in RunFolder and with the live processes, since a link can end without a call to the service.
 * FLock guards the links and the thread list, and HangUp only sends a signal, so the end of a link
 * shows in later status calls.
 */
#include "platform/RemoteAccess.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/QuotedString.h"

namespace fs = std::filesystem;

namespace {

// A name that stays inside its folder and is not a hidden or backup file.
bool PlainFileName(const std::string& Name) {
  // Names are joined to PeersFolder, so ".." must fail, here by its leading dot, and "a/b" by its
  // slash.
  return !Name.empty() && Name.front() != '.' && Name.back() != '~' &&
         Name.find('/') == std::string::npos;
}

// "ppp0.pid", the pid file of a link's interface.
bool LinkPidFile(const std::string& Name, std::string& Device) {
  constexpr std::string_view prefix = "ppp", suffix = ".pid";
  // The size must exceed both parts together, so "ppp.pid" fails here; all_of below would accept
  // its empty run of digits.
  if (Name.size() <= prefix.size() + suffix.size() || !Name.starts_with(prefix) ||
      !Name.ends_with(suffix))
    return false;
  Device = Name.substr(0, Name.size() - suffix.size());
  return std::all_of(Device.begin() + prefix.size(), Device.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string Unquoted(std::string Word) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (Word.size() >= 2 && Word.front() == '"' && Word.back() == '"')
    Word = Word.substr(1, Word.size() - 2);
  return Word;
}

// Text for the shell that runs the daemon's connection program.
std::string ShellQuoted(const std::string& Text) {
  std::string out = "'";
  // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped
  // quote and opens them again: it's becomes 'it'\''s'.
  for (char c : Text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A file only the user can read, holding the password; empty when it cannot be written.
std::string WriteOptionsFile(const std::string& Password) {
  std::string name = (fs::temp_directory_path() / "vadoze-dial-XXXXXX").string();
  // mkstemp replaces the X's in name itself, so name holds the real path from here on.
  int fd = mkstemp(name.data());
  if (fd < 0) return "";
  std::string text = "password " + DoubleQuoted(Password) + "\n";
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  // A file cut short is removed, so no part of the password stays on disk.
  if (!written) unlink(name.c_str());
  return written ? name : "";
}

}  // namespace

TRemoteAccess::~TRemoteAccess() {
  std::vector<TDialThread> threads;
  {
    std::lock_guard lock(FLock);
    for (auto& [handle, link] : FLinks) {
      // A finished dial is left alone, which keeps its link up after the service is gone.
      if (link->DialDone) continue;
      link->HangingUp = true;
      // The negative number signals the dialler's whole process group, so its child programs in
      // that group end too. A Dialler of 0 must be skipped, as kill would then signal our own
      // group.
      if (link->Dialler) kill(-link->Dialler, SIGTERM);
    }
    // The threads are taken out under the lock but joined after it is released: each dial thread
    // takes FLock as its last step, and joining while holding it would never end.
    threads.swap(FThreads);
  }
  for (TDialThread& thread : threads) thread.Thread.join();
}

std::uint32_t TRemoteAccess::EnumEntries(std::vector<std::string>& Entries,
                                         std::size_t Room) const {
  std::error_code error;
  fs::directory_iterator folder(PeersFolder, error);
  if (error == std::errc::no_such_file_or_directory)
    folder = {};
  else if (error)
    return rasErrorCannotOpenPhoneBook;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : folder) {
    std::string name = entry.path().filename().string();
    if (PlainFileName(name) && entry.is_regular_file(error)) names.push_back(name);
  }
  // Checked before Entries is assigned, which is what leaves it untouched on failure.
  if (names.size() > Room) return rasErrorBufferTooSmall;
  std::sort(names.begin(), names.end());
  Entries = std::move(names);
  return 0;
}

bool TRemoteAccess::PeerFileExists(const std::string& Entry) const {
  std::error_code error;
  return PlainFileName(Entry) && fs::is_regular_file(fs::path(PeersFolder) / Entry, error);
}

std::uint32_t TRemoteAccess::GetEntryDialParams(const std::string& Entry,
                                                TRasDialParams& Params) const {
  if (!PeerFileExists(Entry)) return rasErrorEntryNotFound;
  std::ifstream peer(fs::path(PeersFolder) / Entry);
  if (!peer) return rasErrorCannotOpenPhoneBook;
  Params = TRasDialParams{};
  Params.EntryName = Entry;
  for (std::string line; std::getline(peer, line);) {
    std::istringstream words(line);
    std::string option, value;
    // Lines without both an option and a value are passed over; if several name a user, the last
    // one counts.
    if (words >> option >> value && option == "user") Params.UserName = Unquoted(value);
  }
  return 0;
}

std::vector<std::string> TRemoteAccess::DialArguments(const TRasDialParams& Params,
                                                      const std::string& OptionsFile) const {
  std::vector<std::string> arguments;
  if (!Params.EntryName.empty()) {
    arguments = {"call", Params.EntryName};
  } else {
    // The number follows the modem's dial command, so "T5551234" is sent as ATDT5551234. The shell
    // quoting keeps it one word of the chat script.
    arguments = {"connect", ChatProgram + " -v ABORT BUSY ABORT 'NO CARRIER' '' " +
                                ShellQuoted("ATD" + Params.PhoneNumber) + " CONNECT ''"};
  }
  // The daemon goes to the background once the link is up, so the process that was started ends
  // then and not with the link.
  arguments.push_back("updetach");
  if (!Params.UserName.empty()) {
    // Domain "OFFICE" and user "ann" give OFFICE\ann; without a user name the domain is not
    // passed.
    std::string domain = Params.Domain.empty() ? "" : Params.Domain + "\\";
    arguments.insert(arguments.end(), {"user", domain + Params.UserName});
  }
  if (!Params.CallbackNumber.empty())
    arguments.insert(arguments.end(), {"callback", Params.CallbackNumber});
  if (!OptionsFile.empty()) arguments.insert(arguments.end(), {"file", OptionsFile});
  return arguments;
}

std::uint32_t TRemoteAccess::Dial(const TRasDialParams& Params, TRasDialNotifier Notifier,
                                  HRasConn& Conn) {
  Conn = 0;
  if (!Params.EntryName.empty() && !PeerFileExists(Params.EntryName)) return rasErrorEntryNotFound;
  std::string options;
  // An empty password needs no options file; for any other, an empty file name means the file
  // could not be written.
  if (!Params.Password.empty() && (options = WriteOptionsFile(Params.Password)).empty())
    return rasErrorCannotStartDial;
  auto link = std::make_shared<TLink>();
  link->Entry = Params.EntryName;
  // Held until the thread is in FThreads, so the new thread cannot mark itself done before it is
  // listed there.
  std::lock_guard lock(FLock);
  JoinFinishedThreads();
  // Counted up before use, so the first handle is 1 and 0 stays free for none. Conn is set before
  // the thread starts, and with it any notification.
  link->Handle = Conn = ++FLastHandle;
  FLinks[link->Handle] = link;
  // The thread shares ownership of link, as GetConnectStatus may drop it from FLinks while the
  // thread still runs. The plain this holds because the destructor joins the threads.
  auto dial = [this, link, arguments = DialArguments(Params, options), options,
               notifier = std::move(Notifier)] {
    RunDial(*link, arguments, options, notifier);
    std::lock_guard done(FLock);
    link->ThreadDone = true;
  };
  FThreads.push_back({link, std::thread(std::move(dial))});
  return 0;
}

// Each dial has a thread of its own; the finished ones are joined when the next dial starts.
void TRemoteAccess::JoinFinishedThreads() {
  // The caller holds FLock. Joining under it is possible here because ThreadDone is set in the
  // thread's last locked step.
  std::erase_if(FThreads, [](TDialThread& thread) {
    if (!thread.Link->ThreadDone) return false;
    thread.Thread.join();
    return true;
  });
}

pid_t TRemoteAccess::LiveDaemon(const std::string& Device) const {
  std::ifstream file(fs::path(RunFolder) / (Device + ".pid"));
  pid_t pid = 0;
  if (!(file >> pid) || pid <= 0) return 0;
  // Signal 0 only tests whether the process exists; EPERM means it does but belongs to another
  // user. A pid file left by a dead daemon thus gives 0.
  return kill(pid, 0) == 0 || errno == EPERM ? pid : 0;
}

std::uint32_t TRemoteAccess::EnumConnections(std::vector<TRasConn>& Conns, std::size_t Room) const {
  std::error_code error;
  fs::directory_iterator folder(RunFolder, error);
  if (error) return rasErrorCannotReadConnections;
  std::vector<TRasConn> found;
  std::lock_guard lock(FLock);
  for (const fs::directory_entry& entry : folder) {
    TRasConn conn;
    if (!LinkPidFile(entry.path().filename().string(), conn.DeviceName)) continue;
    pid_t daemon = LiveDaemon(conn.DeviceName);
    if (!daemon) continue;
    for (const auto& [handle, link] : FLinks) {
      // During a dial the interface name is enough, as Daemon may not be set yet. Afterwards the
      // process must match too, because names are reused: if our ppp0 ran under 812 and the file
      // now says 940, the link is another program's and keeps handle 0.
      bool ours = link->Device == conn.DeviceName && (!link->DialDone || link->Daemon == daemon);
      if (!ours) continue;
      conn.Handle = handle;
      conn.EntryName = link->Entry;
    }
    found.push_back(conn);
  }
  if (found.size() > Room) return rasErrorBufferTooSmall;
  std::sort(found.begin(), found.end(),
            [](const TRasConn& a, const TRasConn& b) { return a.DeviceName < b.DeviceName; });
  Conns = std::move(found);
  return 0;
}

std::uint32_t TRemoteAccess::GetConnectStatus(HRasConn Conn, TRasConnStatus& Status) {
  std::lock_guard lock(FLock);
  auto found = FLinks.find(Conn);
  if (found == FLinks.end()) return rasErrorInvalidHandle;
  TLink& link = *found->second;
  bool up = link.Daemon && LiveDaemon(link.Device) == link.Daemon;
  // A hung-up link is forgotten only when its dial has finished and its daemon is gone; until then
  // the handle still answers with a state.
  if (link.HangingUp && link.DialDone && !up) {
    FLinks.erase(found);
    return rasErrorInvalidHandle;
  }
  // The end of a link is noticed here, when the status is asked for, and kept in the record.
  if (link.State == rcsConnected && !up) link.State = rcsDisconnected;
  Status = {link.State, link.Error, link.Device};
  return 0;
}

std::uint32_t TRemoteAccess::HangUp(HRasConn Conn) {
  std::lock_guard lock(FLock);
  auto found = FLinks.find(Conn);
  if (found == FLinks.end()) return rasErrorInvalidHandle;
  TLink& link = *found->second;
  link.HangingUp = true;
  // While the dial runs, its process group gets the signal; after that, the daemon does. A daemon
  // that has already gone (ESRCH) counts as success, since the link has ended anyway.
  if (link.Dialler)
    kill(-link.Dialler, SIGTERM);
  else if (link.Daemon && kill(link.Daemon, SIGTERM) != 0 && errno != ESRCH)
    return rasErrorCannotHangUp;
  return 0;
}
