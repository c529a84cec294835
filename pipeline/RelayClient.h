#pragma once
// The query of the relay source's picture request, and the pictures it shows in place of its
// peer's.

#include <string>

class TBitmap;

// Text as one parameter of the query, key and "=" included: letters, digits and
// "!$'()*-.@_" stay, a blank becomes "+", every other byte "%" and two lower-case hexadecimal
// digits.
std::string EncodeQueryParameter(const std::string& Text);

// Picture becomes a dark field of the default video size with Text in white across its middle.
void DrawRelayMessage(TBitmap& Picture, const std::string& Text);
