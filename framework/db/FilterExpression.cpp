// Evaluating a filter expression on a row.

#include "framework/db/FilterExpression.h"

#include "framework/SysUtils.h"
#include "framework/db/DBTypes.h"
#include "framework/db/KeyOrder.h"
#include "framework/db/TypedText.h"

// Filters are built as a tree through the three factories, bound once to a cursor's columns, then
// evaluated recursively for each row. Bind has to come before Evaluate: an unbound field keeps
// column -1 and reads as null. Operator nodes own their two operands.
std::unique_ptr<TFilterNode> TFilterNode::Field(std::string Name) {
  std::unique_ptr<TFilterNode> node(new TFilterNode(nkField));
  node->FFieldName = std::move(Name);
  return node;
}

std::unique_ptr<TFilterNode> TFilterNode::Constant(Variant Value) {
  std::unique_ptr<TFilterNode> node(new TFilterNode(nkConstant));
  node->FValue = std::move(Value);
  return node;
}

std::unique_ptr<TFilterNode> TFilterNode::Operator(TFilterOperator Op,
                                                   std::unique_ptr<TFilterNode> Left,
                                                   std::unique_ptr<TFilterNode> Right) {
  // Bind, MarkColumnsRead and Evaluate follow both operands without a null test, and rely on this
  // check.
  if (!Left || !Right) DatabaseError("A filter operator needs two operands");
  std::unique_ptr<TFilterNode> node(new TFilterNode(nkOperator));
  node->FOperator = Op;
  node->FLeft = std::move(Left);
  node->FRight = std::move(Right);
  return node;
}

void TFilterNode::Bind(const std::vector<TFieldDef>& Columns) {
  if (FKind == nkOperator) {
    // The operands are bound first, because reading a constant as a field needs the field's data
    // type.
    FLeft->Bind(Columns);
    FRight->Bind(Columns);
    // Relies on the order of TFilterOperator: the six comparisons come before foAnd. A new
    // comparison must be placed among them, here and for the same test in Evaluate.
    if (FOperator <= foLessOrEqual) {
      // Called both ways round, so the constant may stand on either side; a call whose first
      // operand is not a text constant changes nothing.
      ReadConstantAsField(*FLeft, *FRight);
      ReadConstantAsField(*FRight, *FLeft);
    }
    return;
  }
  if (FKind != nkField) return;
  for (size_t i = 0; i < Columns.size(); ++i)
    if (AnsiSameText(Columns[i].Name, FFieldName)) {
      // The first column with the name wins when several share it.
      FColumn = static_cast<int>(i);
      FDataType = Columns[i].DataType;
      return;
    }
  DatabaseError("Field '" + FFieldName + "' not found");
}

// "1/1/2024" compared with a date column means the date, as the field would take it.
void TFilterNode::ReadConstantAsField(TFilterNode& Constant, const TFilterNode& Field) {
  // Only a constant standing directly against a field is converted; one inside arithmetic keeps
  // its text. The converted value replaces the old one, so rows don't repeat the work.
  if (Constant.FKind == nkConstant && Field.FKind == nkField && Constant.FValue.IsText())
    Constant.FValue = ReadAsFieldType(Constant.FValue, Field.FDataType);
}

void TFilterNode::MarkColumnsRead(std::vector<bool>& Read) const {
  if (FKind == nkOperator) {
    FLeft->MarkColumnsRead(Read);
    FRight->MarkColumnsRead(Read);
  } else if (FKind == nkField && FColumn >= 0 && static_cast<size_t>(FColumn) < Read.size()) {
    // Marks are only added, never cleared, so several expressions can share one vector.
    Read[FColumn] = true;
  }
}

bool TFilterNode::IsTrue(const Variant& Value) {
  if (Value.IsNull()) return false;
  try {
    return Value.AsBoolean();
  } catch (const EConvertError&) {
    return false;
  }
}

Variant TFilterNode::Evaluate(const TRecordValues& Row) const {
  switch (FKind) {
    case nkField: {
      if (FColumn < 0 || FColumn >= static_cast<int>(Row.size())) return Variant();
      const Variant& value = Row[FColumn];
      // A text in a typed column counts as null, so a comparison on it is false, foNotEqual
      // included.
      return value.IsText() && IsTypedFieldType(FDataType) ? Variant() : value;
    }
    case nkConstant: return FValue;
    case nkOperator: break;
  }
  // AND and OR skip the right side when the left decides. Each side is first reduced to true or
  // false, so the result is never null, unlike in SQL.
  if (FOperator == foAnd) return IsTrue(FLeft->Evaluate(Row)) && IsTrue(FRight->Evaluate(Row));
  if (FOperator == foOr) return IsTrue(FLeft->Evaluate(Row)) || IsTrue(FRight->Evaluate(Row));
  Variant left = FLeft->Evaluate(Row);
  Variant right = FRight->Evaluate(Row);
  return FOperator <= foLessOrEqual ? Compare(left, right) : Calculate(left, right);
}

// Values compare as the engine orders them (text by its bytes); a number compared with a text
// that reads as a number compares by value.
Variant TFilterNode::Compare(const Variant& A, const Variant& B) const {
  if (A.IsNull() || B.IsNull()) return false;
  int order = 0;
  try {
    // When just one side is text, both are read as numbers: '10' against 9 is greater, although
    // SQLite itself sorts any text after any number.
    order = A.IsText() != B.IsText() ? CompareSQLiteValues(A.AsFloat(), B.AsFloat(), false)
                                     : CompareSQLiteValues(A, B, false);
  } catch (const EConvertError&) {
    // The text was no number, so the engine's own order decides: 5 is less than 'abc'.
    order = CompareSQLiteValues(A, B, false);
  }
  switch (FOperator) {
    case foEqual: return order == 0;
    case foNotEqual: return order != 0;
    case foGreater: return order > 0;
    case foLess: return order < 0;
    case foGreaterOrEqual: return order >= 0;
    default: return order <= 0;
  }
}

// Whole numbers stay whole unless they overflow; a division is always a decimal one.
Variant TFilterNode::Calculate(const Variant& A, const Variant& B) const {
  if (A.IsNull() || B.IsNull()) return Variant();
  try {
    double a = A.AsFloat(), b = B.AsFloat();
    // A value is whole if it is not text and equals its own integer, so 2.0 + 3 gives the integer
    // 5, while '2' + 3 gives a decimal 5.
    bool whole = !A.IsText() && !B.IsText() && a == static_cast<double>(A.AsInteger()) &&
                 b == static_cast<double>(B.AsInteger());
    int64_t result = 0;
    int64_t x = whole ? A.AsInteger() : 0, y = whole ? B.AsInteger() : 0;
    switch (FOperator) {
      case foAdd:
        // The builtin returns true on overflow, and the sum is then made from the doubles: larger
        // in range but less exact. Subtraction and multiplication work alike.
        return whole && !__builtin_add_overflow(x, y, &result) ? Variant(result) : Variant(a + b);
      case foSubtract:
        return whole && !__builtin_sub_overflow(x, y, &result) ? Variant(result) : Variant(a - b);
      case foMultiply:
        return whole && !__builtin_mul_overflow(x, y, &result) ? Variant(result) : Variant(a * b);
      // 7 / 2 gives 3.5, and a zero divisor gives null instead of infinity.
      default: return b == 0 ? Variant() : Variant(a / b);
    }
  } catch (const EConvertError&) {
    return Variant();
  }
}
