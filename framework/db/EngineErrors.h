#pragma once
// The database engine's result codes and the exception that carries one. Codes below 0x100
// are SQLite's own result codes, passed on as the library gave them; the others are the
// engine's, and callers compare them with fixed numbers.

#include <string>

#include "framework/db/DBTypes.h"

using TEngineResult = int;

enum : TEngineResult {
  eeNone = 0,
  // An alias, a configuration path or a database that does not exist.
  eeObjectNotFound = 0x2208,
  eeNoSuchTable = 0x2728,
  // Rights and passwords: SQLite has none, so only a stand-in engine answers these.
  eeFieldRights = 0x2901,
  eeTableRights = 0x2902,
  eePassword = 0x2903,
  eeTableExists = 0x2C06,
  eeNotSupported = 0x3E06,
  eeInvalidParameter = 0x2702,
};

// An engine operation failed; ErrorCode tells which way.
class EDBEngineError : public EDatabaseError {
  FW_CLASS(EDBEngineError, EDatabaseError)
 public:
  EDBEngineError(TEngineResult Code, const std::string& Text)
      : EDatabaseError(Text), FErrorCode(Code) {}
  TEngineResult ErrorCode() const { return FErrorCode; }

 private:
  TEngineResult FErrorCode;
};

// The engine's text for Code: ours for the engine's codes, SQLite's for its own.
std::string EngineErrorText(TEngineResult Code);

// Raises EDBEngineError with Code and its text, followed by Detail when one is given.
[[noreturn]] void EngineError(TEngineResult Code, const std::string& Detail = "");
