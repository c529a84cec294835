#pragma once
// The address behind a "URL-Link" cell, as a click opens it and the HTML export links it: an
// e-mail address becomes a mailto link, and only web, file-transfer and mail addresses count
// as links at all.

#include <string>

// An address with one at-sign after its first character and no dot before it reads as an
// e-mail address: it gets "MailTo:" in front, unless it names a mailto link already.
std::string WithMailToPrefix(const std::string& Address);
// Whether the address starts with http://, https://, ftp:// or mailto: (in any case). Any
// other (a path, a command, a script) must not be opened or linked from a cell's text.
bool IsOpenableLink(const std::string& Address);
