#pragma once
// The exception classes the program raises. Each carries a message and a class name.

#include <exception>
#include <string>

#include "framework/Object.h"

class Exception : public TObject, public std::exception {
  FW_CLASS(Exception, TObject)
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

#define FW_EXCEPTION(Class, ParentClass) \
  class Class : public ParentClass {     \
    FW_CLASS(Class, ParentClass)         \
   public:                               \
    using ParentClass::ParentClass;      \
  };

FW_EXCEPTION(EConvertError, Exception)
FW_EXCEPTION(EInvalidOperation, Exception)
FW_EXCEPTION(EInvalidCast, Exception)
FW_EXCEPTION(EListError, Exception)
FW_EXCEPTION(EStringListError, Exception)
FW_EXCEPTION(EInvalidGraphic, Exception)
FW_EXCEPTION(EInvalidGraphicOperation, Exception)
FW_EXCEPTION(EJPEG, EInvalidGraphic)
FW_EXCEPTION(EOutOfResources, Exception)
FW_EXCEPTION(EStreamError, Exception)
FW_EXCEPTION(EReadError, EStreamError)
FW_EXCEPTION(EWriteError, EStreamError)
FW_EXCEPTION(EFCreateError, EStreamError)
FW_EXCEPTION(EFOpenError, EStreamError)
FW_EXCEPTION(EComponentError, Exception)
FW_EXCEPTION(EAbort, Exception)
FW_EXCEPTION(EOutOfMemory, Exception)
FW_EXCEPTION(EAccessViolation, Exception)
FW_EXCEPTION(EMathError, Exception)
FW_EXCEPTION(EZeroDivide, EMathError)
FW_EXCEPTION(EIniFileException, Exception)
FW_EXCEPTION(ERegistryException, Exception)
FW_EXCEPTION(EInvalidGridOperation, Exception)
FW_EXCEPTION(EDateTimeError, Exception)
FW_EXCEPTION(ETreeViewError, Exception)

// Network components: a connection that cannot be made, bound, kept or finished in time,
// and a peer's refusal with its reply code and text.
FW_EXCEPTION(EIdException, Exception)
FW_EXCEPTION(EIdSocketError, EIdException)
// A listening address that cannot be bound; ErrorCode is the system's reason (EADDRINUSE for a
// port in use, EACCES for one that needs privileges).
class EIdCouldNotBindSocket : public EIdSocketError {
  FW_CLASS(EIdCouldNotBindSocket, EIdSocketError)
 public:
  EIdCouldNotBindSocket(int AErrorCode, std::string message)
      : EIdSocketError(std::move(message)), ErrorCode(AErrorCode) {}
  int ErrorCode;
};
FW_EXCEPTION(EIdConnectTimeout, EIdException)
FW_EXCEPTION(EIdReadTimeout, EIdException)

class EIdProtocolReplyError : public EIdException {
  FW_CLASS(EIdProtocolReplyError, EIdException)
 public:
  EIdProtocolReplyError(int AReplyErrorCode, std::string message)
      : EIdException(std::move(message)), ReplyErrorCode(AReplyErrorCode) {}
  int ReplyErrorCode;
};
FW_EXCEPTION(EIdHTTPProtocolException, EIdProtocolReplyError)

// Raises the silent exception that ends an operation without an error message.
[[noreturn]] void Abort();
