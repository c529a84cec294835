#pragma once
// The remote-access service: dial-up connections made by the point-to-point daemon.
//
// The phone book is the daemon's peers folder, one entry per peer file. A dial runs the daemon
// for its entry ("call <entry> updetach"), or for a bare phone number through the daemon's
// chat program and the device of its system options, on a thread of the service's own; that
// thread reads the daemon's messages until the link is up and reports the dial's states to
// the caller's notifier. A running link is known by its interface's pid file in the run
// folder ("ppp0.pid" holding the daemon's process id), which the daemon removes when the link
// ends; a hang-up signals the daemon, or the dialling process while the dial still runs.
//
// Every call answers a service error code: 0 for success, otherwise a code that
// ErrorString turns into a text.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A connection the service dialled; 0 is none.
using HRasConn = std::uint64_t;

enum TRasConnState {
  rcsOpenPort,         // the dial begins
  rcsConnectDevice,    // the daemon runs and dials
  rcsDeviceConnected,  // the line is connected, the link is being negotiated
  rcsConnected,        // the link is up
  rcsDisconnected      // the dial failed or was hung up, or the link has ended
};

// Service error codes.
constexpr std::uint32_t rasErrorInvalidHandle = 6;
constexpr std::uint32_t rasErrorBufferTooSmall = 100;
constexpr std::uint32_t rasErrorCannotOpenPhoneBook = 101;
constexpr std::uint32_t rasErrorEntryNotFound = 102;
constexpr std::uint32_t rasErrorCannotStartDial = 103;
constexpr std::uint32_t rasErrorCannotHangUp = 104;
constexpr std::uint32_t rasErrorNoLink = 105;
constexpr std::uint32_t rasErrorCannotReadConnections = 106;
// A daemon that ended the dial with exit status n reports rasErrorDaemonExit + n.
constexpr std::uint32_t rasErrorDaemonExit = 200;

struct TRasDialParams {
  std::string EntryName;    // empty: dial PhoneNumber directly
  std::string PhoneNumber;  // with a leading "T" (tone) or "P" (pulse) when dialled directly
  std::string CallbackNumber;
  std::string UserName;
  std::string Password;
  std::string Domain;
};

struct TRasConn {
  HRasConn Handle = 0;     // 0 for a connection that another program made
  std::string EntryName;   // empty for a connection that another program made
  std::string DeviceName;  // the link's interface
};

struct TRasConnStatus {
  TRasConnState State = rcsOpenPort;
  std::uint32_t Error = 0;
  std::string DeviceName;
};

// Called on the dialling thread for each state of the dial, in order; Error is the service
// error code of a failed dial (then State is rcsDisconnected) and ExtendedError the system's
// error number behind it, if any.
using TRasDialNotifier = std::function<void(HRasConn Conn, TRasConnState State, std::uint32_t Error,
                                            std::uint32_t ExtendedError)>;

class TRemoteAccess {
 public:
  // Where the service finds the daemon and its files; set before the first call.
  std::string PeersFolder = "/etc/ppp/peers";
  std::string RunFolder = "/var/run";
  std::string DaemonProgram = "/usr/sbin/pppd";
  std::string ChatProgram = "/usr/sbin/chat";

  TRemoteAccess() = default;
  TRemoteAccess(const TRemoteAccess&) = delete;
  TRemoteAccess& operator=(const TRemoteAccess&) = delete;
  // Breaks off the dials still running and waits for their threads; links already up stay.
  ~TRemoteAccess();

  // The phone-book entries sorted by name; rasErrorBufferTooSmall, with Entries untouched,
  // when there are more than Room. A missing peers folder is an empty phone book.
  std::uint32_t EnumEntries(std::vector<std::string>& Entries, std::size_t Room) const;
  // The parameters stored for an entry: its entry name and the user name of its peer file
  // (the daemon keeps the passwords in its secrets files).
  std::uint32_t GetEntryDialParams(const std::string& Entry, TRasDialParams& Params) const;
  // Starts a dial and answers at once. Conn is set before the first notification; it stays
  // 0 when the dial cannot start.
  std::uint32_t Dial(const TRasDialParams& Params, TRasDialNotifier Notifier, HRasConn& Conn);
  // The active links of the machine, including those of other programs; rasErrorBufferTooSmall,
  // with Conns untouched, when there are more than Room.
  std::uint32_t EnumConnections(std::vector<TRasConn>& Conns, std::size_t Room) const;
  // rasErrorInvalidHandle once a hung-up connection has ended.
  std::uint32_t GetConnectStatus(HRasConn Conn, TRasConnStatus& Status);
  // Starts ending the connection and answers at once.
  std::uint32_t HangUp(HRasConn Conn);

  // The text of a service error code; nullopt for a code the service does not know.
  static std::optional<std::string> ErrorString(std::uint32_t Error);
  // The daemon's arguments for a dial; OptionsFile (when not empty) holds the password.
  std::vector<std::string> DialArguments(const TRasDialParams& Params,
                                         const std::string& OptionsFile) const;

 private:
  // A connection of ours, guarded by FLock.
  struct TLink {
    HRasConn Handle = 0;
    std::string Entry;
    TRasConnState State = rcsOpenPort;
    std::uint32_t Error = 0;
    std::string Device;
    pid_t Dialler = 0;  // the dialling process while it runs
    pid_t Daemon = 0;   // the daemon of the link once it is up
    bool DialDone = false;
    bool HangingUp = false;
    bool ThreadDone = false;  // its dialling thread has nothing left to do
  };
  struct TDialThread {
    std::shared_ptr<TLink> Link;
    std::thread Thread;
  };

  void RunDial(TLink& Link, const std::vector<std::string>& Arguments,
               const std::string& OptionsFile, const TRasDialNotifier& Notifier);
  void JoinFinishedThreads();
  // Reads the dialler's messages until it ends; answers its wait status.
  int WatchDialler(TLink& Link, pid_t Dialler, int Output, const TRasDialNotifier& Notify);
  void FinishDial(TLink& Link, int WaitStatus, const TRasDialNotifier& Notify);
  // Passes a state of a dial that is going well.
  void Report(TLink& Link, TRasConnState State, const TRasDialNotifier& Notify);
  bool PeerFileExists(const std::string& Entry) const;
  pid_t LiveDaemon(const std::string& Device) const;

  mutable std::mutex FLock;
  std::map<HRasConn, std::shared_ptr<TLink>> FLinks;
  HRasConn FLastHandle = 0;
  std::vector<TDialThread> FThreads;
};
