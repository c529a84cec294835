#pragma once
// The masked edit: the edit with an edit mask, the text it had when it took the focus, and
// the hooks its descendants refine (whether the text may change, resetting it, checking it).
// No control of this program sets an edit mask; data-bound fields may bring one, and the edit
// then shows the mask's template and types into its positions.

#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Exceptions.h"

// An edit mask "mask;save literals;blank": the mask, then whether the value keeps the
// literal characters ("0": no; yes by default) and the character shown in a position not
// yet typed ("_" by default). In the mask, L/l stand for a letter, A/a for a letter or digit,
// C/c for any character, 0/9 for a digit and # for a digit or sign (L, A, C and 0 must be
// typed, the others may stay blank); ":" and "/" are the locale's time and date separators,
// "_" a blank; ">" turns what follows to upper case, "<" to lower case, "<>" neither; "!"
// keeps the blanks of an unfinished value at its start; "\" makes the next character a
// literal; every other character is a literal.
class TEditMask {
 public:
  explicit TEditMask(const std::string& EditMask);

  bool SaveLiterals() const { return FSaveLiterals; }
  char Blank() const { return FBlank; }
  bool Reverse() const { return FReverse; }
  // The template's length: one character per position.
  int Length() const { return static_cast<int>(FPositions.size()); }
  bool IsLiteral(int Position) const;
  // Ch as it goes into Position (case converted), or 0 when the position refuses it.
  char Fit(int Position, char Ch) const;
  // The first editable position at or after Position (backwards: at or before), or -1.
  int NextEditable(int Position, bool Backwards = false) const;
  // The template showing Value, which holds the literals when the mask saves them.
  std::string Format(const std::string& Value) const;
  // The value of a masked text: blanks as spaces, trailing ones dropped, the literals only
  // when the mask saves them.
  std::string ValueOf(const std::string& EditText) const;
  // The first position that must be typed and is still blank, or -1.
  int FirstMissing(const std::string& EditText) const;

 private:
  struct TPosition {
    char Literal = 0;  // the character shown, for a literal
    char Kind = 0;     // the mask character, 0 for a literal
    bool Required = false;
    TEditCharCase Case = ecNormal;
  };
  bool IsBlankAt(const std::string& EditText, int Position) const;

  std::vector<TPosition> FPositions;
  bool FSaveLiterals = true;
  bool FReverse = false;
  char FBlank = '_';
};

// The masked edit's refusal of a text that lacks a required character.
FW_EXCEPTION(EDBEditError, Exception)

class TCustomMaskEdit : public TCustomEdit {
  FW_CLASS(TCustomMaskEdit, TCustomEdit)
 public:
  explicit TCustomMaskEdit(TComponent* AOwner);
  ~TCustomMaskEdit() override;

  const std::string& EditMask() const { return FEditMask; }
  // A new mask shows the present value in its template.
  void SetEditMask(const std::string& Value);
  bool IsMasked() const { return !FEditMask.empty(); }
  // The text as edited (with a mask's literal characters and blanks).
  const std::string& EditText() const { return Text(); }
  void SetEditText(const std::string& Value) { SetText(Value); }
  // The value the text stands for (TEditMask::ValueOf); the text itself when unmasked.
  std::string EditValue() const;
  // Shows Value, in the mask's template when masked.
  void SetEditValue(const std::string& Value);

  // Whether the user may change the text now; the base always allows it.
  virtual bool EditCanModify() { return true; }
  // Puts back the text the edit had when it took the focus and clears Modified, when the
  // text was modified.
  virtual void Reset();
  // Checks the text when the edit is left: a masked text lacking a required character
  // raises EDBEditError with the caret on that character.
  virtual void ValidateEdit();

 protected:
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  // The user's changes are refused unless EditCanModify allows them; a masked edit types
  // over its template's positions.
  void DefaultHandler(TMessage& Message) override;

 private:
  // The masked edit's own typing (MaskEditTyping.cpp); true when the message was handled.
  bool HandleMaskedInput(TMessage& Message);
  void TypeMasked(char Ch);
  void BlankMasked(bool Backwards);
  // Puts Replacement over the text from First on, as the user's change.
  void ReplaceMasked(int First, const std::string& Replacement);
  // Selects the character at Position, as the masked caret shows it.
  void SelectMaskPosition(int Position);

  std::string FEditMask;
  std::string FOldValue;
};
