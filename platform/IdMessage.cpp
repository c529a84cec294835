/*
 * Converts mail addresses between text and name/address pairs, and fills or empties a message.
 * List text is cut into entries here first, and each entry then goes through the single-address
 * parser.
 */
#include "platform/IdMessage.h"

#include "framework/SysUtils.h"

std::string TIdEMailAddressItem::Text() const {
  if (Name.empty()) return Address;
  return Name + " <" + Address + ">";
}

void TIdEMailAddressItem::SetText(const std::string& Value) {
  // The last brackets are taken, so a "<" within the display name stays part of the name. Without
  // a pair in order the whole trimmed text becomes the address.
  const size_t open = Value.rfind('<');
  const size_t close = Value.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    Address = Trim(Value);
    Name.clear();
    return;
  }
  Address = Trim(Value.substr(open + 1, close - open - 1));
  Name = Trim(Value.substr(0, open));
  if (Name.size() >= 2 && Name.front() == '"' && Name.back() == '"')
    Name = Name.substr(1, Name.size() - 2);
}

// The reference holds only until the list next grows or is cleared, as the vector may move its
// items.
TIdEMailAddressItem& TIdEMailAddressList::Add() { return FItems.emplace_back(); }

std::string TIdEMailAddressList::EMailAddresses() const {
  std::string list;
  // Display names are left out, so setting a list from this text loses them.
  for (const TIdEMailAddressItem& item : FItems) list += (list.empty() ? "" : ", ") + item.Address;
  return list;
}

void TIdEMailAddressList::SetEMailAddresses(const std::string& Value) {
  FItems.clear();
  std::string entry;
  bool quoted = false;
  bool bracketed = false;
  auto take = [&] {
    if (!Trim(entry).empty()) Add().SetText(entry);
    entry.clear();
  };
  for (char c : Value) {
    // Quotes and brackets stay in the entry for SetText to strip: '"Doe, J" <j@x>, k@y' gives two
    // entries, the first named 'Doe, J'.
    if (c == '"' && !bracketed) quoted = !quoted;
    if (c == '<' && !quoted) bracketed = true;
    if (c == '>' && !quoted) bracketed = false;
    if (c == ',' && !quoted && !bracketed)
      take();
    else
      entry += c;
  }
  // No comma follows the last entry, so it is taken here.
  take();
}

TIdMessage::TIdMessage(TComponent* AOwner) : TComponent(AOwner) {}

void TIdMessage::Clear() {
  From = {};
  ReplyTo.Clear();
  Recipients.Clear();
  CCList.Clear();
  BccList.Clear();
  Subject.clear();
  Body.Clear();
  MessageParts.clear();
}

TIdAttachment& TIdMessage::AddAttachment(const std::string& AStoredPathName) {
  // The reference is good until MessageParts next changes size.
  TIdAttachment& attachment = MessageParts.emplace_back();
  attachment.StoredPathName = AStoredPathName;
  attachment.FileName = ExtractFileName(AStoredPathName);
  return attachment;
}
