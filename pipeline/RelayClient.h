#pragma once
// The query of the relay source's picture request.

#include <string>

// Text as one parameter of the query, key and "=" included: letters, digits and
// "!$'()*-.@_" stay, a blank becomes "+", every other byte "%" and two lower-case hexadecimal
// digits.
std::string EncodeQueryParameter(const std::string& Text);
