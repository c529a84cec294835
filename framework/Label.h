#pragma once
// The label: a line of text on its parent's surface, with no window of its own. An "&" in
// the caption underlines the next character, the label's accelerator: the accelerator
// typed with Alt focuses FocusControl, the control the label names.

#include "framework/ControlTypes.h"
#include "framework/WinControl.h"

class TCustomLabel : public TGraphicControl {
  FW_CLASS(TCustomLabel, TGraphicControl)
 public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // The label takes the size of its caption; a right-aligned label keeps its right edge.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  // Off, an "&" is shown as it is and the label has no accelerator.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // On, the parent shows through around the text.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // The character after the single "&" of the caption, upper-cased; 0 for none.
  char Accelerator() const;

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

 private:
  uint32_t TextFormat() const;
  void AdjustBounds();

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TWinControl* FFocusControl = nullptr;
  bool FShowAccelChar = true;
  bool FTransparent = false;
};

class TLabel : public TCustomLabel {
  FW_CLASS(TLabel, TCustomLabel)
 public:
  using TCustomLabel::TCustomLabel;
};
