#pragma once
// The table wrapper's filter text compiled into the engine's filter-expression buffer: a
// tokenizer and a recursive-descent parser build a tree of comparisons, AND and OR, arithmetic,
// field references and constants typed by the field they are compared with, and the tree is
// written bottom-up into one buffer (a header, one 14-byte record per node, then the literals).
//
//   header   version 1 (int16), total size, node count, node area start (10), literal start
//   operator 2 (int32), operator code (int32), left and right node offsets (int16 each)
//   field    4, 13, field number in writing order, literal offset of the zero-ended name
//   constant 5, 14, engine data type, literal size, literal offset

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/db/CursorProvider.h"

// The compiled expression, exactly the bytes the header's total size counts.
using TwwFilterBuffer = std::vector<uint8_t>;

// Node kinds and the constant types an operand takes from the field it is compared with.
enum TwwNodeKind : uint8_t { nkComparison, nkLogical, nkArithmetic, nkOperand };
enum TwwConstType : uint8_t {
  ctFieldReference,
  ctString,
  ctFloat,
  ctTimeStamp,
  ctDate,
  ctTime,
  ctBoolean,
  ctInteger,
  ctBCD,
  ctSmallint,
};

// Engine data types of the constant records.
enum TwwEngineType : int16_t {
  etString = 1,
  etDate = 2,
  etBoolean = 4,
  etSmallint = 5,
  etInteger = 6,
  etFloat = 7,
  etBCD = 8,
  etTime = 10,
  etTimeStamp = 11,
};

// The literal area's fixed size; a filter whose names and constants need more is refused.
constexpr int FilterLiteralAreaSize = 1000;
constexpr int FilterHeaderSize = 10;
constexpr int FilterNodeSize = 14;
// Operands are read at most this many characters at a time.
constexpr int FilterTokenLimit = 64;

class TNode {
 public:
  TNode(TwwNodeKind Kind, std::unique_ptr<TNode> Left, std::unique_ptr<TNode> Right,
        std::string Text)
      : FKind(Kind), FText(std::move(Text)), FLeft(std::move(Left)), FRight(std::move(Right)) {}

  TwwNodeKind FKind;
  TwwConstType FConstType = ctFieldReference;
  int32_t FScale = 0;
  std::string FText;
  std::unique_ptr<TNode> FLeft;
  std::unique_ptr<TNode> FRight;
  int32_t FOffset = 0;
};

// The parser's symbol stack: popping an empty stack gives an empty string.
class TStackStr {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void Push(std::string Item) { FItems.push_back(std::move(Item)); }
  std::string Pop();

 private:
  std::vector<std::string> FItems;
};

// The parser's node stack; it owns the nodes it holds, and popping an empty one gives nil.
class TStackPtr {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void Push(std::unique_ptr<TNode> Item) { FItems.push_back(std::move(Item)); }
  std::unique_ptr<TNode> Pop();

 private:
  std::vector<std::unique_ptr<TNode>> FItems;
};

// The constant type of a value compared with a field of this type (0: read as a field name).
TwwConstType ConstTypeForField(TFieldType DataType);

// Compiles Text against the table's fields (by name, ignoring case). No buffer when the text
// does not parse, leaves text over that is no AND or OR, nests too deeply, or needs more
// literal room than the area has; Warning then holds the text to show the user, when there is
// one (an operand compared as a field that the table does not have). A constant that does not
// convert to its field's type raises EConvertError.
std::optional<TwwFilterBuffer> CompileFilter(const std::string& Text,
                                             const std::vector<TFieldDef>& Fields,
                                             std::string& Warning);
