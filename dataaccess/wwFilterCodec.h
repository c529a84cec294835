#pragma once
// The byte layout of the filter-expression buffer: little-endian integers, the node records'
// class and code numbers, the literals of each constant type, and the buffer decoded back
// into the expression tree the dataset layer evaluates on each row.

#include <cstdint>
#include <memory>
#include <vector>

#include "dataaccess/wwFilterParser.h"
#include "framework/SysUtils.h"

class TFilterNode;

constexpr int32_t FilterOperatorNode = 2;
constexpr int32_t FilterFieldNode = 4;
constexpr int32_t FilterConstantNode = 5;
constexpr int32_t FilterFieldCode = 13;
constexpr int32_t FilterConstantCode = 14;

void PutInt16(TwwFilterBuffer& Buffer, size_t Offset, int Value);
void PutInt32(TwwFilterBuffer& Buffer, size_t Offset, int32_t Value);

// A constant's literal bytes and the engine data type that reads them.
struct TwwFilterLiteral {
  TwwEngineType EngineType;
  std::vector<uint8_t> Bytes;
};

// Zero-terminated.
TwwFilterLiteral StringLiteral(const std::string& Text);
TwwFilterLiteral FloatLiteral(double Value);
// Milliseconds since the first day of year 1, as a double.
TwwFilterLiteral TimeStampLiteral(TDateTime Value);
// Days counted from the first of January of year 1 (day 1).
TwwFilterLiteral DateLiteral(TDateTime Value);
// Milliseconds since midnight.
TwwFilterLiteral TimeLiteral(TDateTime Value);
// -1 or 0 as 16 bits.
TwwFilterLiteral BooleanLiteral(bool Value);
TwwFilterLiteral IntegerLiteral(int32_t Value);
TwwFilterLiteral SmallintLiteral(int16_t Value);
// 34 bytes: precision (32), sign bit and scale, then 32 decimal digits two to a byte (the
// first digit in the high half). Raises EConvertError for a value that does not fit.
TwwFilterLiteral BCDLiteral(double Value, int Scale);

// The tree of a compiled buffer; nil when the buffer is not one (a header, offset, code or
// literal that does not fit the layout). Reads nothing outside the buffer.
std::unique_ptr<TFilterNode> DecodeFilterExpression(const TwwFilterBuffer& Buffer);
