#pragma once
// The filter parser's state for one compilation: the remaining text, the table's fields, the
// symbol and node stacks, and whether the next token may be a logical operator.
//
//   logical  L := R { (AND | OR) R }      comparisons bind tighter than AND and OR, which
//   relation R := E [ comparison E ]      have the same precedence and group to the left;
//   sum      E := T { (+ | -) T }         "*" and "/" group to the right
//   product  T := P [ (* | /) T ]
//   primary  P := ( L ) | operand

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwFilterParser.h"

// Bounds that keep a hostile text from exhausting the stack: the node records' 16-bit offsets
// could not address more nodes anyway.
constexpr int FilterMaxNodes = 2000;
constexpr int FilterMaxDepth = 200;

class TwwFilterParser {
 public:
  TwwFilterParser(const std::string& Text, const std::vector<TFieldDef>& Fields);
  // The tree of the whole text; nil when it does not parse.
  std::unique_ptr<TNode> Parse();
  // What to tell the user about the failure, when anything.
  const std::string& Warning() const { return FWarning; }

 private:
  const TFieldDef* FindField(const std::string& Name) const;
  void SkipBlanks();
  // The length of the next token at the front of the text (blanks already skipped).
  size_t TokenLength() const;
  // The next token without taking it: blanks before it are dropped, blanks after it are not
  // part of it, and it is cut to FilterTokenLimit characters.
  std::string PeekToken();
  bool Shift(const std::string& Token);
  bool Reduce(int Count, const char* Symbol);
  bool MakeNode(TwwNodeKind Kind, const std::string& Text);
  bool ParseLogical();
  bool ParseRelation();
  bool ParseSum();
  bool ParseProduct();
  bool ParsePrimary();

  std::string FText;
  size_t FPos = 0;
  const std::vector<TFieldDef>& FFields;
  TStackStr FSymbols;
  TStackPtr FNodes;
  bool FLogicalAllowed = false;
  int FNodeCount = 0;
  int FDepth = 0;
  std::string FWarning;
};
