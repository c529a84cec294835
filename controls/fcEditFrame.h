#pragma once
// The Frame of the fc library's edit-like controls (the combos) and of its panels and group
// boxes: while enabled, the control draws its sides in an edge style that differs between the
// focused and the unfocused state instead of its ordinary border, may use its own colours and
// text offsets while unfocused, and may let its parent show through while unfocused. Every
// drawing decision asks IsFrameEffective, which also keeps frames out of grid cells.
//
// TfcButtonEffects is the Flat/Transparent setting of a combo's drop-down button.
//
// The sides, styles and the geometry they imply are shared with the option inspector's edit
// frame (framework/EditFrameStyle.h); a TwwEditFrame's settings are taken over by Assign.

#include <cstdint>

#include "framework/Color.h"
#include "framework/EditFrameStyle.h"
#include "framework/Persistent.h"
#include "framework/Types.h"

class TCanvas;
class TComponent;
class TControl;
class TWinControl;

using TfcEditFocusStyle = TEditFocusStyle;
using TfcEditFrameEnabledType = TEditFrameEnabledType;
using TfcEditFrameEnabledSet = TEditFrameEnabledSet;

class TfcEditFrame : public TPersistent {
  FW_CLASS(TfcEditFrame, TPersistent)
 public:
  // The framed control is the owner when that is a window control.
  explicit TfcEditFrame(TComponent* AControl);

  // Takes the settings of another TfcEditFrame or of a frame whose class is named
  // "TwwEditFrame"; anything else is refused (EConvertError). Only FocusStyle, Enabled and
  // Transparent are taken while the frame stays disabled.
  void Assign(TPersistent* Source) override;
  // Where the text starts in the focused or unfocused look (the offsets added in both).
  virtual void GetTextOffsets(int& X, int& Y, bool Focused) const;

  // Enabling switches an edit's BorderStyle to bsNone (disabling leaves it); an auto-sized
  // edit re-fits its height; the edit repaints.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TfcEditFrameEnabledSet NonFocusBorders() const { return FNonFocusBorders; }
  void SetNonFocusBorders(TfcEditFrameEnabledSet Value);
  TfcEditFrameEnabledSet FocusBorders() const { return FFocusBorders; }
  void SetFocusBorders(TfcEditFrameEnabledSet Value);
  TfcEditFocusStyle NonFocusStyle() const { return FNonFocusStyle; }
  void SetNonFocusStyle(TfcEditFocusStyle Value);
  // Shows the parent through the unfocused control; also marks the next window as transparent.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // The framed control (not owned); nil when the owner is no window control.
  TWinControl* Control = nullptr;
  TfcEditFocusStyle FocusStyle = efsFrameBox;
  int NonFocusTextOffsetX = 0;
  int NonFocusTextOffsetY = 0;
  // Erase flag of the invalidations over transparent parents; only Assign sets it.
  bool EraseOnInvalidate = false;
  bool MouseEnterSameAsFocus = false;
  // Extra pixels AdjustFrameHeight adds while the frame is enabled.
  int AutoSizeHeightAdjust = 0;
  // Colours of the unfocused control; clNone leaves the control's own.
  TColor NonFocusTransparentFontColor = clNone;
  TColor NonFocusColor = clNone;
  TColor NonFocusFontColor = clNone;
  // The control's next window is made with WS_EX_TRANSPARENT.
  bool TransparentWindow = false;

  // Enabled, with a control whose parent is not a grid.
  bool IsFrameEffective() const;
  // The formatting rectangle of the edit inside the focused frame.
  void GetFrameMargins(TRect& R) const;
  // Fits the control's height to its font and border.
  void AdjustFrameHeight();
  // After a change of the unfocused sides.
  void RepaintFrame();
  // A transparent frame needs a new window that leaves the parent's children unclipped.
  void RecreateForTransparency();
  // Clears what lies behind a transparent unfocused control: its whole area (WholeControl)
  // or its text area.
  void InvalidateFrameArea(bool WholeControl, bool Value);

 private:
  bool FEnabled = false;
  TfcEditFrameEnabledSet FNonFocusBorders{efBottomBorder};
  TfcEditFrameEnabledSet FFocusBorders = AllEditFrameSides;
  TfcEditFocusStyle FNonFocusStyle = efsFrameBox;
  bool FTransparent = false;
};

// Draws the frame's sides of the focus state over the control's client rectangle.
void DrawEditFrame(TWinControl* Control, TfcEditFrame* Frame, TCanvas* Canvas, bool Focused);
// The control's parent is a transparent fc panel or group box, or has a transparent window.
bool IsParentTransparent(const TControl* Control);
// Invalidates the control's rectangle on its parent, and on further ancestors while the one
// just passed is transparent.
void InvalidateThroughParents(TControl* Control, bool Erase);
// InvalidateThroughParents with the erase flag of the control's Frame (false without one).
void InvalidateTransparent(TControl* Control);

// Published properties of controls of any class, by name; nothing (false, nil) when the
// class has no such property.
void fcSetBorderStyleProp(TObject* Control, int Value);
bool fcGetTransparentProp(TObject* Control);
bool fcGetAutoSizeProp(TObject* Control);
TfcEditFrame* fcGetFrameProp(TObject* Control);
void fcSetButtonOrdProp(TObject* Button, const char* Name, int64_t Value);

class TfcButtonEffects : public TPersistent {
  FW_CLASS(TfcButtonEffects, TPersistent)
 public:
  TfcButtonEffects(TWinControl* AControl, TControl* AButton);

  // The button is made flat (and, for Transparent, transparent) while either is set.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);

  // Brings the button's look up to date after a change.
  virtual void Refresh() {}

  TWinControl* Control = nullptr;
  TControl* Button = nullptr;

 private:
  bool FTransparent = false;
  bool FFlat = false;
};
