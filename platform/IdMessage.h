#pragma once
// The mail message component: addresses, subject, body text and file attachments, and its
// text as sent (MIME; attachments base64-encoded in a multipart message).

#include <string>
#include <vector>

#include "framework/Component.h"
#include "framework/Strings.h"

class TIdEMailAddressItem {
 public:
  std::string Address;
  // The display name; empty for a bare address.
  std::string Name;
  // "Name <address>", or the bare address; setting takes either form.
  std::string Text() const;
  void SetText(const std::string& Value);
};

class TIdEMailAddressList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TIdEMailAddressItem& Items(int Index) const {
    return FItems.at(static_cast<size_t>(Index));
  }
  TIdEMailAddressItem& Add();
  void Clear() { FItems.clear(); }
  // The addresses separated by ", "; setting splits a comma-separated list (commas within
  // quotes or angle brackets do not count; empty entries are skipped).
  std::string EMailAddresses() const;
  void SetEMailAddresses(const std::string& Value);

 private:
  std::vector<TIdEMailAddressItem> FItems;
};

class TIdAttachment {
 public:
  // The file whose bytes are sent; they are read when the message is sent.
  std::string StoredPathName;
  // The name the recipient sees; the file's own name unless set otherwise.
  std::string FileName;
  // Chosen from the name's extension unless set otherwise.
  std::string ContentType;
};

class TIdMessage : public TComponent {
  FW_CLASS(TIdMessage, TComponent)
 public:
  explicit TIdMessage(TComponent* AOwner);

  // Empties the addresses, subject, body and attachments.
  void Clear();
  TIdAttachment& AddAttachment(const std::string& AStoredPathName);

  // The message as sent: headers (with the given mailer name as "X-Mailer" when not empty)
  // and the MIME body, lines ended by CR LF. Raises EFOpenError when an attachment cannot be
  // read. Line breaks within a header value are sent as blanks.
  std::string EncodedText(const std::string& AMailAgent) const;

  TIdEMailAddressItem From;
  TIdEMailAddressList ReplyTo;
  TIdEMailAddressList Recipients;
  TIdEMailAddressList CCList;
  // Receive the message without appearing in its headers.
  TIdEMailAddressList BccList;
  std::string Subject;
  TStringList Body;
  std::vector<TIdAttachment> MessageParts;
};
