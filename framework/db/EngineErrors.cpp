// The engine's texts for its result codes.

#include "framework/db/EngineErrors.h"

#include <sqlite3.h>

#include "framework/SysUtils.h"

// Turns result codes into texts and exceptions. The engine's own codes are matched first, 1 to
// 0xFF go to SQLite, and the rest, such as SQLite's extended code 0x105, are shown in hex.
std::string EngineErrorText(TEngineResult Code) {
  switch (Code) {
    case eeNone: return "";
    case eeObjectNotFound: return "Object not found";
    case eeNoSuchTable: return "Table does not exist";
    case eeFieldRights: return "Insufficient field rights for operation";
    case eeTableRights: return "Insufficient table rights for operation";
    case eePassword: return "Unknown password";
    case eeTableExists: return "Table already exists";
    case eeNotSupported: return "Capability not supported";
    case eeInvalidParameter: return "Invalid parameter";
  }
  if (Code > 0 && Code < 0x100) return sqlite3_errstr(Code);
  return "Engine error $" + IntToHex(Code, 4);
}

// eeNoSuchTable with the detail "orders" reads "Table does not exist: orders".
void EngineError(TEngineResult Code, const std::string& Detail) {
  std::string text = EngineErrorText(Code);
  if (!Detail.empty()) text += ": " + Detail;
  throw EDBEngineError(Code, text);
}
