// Literals of the filter-expression buffer, and reading a buffer back into a filter tree.

#include "dataaccess/wwFilterCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/Exceptions.h"
#include "framework/db/FilterExpression.h"

namespace {

// Days from the first of January of year 1 to the date-time origin, 30 December 1899.
constexpr int32_t DateDelta = 693594;
constexpr double MSecsPerDay = 86400000.0;
// Each encoded value is padded to this many digits. They fill the first 16 of the 32 digit bytes,
// so the last 16 bytes of an encoded value stay zero.
constexpr int BCDDigits = 32;
constexpr size_t BCDSize = 34;

// Copies the object representation of Value, so T must be trivially copyable and the bytes come
// out in the host's order.
template <typename T>
std::vector<uint8_t> BytesOf(T Value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &Value, sizeof(T));
  return bytes;
}

// Whole days and milliseconds of the day; days before the origin count down while their time
// of day counts up.
void SplitDateTime(TDateTime Value, int32_t& Days, int32_t& MSecs) {
  // The limit keeps the cast to int32_t in range even after DateDelta is added; NaN needs the
  // finiteness test, because it would pass the comparison.
  if (!std::isfinite(Value) || std::fabs(Value) > 3e6)
    throw EConvertError("'" + FloatToStr(Value) + "' is not a valid date and time");
  // Truncating instead of flooring splits dates before the origin as the reader expects: -1.25
  // gives day 693593 and 21600000 ms, six in the morning of 29 December 1899.
  const double whole = std::trunc(Value);
  Days = static_cast<int32_t>(whole) + DateDelta;
  MSecs = static_cast<int32_t>(std::llround(std::fabs(Value - whole) * MSecsPerDay));
}

// Undoes SplitDateTime. Day 693593 with 21600000 ms gives -1 - 0.25 = -1.25; adding the fraction
// to a negative date would give -0.75, a different time of day.
TDateTime JoinDateTime(double Days, double MSecs) {
  const double date = Days - DateDelta;
  return date < 0 ? date - MSecs / MSecsPerDay : date + MSecs / MSecsPerDay;
}

// ----- reading -----

class TwwFilterReader {
 public:
  explicit TwwFilterReader(const TwwFilterBuffer& Buffer) : FBuffer(Buffer) {}
  std::unique_ptr<TFilterNode> Read();

 private:
  // Compares Size with what is left after Offset instead of adding the two, so a huge Offset
  // cannot wrap around and pass.
  bool Has(size_t Offset, size_t Size) const {
    return Offset <= FBuffer.size() && Size <= FBuffer.size() - Offset;
  }
  // Copies because 14-byte records leave fields unaligned. The range is the caller's duty, and the
  // result is signed, so a set high bit arrives as a negative offset for the callers to reject.
  int Int16(size_t Offset) const {
    int16_t value = 0;
    std::memcpy(&value, FBuffer.data() + Offset, sizeof value);
    return value;
  }
  int32_t Int32(size_t Offset) const {
    int32_t value = 0;
    std::memcpy(&value, FBuffer.data() + Offset, sizeof value);
    return value;
  }
  std::unique_ptr<TFilterNode> Node(int Offset);
  std::unique_ptr<TFilterNode> Operator(size_t Record, int Offset);
  std::unique_ptr<TFilterNode> Field(size_t Record);
  std::unique_ptr<TFilterNode> Constant(size_t Record);
  // The literal of Size bytes at Offset in the literal area, when it lies inside.
  const uint8_t* Literal(int Offset, int Size) const;

  // A reference, so the buffer must outlive the reader.
  const TwwFilterBuffer& FBuffer;
  int FNodeCount = 0;
  // A record belongs to one parent only: shared records would make the tree grow without end.
  std::vector<bool> FRead;
  size_t FLiteralStart = 0;
};

// Checks the header completely before touching a record, because Node and the record readers use
// the node area without testing it again. The numbers must agree: three nodes put the literal area
// at 10 + 3 * 14 = 52.
std::unique_ptr<TFilterNode> TwwFilterReader::Read() {
  if (!Has(0, FilterHeaderSize) || Int16(0) != 1) return nullptr;
  FNodeCount = Int16(4);
  // A negative start turns into a huge size_t here and fails the comparison below.
  FLiteralStart = static_cast<size_t>(Int16(8));
  if (static_cast<size_t>(Int16(2)) != FBuffer.size() || Int16(6) != FilterHeaderSize ||
      FNodeCount < 1 || FLiteralStart != FilterHeaderSize + size_t{FilterNodeSize} * FNodeCount ||
      FLiteralStart > FBuffer.size())
    return nullptr;
  FRead.assign(static_cast<size_t>(FNodeCount), false);
  return Node(0);
}

// Children sit above their parent, so every step goes further into the node area and ends.
std::unique_ptr<TFilterNode> TwwFilterReader::Node(int Offset) {
  // Offset counts from the first record, not from the buffer's start, and must hit a record
  // boundary: with three nodes only 0, 14 and 28 pass.
  if (Offset < 0 || Offset % FilterNodeSize || Offset >= FilterNodeSize * FNodeCount)
    return nullptr;
  if (FRead[static_cast<size_t>(Offset / FilterNodeSize)]) return nullptr;
  FRead[static_cast<size_t>(Offset / FilterNodeSize)] = true;
  const size_t record = FilterHeaderSize + static_cast<size_t>(Offset);
  switch (Int32(record)) {
    case FilterOperatorNode: return Operator(record, Offset);
    case FilterFieldNode: return Int32(record + 4) == FilterFieldCode ? Field(record) : nullptr;
    case FilterConstantNode:
      return Int32(record + 4) == FilterConstantCode ? Constant(record) : nullptr;
    default: return nullptr;
  }
}

// Decodes the left subtree, then the right one; a null from either discards the whole operator, so
// no partly decoded tree reaches the caller.
std::unique_ptr<TFilterNode> TwwFilterReader::Operator(size_t Record, int Offset) {
  // These codes mirror OperatorCode in wwFilterCompile.cpp; an operator added to one table needs
  // its entry in the other, or its buffers decode to null.
  static const struct {
    int32_t Code;
    TFilterOperator Op;
  } operators[] = {{3, foEqual},          {4, foNotEqual},    {5, foGreater},   {6, foLess},
                   {7, foGreaterOrEqual}, {8, foLessOrEqual}, {10, foAnd},      {11, foOr},
                   {16, foAdd},           {15, foSubtract},   {18, foMultiply}, {19, foDivide}};
  const int32_t code = Int32(Record + 4);
  const int left = Int16(Record + 8), right = Int16(Record + 10);
  if (left <= Offset || right <= Offset) return nullptr;
  for (const auto& entry : operators) {
    if (entry.Code != code) continue;
    std::unique_ptr<TFilterNode> leftNode = Node(left);
    std::unique_ptr<TFilterNode> rightNode = leftNode ? Node(right) : nullptr;
    if (!rightNode) return nullptr;
    return TFilterNode::Operator(entry.Op, std::move(leftNode), std::move(rightNode));
  }
  return nullptr;
}

std::unique_ptr<TFilterNode> TwwFilterReader::Field(size_t Record) {
  const int offset = Int16(Record + 10);
  const uint8_t* start = Literal(offset, 1);
  if (!start) return nullptr;
  // A field record stores no name length, and Literal has vouched for the first byte only, so the
  // search for the ending zero is limited to the rest of the buffer.
  const size_t room = FBuffer.size() - static_cast<size_t>(start - FBuffer.data());
  const void* end = std::memchr(start, 0, room);
  if (!end) return nullptr;
  return TFilterNode::Field(
      std::string(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(end) - start));
}

// Refusing a Size below 1 lets callers index the last byte without a further test.
const uint8_t* TwwFilterReader::Literal(int Offset, int Size) const {
  if (Offset < 0 || Size < 1 || !Has(FLiteralStart + static_cast<size_t>(Offset), Size))
    return nullptr;
  return FBuffer.data() + FLiteralStart + Offset;
}

// Rebuilds the decimal text and converts that: scale 2 with digits ending in 1250 reads as 12.50.
// A null Variant reports malformed bytes, and Constant turns it into a null node.
Variant BCDValue(const uint8_t* Bytes) {
  const int precision = Bytes[0], scale = Bytes[1] & 0x3F;
  // The 32 digit bytes hold at most 64 digits, and a scale above the precision would put the
  // decimal point before the start of the text.
  if (precision > 2 * (static_cast<int>(BCDSize) - 2) || scale > precision) return Variant();
  std::string digits;
  for (int i = 0; i < precision; ++i) {
    const int nibble = i % 2 ? Bytes[2 + i / 2] & 0x0F : Bytes[2 + i / 2] >> 4;
    if (nibble > 9) return Variant();
    digits += static_cast<char>('0' + nibble);
  }
  digits.insert(digits.size() - static_cast<size_t>(scale), ".");
  const double value = std::strtod(("0" + digits).c_str(), nullptr);
  return Variant(Bytes[1] & 0x80 ? -value : value);
}

std::unique_ptr<TFilterNode> TwwFilterReader::Constant(size_t Record) {
  const int type = Int16(Record + 8), size = Int16(Record + 10);
  const uint8_t* bytes = Literal(Int16(Record + 12), size);
  if (!bytes) return nullptr;
  auto fixed = [&](size_t Expected) { return static_cast<size_t>(size) == Expected; };
  // The argument only supplies a type, whose size decides how many bytes are copied. Each case
  // therefore tests the stored size with fixed before calling this.
  auto read = [&](auto Value) {
    std::memcpy(&Value, bytes, sizeof Value);
    return Value;
  };
  Variant value;
  switch (type) {
    case etString:
      if (bytes[size - 1] != 0) return nullptr;
      value = std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size - 1));
      break;
    case etFloat:
      if (!fixed(8)) return nullptr;
      value = read(0.0);
      break;
    case etTimeStamp: {
      if (!fixed(8)) return nullptr;
      // Floor keeps the time of day from going negative when msecs itself is: -1 ms becomes day -1
      // and 86399999 ms.
      const double msecs = read(0.0), days = std::floor(msecs / MSecsPerDay);
      value = JoinDateTime(days, msecs - days * MSecsPerDay);
      break;
    }
    case etDate:
      if (!fixed(4)) return nullptr;
      value = JoinDateTime(read(int32_t{0}), 0);
      break;
    case etTime:
      if (!fixed(4)) return nullptr;
      value = read(int32_t{0}) / MSecsPerDay;
      break;
    case etBoolean:
      if (!fixed(2)) return nullptr;
      // Accepts any non-zero value as true, not just the -1 that BooleanLiteral writes.
      value = read(int16_t{0}) != 0;
      break;
    case etInteger:
      if (!fixed(4)) return nullptr;
      value = int64_t{read(int32_t{0})};
      break;
    case etSmallint:
      if (!fixed(2)) return nullptr;
      value = int64_t{read(int16_t{0})};
      break;
    case etBCD:
      if (!fixed(BCDSize) || (value = BCDValue(bytes)).IsNull()) return nullptr;
      break;
    default: return nullptr;
  }
  return TFilterNode::Constant(std::move(value));
}

}  // namespace

// Keeps the low 16 bits of Value and tests nothing, so callers must pass a value that fits and an
// offset inside the buffer.
void PutInt16(TwwFilterBuffer& Buffer, size_t Offset, int Value) {
  const auto value = static_cast<int16_t>(Value);
  std::memcpy(Buffer.data() + Offset, &value, sizeof value);
}

void PutInt32(TwwFilterBuffer& Buffer, size_t Offset, int32_t Value) {
  std::memcpy(Buffer.data() + Offset, &Value, sizeof Value);
}

TwwFilterLiteral StringLiteral(const std::string& Text) {
  std::vector<uint8_t> bytes(Text.begin(), Text.end());
  bytes.push_back(0);
  return {etString, std::move(bytes)};
}

TwwFilterLiteral FloatLiteral(double Value) { return {etFloat, BytesOf(Value)}; }

TwwFilterLiteral TimeStampLiteral(TDateTime Value) {
  int32_t days = 0, msecs = 0;
  SplitDateTime(Value, days, msecs);
  // The product is formed as a double because it far exceeds 32 bits: 1.5 gives 693595 * 86400000
  // + 43200000 = 59926651200000, which a double holds exactly.
  return {etTimeStamp, BytesOf(double(days) * MSecsPerDay + msecs)};
}

TwwFilterLiteral DateLiteral(TDateTime Value) {
  int32_t days = 0, msecs = 0;
  SplitDateTime(Value, days, msecs);
  return {etDate, BytesOf(days)};
}

// Drops the day part, so 0.75 and 10.75 both give 64800000.
TwwFilterLiteral TimeLiteral(TDateTime Value) {
  int32_t days = 0, msecs = 0;
  SplitDateTime(Value, days, msecs);
  return {etTime, BytesOf(msecs)};
}

TwwFilterLiteral BooleanLiteral(bool Value) {
  return {etBoolean, BytesOf(static_cast<int16_t>(Value ? -1 : 0))};
}

TwwFilterLiteral IntegerLiteral(int32_t Value) { return {etInteger, BytesOf(Value)}; }

TwwFilterLiteral SmallintLiteral(int16_t Value) { return {etSmallint, BytesOf(Value)}; }

// Works on the rounded decimal text without its point. 12.5 with scale 2 prints as 12.50, leaves
// the digits 1250, and after padding to 32 digits ends up as 0x12 and 0x50 in bytes 16 and 17.
TwwFilterLiteral BCDLiteral(double Value, int Scale) {
  Scale = std::clamp(Scale, 0, BCDDigits);
  char text[400];
  // The bound caps the text at 33 digits, the point and 32 decimals, well inside the array; -1
  // marks values that were never printed.
  const int length = std::isfinite(Value) && std::fabs(Value) < 1e33
                         ? std::snprintf(text, sizeof text, "%.*f", Scale, std::fabs(Value))
                         : -1;
  std::string digits;
  for (int i = 0; i < length; ++i)
    if (text[i] != '.') digits += text[i];
  // For zero the search finds nothing and returns npos; taking the smaller number then erases all
  // digits, and the padding below restores them.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (length < 0 || digits.size() > BCDDigits)
    throw EConvertError("'" + FloatToStr(Value) + "' does not fit a BCD value");
  digits.insert(0, BCDDigits - digits.size(), '0');
  std::vector<uint8_t> bytes(BCDSize, 0);
  bytes[0] = BCDDigits;
  bytes[1] = static_cast<uint8_t>(Scale | (Value < 0 ? 0x80 : 0));
  for (int i = 0; i < BCDDigits; ++i)
    bytes[2 + i / 2] |= static_cast<uint8_t>((digits[i] - '0') << (i % 2 ? 0 : 4));
  return {etBCD, std::move(bytes)};
}

std::unique_ptr<TFilterNode> DecodeFilterExpression(const TwwFilterBuffer& Buffer) {
  return TwwFilterReader(Buffer).Read();
}
