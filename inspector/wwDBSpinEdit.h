#pragma once
// The spin edit: a numeric (or date/time) edit with a small up/down button pair at its right
// edge. Value converts the text; a click or an arrow key steps it by Increment, repeating
// while a button is held; leaving the edit brings a value outside the limits back in.

#include <memory>

#include "framework/SpeedButton.h"
#include "framework/WinControl.h"
#include "inspector/wwButtonEffects.h"
#include "inspector/wwDBCustomEdit.h"

class TNumericField;

class TTimer;
class TwwDBSpinEdit;

// A speed button that clicks repeatedly while held: after 400 ms, then every 100 ms.
class TwwTimerSpeedButton : public TSpeedButton {
  FW_CLASS(TwwTimerSpeedButton, TSpeedButton)
 public:
  explicit TwwTimerSpeedButton(TComponent* AOwner);
  ~TwwTimerSpeedButton() override;

  // Made at the first press; runs only while the button is held.
  TTimer* RepeatTimer() const { return FRepeatTimer; }
  // Holding the button repeats its click.
  bool RepeatAllowed = false;
  bool MouseInside = false;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  void TimerExpired();
  // The spin edit the button belongs to, or nil.
  TwwDBSpinEdit* SpinEdit() const;
  // With a flat or transparent look, the parent repaints behind the buttons at once.
  void RepaintButtonArea();

  TTimer* FRepeatTimer = nullptr;
};

// The up/down pair: the upper button half as high as the pair, the lower one overlapping
// it by one pixel.
class TwwSpinButton : public TWinControl {
  FW_CLASS(TwwSpinButton, TWinControl)
 public:
  explicit TwwSpinButton(TComponent* AOwner);

  TwwTimerSpeedButton* UpButton() const { return FUpButton; }
  TwwTimerSpeedButton* DownButton() const { return FDownButton; }
  bool Flat() const { return FUpButton->Flat(); }
  void SetFlat(bool Value);
  // Keeps the buttons laid out; the pair is at least 15 pixels wide.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

 protected:
  void Loaded() override;
  void WMGetDlgCode(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  void AdjustButtonSizes();
  void ButtonClick(TObject* Sender);
  TwwDBSpinEdit* SpinEdit() const;

  TwwTimerSpeedButton* FUpButton;
  TwwTimerSpeedButton* FDownButton;
};

class TwwDBSpinEdit : public TwwDBCustomEdit {
  FW_CLASS(TwwDBSpinEdit, TwwDBCustomEdit)
 public:
  explicit TwwDBSpinEdit(TComponent* AOwner);
  ~TwwDBSpinEdit() override;

  // The bound float or integer field; nil otherwise.
  TNumericField* NumberField() const;

  // The text converted, never clamped: MinValue for an empty or unconvertible text. Bound
  // to a number field, the text is read through the field's display format.
  double Value() const;
  // Clamped to the limits (unless both are 0) and written into the text.
  void SetValue(double Value);
  // The value within [MinValue, MaxValue]; unchanged when both limits are 0.
  double CheckValue(double Value) const;
  // Brings the text within the limits as leaving the edit does: a number outside them
  // becomes the nearer limit (however many digits it has), and in a plain number edit a
  // text that is no number becomes 0 held to the limits. Marks the edit modified when the
  // text changed.
  void HoldValue();

  double MinValue = 0;
  double MaxValue = 0;
  double Increment = 1.0;
  // Typing is allowed; otherwise the value changes only by stepping.
  bool EditorEnabled = true;
  // A multi-line window, so that the formatting rectangle keeps text off the buttons.
  bool LimitEditRect = false;
  TNotifyEvent BeforeUpClick;
  TNotifyEvent BeforeDownClick;
  TNotifyEvent AfterUpClick;
  TNotifyEvent AfterDownClick;
  // Set while the button pair has the edit's parent repaint behind it.
  bool EraseGuard = false;

  TwwSpinButton* Button() const { return FButton; }
  TwwButtonEffects* ButtonEffects() const { return FButtonEffects.get(); }

  // Step the value up or down (a beep when the edit may not change).
  virtual void UpClick(TObject* Sender);
  virtual void DownClick(TObject* Sender);
  // Which typed characters pass.
  virtual bool IsValidChar(char Key) const;

  bool ShowButton() const override;
  int GetButtonWidth() const override;
  int GetTextAreaRight() const override;
  void UpdateEditRect() override;

 protected:
  void Loaded() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WMSize(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMPaste(TMessage& Message) override;
  void WMCut(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;

 private:
  class TwwComboButtonEffects;

  void Step(bool Up);
  void StepDateTime(bool Up);
  void PlaceButton();
  bool HasButtonLook() const { return FButtonEffects->Flat() || FButtonEffects->Transparent(); }

  TwwSpinButton* FButton = nullptr;
  std::unique_ptr<TwwButtonEffects> FButtonEffects;
};
