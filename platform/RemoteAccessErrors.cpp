/*
 * Turns the error numbers of a dial into texts for the user. Fixed errors are matched one by one;
 * errors above rasErrorDaemonExit carry the daemon's exit status as their offset, which indexes a
 * table of texts. A number that fits neither gives no text, so the caller has to handle an empty
 * result.
 */
#include <array>

#include "platform/RemoteAccess.h"

namespace {

// The meanings of the daemon's exit statuses, by status.
constexpr std::array<const char*, 20> kDaemonExitTexts = {
    nullptr,
    "The dial-up daemon stopped on a fatal error.",
    "The dial-up options are not valid.",
    "The dial-up daemon may not run for this user.",
    "The system does not support dial-up links.",
    "The dial was interrupted.",
    "The modem port is locked by another program.",
    "The modem port cannot be opened.",
    "The modem did not connect: the line is busy, gives no carrier or does not answer.",
    "The connection program failed.",
    "The link could not be negotiated with the remote computer.",
    "The remote computer failed to authenticate itself.",
    "The link was closed because it was idle.",
    "The link was closed because its time limit was reached.",
    "The link was closed for a callback.",
    "The remote computer stopped responding.",
    "The modem hung up.",
    "The line loops back to this computer.",
    "The modem's initialisation failed.",
    "The remote computer refused the user name or password.",
};

}  // namespace

std::optional<std::string> TRemoteAccess::ErrorString(std::uint32_t Error) {
  switch (Error) {
    case rasErrorInvalidHandle: return "The connection does not exist.";
    case rasErrorBufferTooSmall: return "There are more entries than room for them.";
    case rasErrorCannotOpenPhoneBook: return "The phone book cannot be read.";
    case rasErrorEntryNotFound: return "The phone-book entry does not exist.";
    case rasErrorCannotStartDial: return "The dial-up daemon cannot be started.";
    case rasErrorCannotHangUp: return "The connection cannot be ended.";
    case rasErrorNoLink: return "The dial-up daemon reported no link.";
    case rasErrorCannotReadConnections: return "The active connections cannot be read.";
    default: break;
  }
  // Offset 0 is left out because its table entry is null, and a string must not be built from a
  // null pointer. With 20 entries the offsets 1 to 19 have a text: rasErrorDaemonExit + 8 says
  // that the modem did not connect, while + 20 gives nullopt.
  if (Error > rasErrorDaemonExit && Error < rasErrorDaemonExit + kDaemonExitTexts.size())
    return kDaemonExitTexts[Error - rasErrorDaemonExit];
  return std::nullopt;
}
