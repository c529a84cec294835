#pragma once
// The push button: a windowed control showing its caption on a button face. It clicks when
// pressed and released over it, or on Space while it has the focus; a click hands the
// button's ModalResult to its form. Through the form's dialog keys, Enter clicks the default
// button (or the focused button) and Escape the cancel button.

#include "framework/Dialogs.h"
#include "framework/WinControl.h"

class TButton : public TCustomControl {
  FW_CLASS(TButton, TCustomControl)
 public:
  explicit TButton(TComponent* AOwner);

  // Enter clicks this button while no other button has the focus.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  // Escape clicks this button.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Given to the form by every click; a modal form closes on a result other than mrNone.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Enter clicks this button: it has the focus, or it is the default and no other button
  // has the focus. Drawn with a dark outline.
  bool IsActive() const;

  void Click() override;

 protected:
  void Paint() override;
  // The caption (or, in a descendant, glyph and caption) inside the face's rectangle R,
  // moved by Offset while the button is pushed.
  virtual void PaintContent(TCanvas* Canvas, const TRect& R, int Offset);
  // Draws Text at (X, Y), embossed when the button is disabled.
  void PaintCaption(TCanvas* Canvas, int X, int Y);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void CMDialogKey(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

  // Drawn pushed in: the mouse holds it down over it, or Space does.
  bool Pushed() const { return (FMouseDown && FMouseInside) || FSpaceDown; }

 private:
  void SetPushed(bool MouseDown, bool MouseInside, bool SpaceDown);

  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FSpaceDown = false;
};
