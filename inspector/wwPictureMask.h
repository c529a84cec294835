#pragma once
// The picture-mask validator: checks a text against a picture mask (digits, letters,
// case conversion, literals, optional parts, groups, alternatives, repetitions) and
// can complete the text with the literals that must follow.

#include <cstdint>
#include <string>

#include "framework/Object.h"

enum TwwPicResult : uint8_t {
  prComplete = 0,
  prIncomplete = 1,
  prEmpty = 2,
  prError = 3,
  prSyntax = 4,
  // Only inside the matching; ApplyPicture turns them into prComplete and prIncomplete.
  prAmbiguous = 5,
  prIncompNoFill = 6,
};

// Option bits of a validator.
constexpr uint16_t voOnAppend = 0x0004;
constexpr uint16_t voFill = 0x0001;

class TwwPictureValidator : public TObject {
  FW_CLASS(TwwPictureValidator, TObject)
 public:
  // Status is 1 when the mask is malformed, else 0.
  TwwPictureValidator(const std::string& APic, bool AAutoFill);

  // False exactly when a mask is set and the text is an error for it. The text may be
  // converted and, with the fill option and not NoAutoFill, completed.
  virtual bool IsValidInput(std::string& S, bool NoAutoFill);
  // True when no mask is set, or the text is complete or empty for it.
  virtual bool IsValid(const std::string& S);
  // Matches Input against the mask: prComplete .. prSyntax. Input receives converted
  // characters and the mask's literals, and with AutoFill the literals that must follow.
  virtual TwwPicResult ApplyPicture(std::string& Input, bool AutoFill);

  uint16_t Status = 0;
  uint16_t Options = 0;
  std::string Pic;

 private:
  bool SyntaxCheck() const;
  char PicAt(int Index) const;
  char InputAt(int Index) const;
  void Consume(char Ch);

  TwwPicResult ProcessPicture(int Term);
  TwwPicResult ScanPicture(int Term);
  TwwPicResult IterationElement(int Term);
  TwwPicResult GroupElement(int Term);
  bool MatchLiteral(char Literal, char Ch);
  TwwPicResult CheckCompleteRest(TwwPicResult Result, int Start, int Term) const;
  bool BraceGroupIsOptional(int Start, int Term) const;
  void ToGroupEnd(int& K, int Term) const;
  void SkipBraceGroupEnd(int& K, int Term) const;
  bool SkipToComma(int Term);
  bool AppendLiterals();

  // The matching state: mask position I and text position J (both from 1), the text
  // being matched, and whether a blank literal has already taken the text's last blank.
  int I = 1;
  int J = 1;
  std::string* FInput = nullptr;
  bool FLastBlankTaken = false;
};
