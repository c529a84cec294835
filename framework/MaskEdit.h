#pragma once
// The masked edit: the edit with an edit mask, the text it had when it took the focus, and
// the hooks its descendants refine (whether the text may change, resetting it, checking it).
// No control of this program sets an edit mask (only data-bound fields bring one); the mask
// is kept for them and IsMasked tells whether one is set.

#include <string>

#include "framework/Edit.h"

class TCustomMaskEdit : public TCustomEdit {
  FW_CLASS(TCustomMaskEdit, TCustomEdit)
 public:
  explicit TCustomMaskEdit(TComponent* AOwner);
  ~TCustomMaskEdit() override;

  const std::string& EditMask() const { return FEditMask; }
  void SetEditMask(const std::string& Value);
  bool IsMasked() const { return !FEditMask.empty(); }
  // The text as edited (with a mask's literal characters).
  const std::string& EditText() const { return Text(); }
  void SetEditText(const std::string& Value) { SetText(Value); }

  // Whether the user may change the text now; the base always allows it.
  virtual bool EditCanModify() { return true; }
  // Puts back the text the edit had when it took the focus and clears Modified, when the
  // text was modified.
  virtual void Reset();
  // Checks the text when the edit is left; the base has nothing to check.
  virtual void ValidateEdit() {}

 protected:
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  // The user's changes are refused unless EditCanModify allows them.
  void DefaultHandler(TMessage& Message) override;

 private:
  std::string FEditMask;
  std::string FOldValue;
};
