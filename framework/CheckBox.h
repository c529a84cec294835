#pragma once
// The check box: a windowed control with a box and a caption beside it. A click on it, or
// Space released while it has the focus, toggles its State (unchecked, checked and, with
// AllowGrayed, grayed). The box's own behaviour — pressing, releasing, the click it reports
// as CN_COMMAND (BN_CLICKED) — runs in DefaultHandler, so a descendant can take it over; an
// owner-drawn descendant (BS_OWNERDRAW in its window style) is asked to paint through
// CN_DRAWITEM, with the control's Canvas on the target.

#include <cstdint>

#include "framework/ControlTypes.h"
#include "framework/WinControl.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
// taLeftJustify puts the caption left of the box, taRightJustify right of it.
using TLeftRight = TAlignment;

// Button messages: BM_SETCHECK carries the new state in WParam, BM_GETCHECK answers it.
constexpr unsigned BM_GETCHECK = 0x00F0;
constexpr unsigned BM_SETCHECK = 0x00F1;
// The notification code of a click, in WParam of CN_COMMAND.
constexpr intptr_t BN_CLICKED = 0;
// Button types: the low four bits of the window style.
constexpr uint32_t BS_3STATE = 0x5;
constexpr uint32_t BS_OWNERDRAW = 0xB;
constexpr uint32_t BS_TYPEMASK = 0xF;

class TCustomCheckBox : public TCustomControl {
  FW_CLASS(TCustomCheckBox, TCustomControl)
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  // Writing stores the state, tells the window (BM_SETCHECK) and clicks (OnClick) unless
  // clicks are disabled.
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  // Toggling passes through cbGrayed between cbUnchecked and cbChecked.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value);

  // The state after this one: unchecked to checked (or grayed with AllowGrayed), grayed to
  // checked, checked to unchecked.
  TCheckBoxState NextState() const;
  // Moves to NextState.
  virtual void Toggle();
  void Click() override;

 protected:
  // Painting runs through Paint; descendants may disable the clicks State changes fire.
  bool ClicksDisabled = false;

  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  // The window's button type (BS_OWNERDRAW for an owner-drawn descendant), made or not.
  uint32_t ButtonType();
  // The box drawn while the left button or Space holds it down.
  bool Pushed() const { return (FMouseDown && FMouseInside) || FSpacePressed; }
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  virtual void CNCommand(TMessage& Message);
  void CMTextChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

 private:
  void PaintStandard();
  void SetPressed(bool MouseDown, bool MouseInside, bool SpacePressed);
  void ButtonBehaviour(TMessage& Message);

  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TLeftRight FAlignment = taRightJustify;
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FSpacePressed = false;
};
