// Text and number helpers of SysUtils.h.

#include <QString>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

// Starts with the defaults of TFormatSettings. The float conversions below read it at each call,
// so a change takes effect at once.
TFormatSettings FormatSettings;

namespace {

// In UTF-8 the bytes of non-ASCII characters are all 0x80 or above, so this tells when the plain
// ASCII routines suffice and the conversion to QString can be skipped.
bool IsAscii(std::string_view S) {
  return std::all_of(S.begin(), S.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString ToQString(std::string_view S) {
  return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()));
}

std::string ToStdString(const QString& S) { return S.toStdString(); }

// Compared as unsigned, so that UTF-8 bytes above 0x7F are not trimmed as negative values.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string UpperCase(std::string_view S) {
  std::string result(S);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string LowerCase(std::string_view S) {
  std::string result(S);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool SameText(std::string_view A, std::string_view B) { return CompareText(A, B) == 0; }

int CompareText(std::string_view A, std::string_view B) {
  // Folding to upper case also places the characters between Z and a: an underscore (95) sorts
  // after the letters (65 to 90).
  return UpperCase(A).compare(UpperCase(B));
}

std::string AnsiUpperCase(std::string_view S) {
  if (IsAscii(S)) return UpperCase(S);
  return ToStdString(ToQString(S).toUpper());
}

std::string AnsiLowerCase(std::string_view S) {
  if (IsAscii(S)) return LowerCase(S);
  return ToStdString(ToQString(S).toLower());
}

int AnsiCompareText(std::string_view A, std::string_view B) {
  // One non-ASCII character on either side sends both texts through Qt, whose comparison folds
  // such letters as well.
  if (IsAscii(A) && IsAscii(B)) return CompareText(A, B);
  return ToQString(A).compare(ToQString(B), Qt::CaseInsensitive);
}

bool AnsiSameText(std::string_view A, std::string_view B) { return AnsiCompareText(A, B) == 0; }

std::string TrimLeft(std::string_view S) {
  size_t first = 0;
  while (first < S.size() && IsBlank(S[first])) ++first;
  return std::string(S.substr(first));
}

std::string TrimRight(std::string_view S) {
  size_t end = S.size();
  while (end > 0 && IsBlank(S[end - 1])) --end;
  return std::string(S.substr(0, end));
}

std::string Trim(std::string_view S) { return TrimLeft(TrimRight(S)); }

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

std::string IntToHex(int64_t Value, int Digits) {
  char buffer[32];
  // A negative width would mean left alignment, hence the max. A negative Value prints as its
  // 64-bit pattern, so -1 gives sixteen F digits; 10 with 4 digits gives 000A. The buffer limits
  // the result to 31 characters.
  std::snprintf(buffer, sizeof buffer, "%0*llX", std::max(Digits, 0),
                static_cast<unsigned long long>(Value));
  return buffer;
}

bool TryStrToInt(std::string_view S, int& Value) {
  std::string_view rest = S;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  int base = 10;
  if (!rest.empty() && rest.front() == '$') {
    base = 16;
    rest.remove_prefix(1);
  } else if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    base = 16;
    rest.remove_prefix(2);
  }
  // A sign or a hexadecimal prefix with nothing after it is not a number.
  if (rest.empty()) return false;
  // 64 bits wide, so that values beyond int reach the range check below instead of overflowing.
  int64_t magnitude = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
  // The whole rest must be digits, so trailing blanks fail. from_chars takes a minus sign itself:
  // "--5" arrives here as -5 and is refused.
  if (error != std::errc() || end != rest.data() + rest.size() || magnitude < 0) return false;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  // Hexadecimal covers the whole 32-bit pattern, as "$FFFFFFFF" means -1.
  if (base == 16 && !negative && signedValue <= 0xFFFFFFFFLL) {
    Value = static_cast<int>(static_cast<uint32_t>(signedValue));
    return true;
  }
  // Reached by decimals and signed hexadecimal, where 2147483648 is too large but -2147483648
  // fits. Value is untouched on failure.
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  Value = static_cast<int>(signedValue);
  return true;
}

int StrToInt(std::string_view S) {
  int value = 0;
  if (!TryStrToInt(S, value))
    throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
  return value;
}

int StrToIntDef(std::string_view S, int Default) {
  int value = 0;
  return TryStrToInt(S, value) ? value : Default;
}

bool TryStrToFloat(std::string_view S, double& Value) {
  std::string text = Trim(S);
  if (text.empty()) return false;
  for (char& c : text) {
    // from_chars knows just the point. With a comma as separator, "2,5" is read as 2.5 and "2.5"
    // is refused; with a point, this first branch accepts it.
    if (c == FormatSettings.DecimalSeparator)
      c = '.';
    else if (c == '.')
      return false;  // only the locale's separator is a decimal point
  }
  double result = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  // from_chars also accepts "inf" and "nan", which isfinite turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
    return false;
  Value = result;
  return true;
}

double StrToFloat(std::string_view S) {
  double value = 0;
  if (!TryStrToFloat(S, value))
    throw EConvertError("'" + std::string(S) + "' is not a valid floating point value");
  return value;
}

std::string FloatToStr(double Value) {
  // Handled first because to_chars would write these in its own lower-case form, with no digits
  // for the steps below.
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
  // As printf's "%.15G" writes it, many times faster.
  char buffer[40];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 15);
  std::string text(buffer, written.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  // "1E+20" is written "1E20", "1E-05" is written "1E-5".
  const size_t e = text.find('E');
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    const bool negativeExponent = text[e + 1] == '-';
    std::string digits = text.substr(e + 2);
    // Drops leading zeros of the exponent, "05" becoming "5". The min keeps the last digit should
    // there be nothing but zeros.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    text = mantissa + "E" + (negativeExponent ? "-" : "") + digits;
  }
  // Done last, so that the steps above work on text with a point whatever the separator is.
  std::replace(text.begin(), text.end(), '.', FormatSettings.DecimalSeparator);
  return text;
}

// Runs of plain characters are appended whole: a long text has few characters to escape.
void AppendHTMLEscaped(std::string& Out, std::string_view Text) {
  // The first character not yet copied to Out. For a<b the match at 1 appends a and the reference
  // and moves start to 2; the b follows after the loop.
  size_t start = 0;
  for (size_t at = 0; at < Text.size(); ++at) {
    const char* reference = nullptr;
    switch (Text[at]) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = "&quot;"; break;
      // Goes on with the next character of the for loop, leaving the run open.
      default: continue;
    }
    Out.append(Text, start, at - start);
    Out += reference;
    start = at + 1;
  }
  Out.append(Text, start);
}

std::string HTMLEscape(std::string_view Text) {
  std::string out;
  // Room for text with nothing to escape; references make the string grow beyond it.
  out.reserve(Text.size());
  AppendHTMLEscaped(out, Text);
  return out;
}
