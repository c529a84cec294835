#pragma once
// A filter expression as the engine runs it: a tree of comparisons, AND and OR, arithmetic,
// field references and constants, evaluated on each row a cursor considers. A compiled filter
// text is decoded into this tree; code may also build one directly.

#include <memory>
#include <string>
#include <vector>

#include "framework/db/CursorProvider.h"
#include "framework/db/Variant.h"

enum TFilterOperator {
  foEqual,
  foNotEqual,
  foGreater,
  foLess,
  foGreaterOrEqual,
  foLessOrEqual,
  foAnd,
  foOr,
  foAdd,
  foSubtract,
  foMultiply,
  foDivide,
};

class TFilterNode {
 public:
  // A field of the row, by name (ignoring case); bound to its column when the filter is added.
  static std::unique_ptr<TFilterNode> Field(std::string Name);
  static std::unique_ptr<TFilterNode> Constant(Variant Value);
  static std::unique_ptr<TFilterNode> Operator(TFilterOperator Op,
                                               std::unique_ptr<TFilterNode> Left,
                                               std::unique_ptr<TFilterNode> Right);

  // Finds the column of every field reference; EDatabaseError "Field 'X' not found". A text
  // constant compared with a field of a typed column is read as that field reads a text.
  void Bind(const std::vector<TFieldDef>& Columns);
  // Sets Read[c] for every bound column c that the expression reads.
  void MarkColumnsRead(std::vector<bool>& Read) const;
  // Whether Row satisfies the expression: its value is true. A comparison with a null side is
  // false, arithmetic on a null (or a division by zero) gives null.
  // A field of a typed column holding a text it cannot read gives null.
  bool Accepts(const TRecordValues& Row) const { return IsTrue(Evaluate(Row)); }
  Variant Evaluate(const TRecordValues& Row) const;

 private:
  enum TKind { nkField, nkConstant, nkOperator };
  TFilterNode(TKind Kind) : FKind(Kind) {}
  static bool IsTrue(const Variant& Value);
  void ReadConstantAsField(TFilterNode& Constant, const TFilterNode& Field);
  Variant Compare(const Variant& A, const Variant& B) const;
  Variant Calculate(const Variant& A, const Variant& B) const;

  TKind FKind;
  TFilterOperator FOperator = foEqual;
  std::string FFieldName;
  int FColumn = -1;
  TFieldType FDataType = ftUnknown;
  Variant FValue;
  std::unique_ptr<TFilterNode> FLeft;
  std::unique_ptr<TFilterNode> FRight;
};
