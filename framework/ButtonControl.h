#pragma once
// The common ground of the check box and the radio button: a windowed control that is pressed
// by the left button or Space and reports a click as CN_COMMAND (BN_CLICKED) when released
// over it. The pressing runs in DefaultHandler, so a descendant can take it over; an
// owner-drawn descendant (BS_OWNERDRAW in its window style) is asked to paint through
// CN_DRAWITEM, with the control's Canvas on the target.

#include <cstdint>

#include "framework/ControlTypes.h"
#include "framework/WinControl.h"

// taLeftJustify puts the caption left of the glyph, taRightJustify right of it.
using TLeftRight = TAlignment;

// Button messages: BM_SETCHECK carries the new state in WParam, BM_GETCHECK answers it.
constexpr unsigned BM_GETCHECK = 0x00F0;
constexpr unsigned BM_SETCHECK = 0x00F1;
// The notification code of a click, in WParam of CN_COMMAND.
constexpr intptr_t BN_CLICKED = 0;
// Button types: the low four bits of the window style.
constexpr uint32_t BS_3STATE = 0x5;
constexpr uint32_t BS_RADIOBUTTON = 0x4;
constexpr uint32_t BS_OWNERDRAW = 0xB;
constexpr uint32_t BS_TYPEMASK = 0xF;

class TButtonControl : public TCustomControl {
  FW_CLASS(TButtonControl, TCustomControl)
 public:
  explicit TButtonControl(TComponent* AOwner);

  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value);

 protected:
  // Painting runs through Paint; descendants may disable the clicks a state change fires.
  bool ClicksDisabled = false;

  // The window's button type (BS_OWNERDRAW for an owner-drawn descendant), made or not.
  uint32_t ButtonType();
  // An owner-drawn button is asked to paint (CN_DRAWITEM); true when it was.
  bool PaintOwnerDrawn();
  // The glyph drawn by DrawFrameControl with GlyphFlags (plus the pushed and inactive
  // looks), beside the caption and its focus rectangle.
  void PaintStandard(uint32_t GlyphFlags);
  // The glyph is drawn while the left button or Space holds it down.
  bool Pushed() const { return (FMouseDown && FMouseInside) || FSpacePressed; }
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  virtual void CNCommand(TMessage& Message) {}
  void CMTextChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

 private:
  void SetPressed(bool MouseDown, bool MouseInside, bool SpacePressed);
  void PressBehaviour(TMessage& Message);

  TLeftRight FAlignment = taRightJustify;
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FSpacePressed = false;
};
