// The tokenizer and the recursive-descent parser of the filter text. Each grammar rule shifts
// the tokens it takes onto the symbol stack and reduces them to its symbol; operands and
// operators become nodes on the node stack.

#include "dataaccess/wwFilterParser.h"

#include "dataaccess/wwFilterGrammar.h"
#include "framework/SysUtils.h"

std::string TStackStr::Pop() {
  if (FItems.empty()) return std::string();
  std::string item = std::move(FItems.back());
  FItems.pop_back();
  return item;
}

std::unique_ptr<TNode> TStackPtr::Pop() {
  if (FItems.empty()) return nullptr;
  std::unique_ptr<TNode> item = std::move(FItems.back());
  FItems.pop_back();
  return item;
}

// Types that share a constant form are folded together. The fallback equals the value a new TNode
// starts with, so the writer stores such an operand as a field name.
TwwConstType ConstTypeForField(TFieldType DataType) {
  switch (DataType) {
    case ftString: return ctString;
    case ftSmallint:
    case ftWord: return ctSmallint;
    case ftInteger:
    case ftAutoInc: return ctInteger;
    case ftBoolean: return ctBoolean;
    case ftFloat:
    case ftCurrency: return ctFloat;
    case ftBCD:
    case ftFMTBcd: return ctBCD;
    case ftDate: return ctDate;
    case ftTime: return ctTime;
    case ftDateTime:
    case ftTimeStamp: return ctTimeStamp;
    default: return ctFieldReference;
  }
}

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// Every byte of a multi-byte UTF-8 character counts as a letter, so names in any script read
// whole.
bool IsIdentifierStart(char C) {
  const auto code = static_cast<unsigned char>(C);
  if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || code >= 0x80) return true;
  // The minus sign in this list lets -5 be read as one operand.
  switch (C) {
    case '!':
    case '#':
    case '$':
    case '*':
    case '+':
    case '-':
    case '/':
    case '@':
    case '_':
    case '`': return true;
    default: return false;
  }
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

bool IsComparisonChar(char C) { return C == '<' || C == '=' || C == '>'; }

bool IsComparison(const std::string& Token) {
  return Token == "<" || Token == "<>" || Token == "<=" || Token == ">=" || Token == "=" ||
         Token == ">";
}

bool IsLogical(const std::string& Token) {
  const std::string upper = UpperCase(Token);
  return upper == "AND" || upper == "OR";
}

}  // namespace

TwwFilterParser::TwwFilterParser(const std::string& Text, const std::vector<TFieldDef>& Fields)
    : FText(Text), FFields(Fields) {}

// Returns a pointer into the caller's field list, valid only as long as that list; with equal
// names the first one wins.
const TFieldDef* TwwFilterParser::FindField(const std::string& Name) const {
  for (const TFieldDef& field : FFields)
    if (AnsiSameText(field.Name, Name)) return &field;
  return nullptr;
}

void TwwFilterParser::SkipBlanks() {
  while (FPos < FText.size() && IsBlank(FText[FPos])) ++FPos;
}

// Measures without moving FPos. Zero means the end of the text or a character that starts no
// token, and the empty token that results makes Shift fail.
size_t TwwFilterParser::TokenLength() const {
  const size_t start = FPos, end = FText.size();
  if (start >= end) return 0;
  const char first = FText[start];
  if (first == '(' || first == ')') return 1;
  // Any two comparison characters are taken together. A pair such as => is not in IsComparison, so
  // the relation ends before it and the parse fails on the remaining text.
  if (IsComparisonChar(first)) return start + 1 < end && IsComparisonChar(FText[start + 1]) ? 2 : 1;
  // Must come before the identifier rule, which would read AND and the words after it as one long
  // name.
  if (FLogicalAllowed) {
    const std::string upper = UpperCase(FText.substr(start, 3));
    if (upper == "AND") return 3;
    if (upper.compare(0, 2, "OR") == 0) return 2;
  }
  size_t pos = start;
  if (IsIdentifierStart(first)) {
    // Blanks belong to the name, so the field Last Name is a single token; PeekToken trims those
    // at its end.
    while (pos < end && (IsIdentifierStart(FText[pos]) || IsDigit(FText[pos]) || FText[pos] == ' '))
      ++pos;
    return pos - start;
  }
  if (IsDigit(first)) {
    while (pos < end && IsDigit(FText[pos])) ++pos;
    // The separator counts only when a digit follows: 12.5 is one token where the separator is a
    // point, while 12. stops after 12.
    if (pos + 1 < end && FText[pos] == FormatSettings.DecimalSeparator && IsDigit(FText[pos + 1])) {
      ++pos;
      while (pos < end && IsDigit(FText[pos])) ++pos;
    }
    return pos - start;
  }
  if (first == '"') {
    const size_t close = FText.find('"', start + 1);
    // The length includes both quotes, which stay in the token until ConstantText removes them.
    // The next quote always closes the constant; there is no escape for one inside it.
    return close == std::string::npos ? 0 : close + 1 - start;
  }
  return 0;
}

std::string TwwFilterParser::PeekToken() {
  SkipBlanks();
  std::string token = FText.substr(FPos, TokenLength());
  while (!token.empty() && token.back() == ' ') token.pop_back();
  if (token.size() > FilterTokenLimit) token.resize(FilterTokenLimit);
  return token;
}

// Advances by the token's own length, so Token must be what stands at FPos right now, as PeekToken
// leaves it. A token cut to the limit leaves its remainder as the next text to read.
bool TwwFilterParser::Shift(const std::string& Token) {
  if (Token.empty()) return false;
  FPos += Token.size();
  FSymbols.Push(Token);
  return true;
}

// Replaces the top Count symbols by one. Only their number is checked, not which symbols they are;
// the order of the rule methods guarantees those.
bool TwwFilterParser::Reduce(int Count, const char* Symbol) {
  if (FSymbols.Count() < Count) return false;
  for (int i = 0; i < Count; ++i) FSymbols.Pop();
  FSymbols.Push(Symbol);
  return true;
}

// Operators take the two nodes on top; a left operand must be a field, and the right operand
// takes the constant type of that field.
bool TwwFilterParser::MakeNode(TwwNodeKind Kind, const std::string& Text) {
  // Counts operators as well as operands. The limit keeps the highest node offset at 1999 * 14 =
  // 27986, within a signed 16-bit field.
  if (++FNodeCount > FilterMaxNodes) return false;
  if (Kind == nkOperand) {
    FNodes.Push(std::make_unique<TNode>(Kind, nullptr, nullptr, Text));
    return true;
  }
  if (FNodes.Count() < 2) return false;
  // The right operand was parsed last and so lies on top; popping in the other order would swap
  // the sides of every comparison.
  std::unique_ptr<TNode> right = FNodes.Pop();
  std::unique_ptr<TNode> left = FNodes.Pop();
  if (left->FKind == nkOperand) {
    const TFieldDef* field = FindField(left->FText);
    if (!field) {
      FWarning = left->FText + "\rField not found in Table. ";
      return false;
    }
    // Only a plain operand takes the type. The scale is recorded here because the field definition
    // is no longer at hand when the constant is written.
    if (right->FKind == nkOperand) {
      right->FConstType = ConstTypeForField(field->DataType);
      if (right->FConstType == ctBCD) right->FScale = field->Size;
    }
  }
  FNodes.Push(std::make_unique<TNode>(Kind, std::move(left), std::move(right), Text));
  return true;
}

std::unique_ptr<TNode> TwwFilterParser::Parse() {
  if (!ParseLogical()) return nullptr;
  SkipBlanks();
  // Text the grammar did not take would otherwise be dropped silently, filtering on a part
  // of what was written.
  if (FPos < FText.size() || FNodes.Count() != 1) return nullptr;
  return FNodes.Pop();
}

// Combines after every operator, so a=1 OR b=2 AND c=3 becomes (a=1 OR b=2) AND c=3. FDepth is not
// restored on failure, since a failure ends the whole parse.
bool TwwFilterParser::ParseLogical() {
  if (++FDepth > FilterMaxDepth) return false;
  if (!ParseRelation() || !Reduce(1, "L")) return false;
  FLogicalAllowed = true;
  for (std::string token = PeekToken(); IsLogical(token); token = PeekToken()) {
    // Off while the next relation is read, so that an operand beginning with those letters is not
    // cut short.
    FLogicalAllowed = false;
    if (!Shift(token) || !ParseRelation() || !Reduce(3, "L") || !MakeNode(nkLogical, token))
      return false;
    FLogicalAllowed = true;
  }
  --FDepth;
  return true;
}

// Takes at most one comparison; a second one stays in the text and makes Parse return null.
// Without any, the sum alone passes as a relation, which lets parentheses hold a bare operand.
bool TwwFilterParser::ParseRelation() {
  if (!ParseSum() || !Reduce(1, "R")) return false;
  const std::string token = PeekToken();
  if (!IsComparison(token)) return true;
  return Shift(token) && ParseSum() && Reduce(3, "R") && MakeNode(nkComparison, token);
}

bool TwwFilterParser::ParseSum() {
  if (!ParseProduct() || !Reduce(1, "E")) return false;
  for (std::string token = PeekToken(); token == "+" || token == "-"; token = PeekToken())
    if (!Shift(token) || !ParseProduct() || !Reduce(3, "E") || !MakeNode(nkArithmetic, token))
      return false;
  return true;
}

// The recursion makes "*" and "/" group to the right.
bool TwwFilterParser::ParseProduct() {
  // Shares its counter with ParseLogical, so each parenthesis level costs two: 99 nested levels
  // reach exactly 200 and one more is refused.
  if (++FDepth > FilterMaxDepth) return false;
  if (!ParsePrimary() || !Reduce(1, "T")) return false;
  for (std::string token = PeekToken(); token == "*" || token == "/"; token = PeekToken())
    if (!Shift(token) || !ParseProduct() || !Reduce(3, "T") || !MakeNode(nkArithmetic, token))
      return false;
  --FDepth;
  return true;
}

bool TwwFilterParser::ParsePrimary() {
  const std::string token = PeekToken();
  if (token == "(") {
    if (!Shift(token) || !ParseLogical()) return false;
    SkipBlanks();
    // Three symbols are on the stack at this point, the opening parenthesis, L and the closing
    // one. No node is made, because the grouping already shows in the tree built inside.
    return FPos < FText.size() && FText[FPos] == ')' && Shift(")") && Reduce(3, "P");
  }
  // The node starts as a field reference; MakeNode gives it a constant type later if it turns out
  // to be the right side of an operator.
  return Shift(token) && Reduce(1, "P") && MakeNode(nkOperand, token);
}
