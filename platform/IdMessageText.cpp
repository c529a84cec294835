// The text of a mail message as sent.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "platform/Base64.h"
#include "platform/IdMessage.h"

namespace {

// Counts the characters before the line break. As a multiple of 4 it keeps each full line to whole
// base64 groups: 76 characters carry 57 bytes.
constexpr size_t kBase64LineLength = 76;
// Raw bytes per encoded word, so that a word stays within 75 characters.
constexpr size_t kEncodedWordBytes = 45;
// The mail format's limit for a line without its CR LF; a longer body line sends the body as
// base64.
constexpr size_t kMaxLineLength = 998;

// The bytes are read as unsigned because a UTF-8 byte such as 0xC3 is negative where char is
// signed and would then pass as ASCII.
bool IsAscii(const std::string& Text) {
  for (unsigned char c : Text)
    if (c >= 0x80) return false;
  return true;
}

// A header value on one line: a line break in it would start a header of the sender's text.
std::string OneLine(std::string Text) {
  // Each character is replaced by itself, so CR LF becomes two spaces and the length stays the
  // same.
  for (char& c : Text)
    if (c == '\r' || c == '\n') c = ' ';
  return Text;
}

// Non-ASCII text as base64 encoded words of whole UTF-8 characters.
std::string HeaderText(const std::string& Value) {
  const std::string text = OneLine(Value);
  // ASCII text goes out as it stands, on one line whatever its length; the folding below is for
  // encoded words.
  if (IsAscii(text)) return text;
  std::string words;
  for (size_t start = 0; start < text.size();) {
    // 45 bytes give 60 base64 characters, and the 12 of "=?UTF-8?B?" and "?=" make 72. If a
    // two-byte character sits at 44 and 45, text[45] is a continuation byte, so end steps back to
    // 44 and the character opens the next word whole.
    size_t end = std::min(text.size(), start + kEncodedWordBytes);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // Words after the first start on a folded line. Mail readers drop the white space between
    // neighbouring encoded words, so the fold adds no space to the text.
    words += (words.empty() ? "" : "\r\n ") + std::string("=?UTF-8?B?") +
             EncodeBase64(std::string_view(text).substr(start, end - start)) + "?=";
    start = end;
  }
  return words;
}

// Gives one of three forms: the bare address when there is no name, encoded words before the
// bracketed address for a non-ASCII name, or a quoted name. Encoded words stay outside quotes
// because readers do not decode them inside a quoted string.
std::string AddressText(const TIdEMailAddressItem& Item) {
  const std::string address = "<" + OneLine(Item.Address) + ">";
  if (Item.Name.empty()) return OneLine(Item.Address);
  if (!IsAscii(Item.Name)) return HeaderText(Item.Name) + " " + address;
  // Quoting keeps a comma in the name from splitting the address list. The name Al "Bo" Li is
  // written as "Al \"Bo\" Li".
  std::string quoted = "\"";
  for (char c : OneLine(Item.Name))
    quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return quoted + "\" " + address;
}

std::string AddressHeader(const char* Name, const TIdEMailAddressList& List) {
  // An empty list gives no header line at all, so EncodedText can add Reply-To and Cc without
  // testing them first.
  if (List.Count() == 0) return "";
  std::string value;
  for (int i = 0; i < List.Count(); ++i) value += (i ? ", " : "") + AddressText(List.Items(i));
  return std::string(Name) + ": " + value + "\r\n";
}

// The date header's value in the mail format, in local time with its offset.
std::string MailDate() {
  // Fixed English names, since the mail format demands them and strftime would follow the locale.
  // The order matches tm_wday, where 0 is Sunday, and tm_mon, where 0 is January.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Minutes east of UTC. The sign is printed apart from the digits: -12600 seconds give -210
  // minutes, written as "-0330", and an offset of less than an hour would lose its sign in the
  // division.
  const long offset = local.tm_gmtoff / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[local.tm_wday], local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900,
                local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                std::labs(offset) / 60, std::labs(offset) % 60);
  return text;
}

// The last line gets its line break too, and empty input gives an empty string. 100 encoded
// characters become lines of 76 and 24.
std::string Base64Lines(const std::string& Bytes) {
  const std::string encoded = EncodeBase64(Bytes);
  std::string lines;
  for (size_t at = 0; at < encoded.size(); at += kBase64LineLength)
    lines += encoded.substr(at, kBase64LineLength) + "\r\n";
  return lines;
}

// The body text with its content headers: plain 7-bit text where it can be sent as it is,
// base64 otherwise.
std::string TextPart(const TStringList& Body) {
  std::string text;
  bool plain = true;
  for (int i = 0; i < Body.Count(); ++i) {
    const std::string line = Body.Strings(i);
    // One unfit line is enough to turn the whole body to base64. The length is tested without the
    // CR LF that is added below.
    plain = plain && IsAscii(line) && line.size() <= kMaxLineLength &&
            line.find('\r') == std::string::npos;
    text += line + "\r\n";
  }
  if (plain)
    return "Content-Type: text/plain; charset=us-ascii\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" +
           text;
  return "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         Base64Lines(text);
}

std::string ContentTypeOf(const TIdAttachment& Attachment) {
  if (!Attachment.ContentType.empty()) return OneLine(Attachment.ContentType);
  // Used when the attachment names no type of its own. The extension is compared in lower case
  // with its dot, so "Photo.JPG" gives image/jpeg.
  const std::string ext = LowerCase(ExtractFileExt(Attachment.FileName));
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".bmp") return "image/bmp";
  if (ext == ".png") return "image/png";
  if (ext == ".gif") return "image/gif";
  return "application/octet-stream";
}

// Drops quotes and backslashes instead of escaping them as AddressText does, so the result can
// stand in a header parameter as it is.
std::string QuotedName(const std::string& Name) {
  std::string quoted;
  for (char c : OneLine(Name))
    if (c != '"' && c != '\\') quoted += c;
  return "\"" + quoted + "\"";
}

std::string AttachmentPart(const TIdAttachment& Attachment) {
  TFileStream file(Attachment.StoredPathName, fmOpenRead);
  // The whole file is held in memory. An empty file skips the read and gives a part with headers
  // and no content.
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  if (!bytes.empty()) file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  const std::string name = QuotedName(Attachment.FileName);
  return "Content-Type: " + ContentTypeOf(Attachment) + "; name=" + name +
         "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=" +
         name + "\r\n\r\n" + Base64Lines(bytes);
}

// A boundary that no part's text contains; base64 text never holds "=_".
std::string Boundary(const std::string& Text) {
  static const char kHex[] = "0123456789abcdef";
  std::random_device random;
  for (;;) {
    std::string boundary = "=_Part_";
    // 24 hex digits make a clash very unlikely; the search below draws again if one happens.
    for (int i = 0; i < 24; ++i) boundary += kHex[random() % 16];
    if (Text.find(boundary) == std::string::npos) return boundary;
  }
}

}  // namespace

// Puts the headers first, then the text and the attachments. BccList gets no header, so the blind
// recipients do not show in the message; TIdSMTP::Send names them to the server instead.
std::string TIdMessage::EncodedText(const std::string& AMailAgent) const {
  std::string headers;
  TIdEMailAddressList from;
  // A list of one, so that the sender is formatted by the same code as the recipients.
  from.Add() = From;
  headers += AddressHeader("From", from);
  headers += AddressHeader("Reply-To", ReplyTo);
  headers += AddressHeader("To", Recipients);
  headers += AddressHeader("Cc", CCList);
  headers += "Subject: " + HeaderText(Subject) + "\r\n";
  headers += "Date: " + MailDate() + "\r\n";
  headers += "MIME-Version: 1.0\r\n";
  if (!AMailAgent.empty()) headers += "X-Mailer: " + HeaderText(AMailAgent) + "\r\n";

  // This text opens with its own content headers and the blank line that ends them. Without
  // attachments they simply complete the message's headers; with attachments they become the
  // headers of the first part.
  const std::string text = TextPart(Body);
  if (MessageParts.empty()) return headers + text;
  std::vector<std::string> parts;
  for (const TIdAttachment& attachment : MessageParts) parts.push_back(AttachmentPart(attachment));
  const std::string boundary = Boundary(text);
  std::string message = headers + "Content-Type: multipart/mixed; boundary=\"" + boundary +
                        "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--" +
                        boundary + "\r\n" + text;
  // The line break before a delimiter belongs to the delimiter, so each part's own last line
  // break is kept by one more.
  for (const std::string& part : parts) message += "\r\n--" + boundary + "\r\n" + part;
  return message + "\r\n--" + boundary + "--\r\n";
}
