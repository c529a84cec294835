#pragma once
// The frame of the library's edit controls. When enabled it stands in for the control's
// border: drawn sides whose set and edge style differ between the focused and the unfocused
// state. It can also let the parent show through the unfocused control and draw the frame in
// its focus style while the mouse is over the control. A frame is never effective inside a
// grid, where the cell lines frame the control. The sides, styles and the geometry they imply
// are shared with the fc library's frame (framework/EditFrameStyle.h).

#include <cstdint>
#include <string_view>

#include "framework/Color.h"
#include "framework/EditFrameStyle.h"
#include "framework/Persistent.h"
#include "framework/Set.h"
#include "framework/Types.h"

class TCanvas;
class TComponent;
class TControl;
class TWinControl;
class TwwButtonEffects;

using TwwEditFrameEnabledType = TEditFrameEnabledType;
using TwwEditFrameEnabledSet = TEditFrameEnabledSet;
using TwwEditFocusStyle = TEditFocusStyle;

class TwwEditFrame : public TPersistent {
  FW_CLASS(TwwEditFrame, TPersistent)
 public:
  // The framed control is the owner when that is a windowed control.
  explicit TwwEditFrame(TComponent* AOwner);

  // A frame source is copied (AssignFrame without force); any other source is refused.
  void Assign(TPersistent* Source) override;
  // Copies Enabled and Transparent, and the other settings when Force is set or this
  // frame is enabled afterwards.
  void AssignFrame(TwwEditFrame* Source, bool Force);
  // Where the text starts inside the control in the focused or unfocused state.
  virtual void GetTextOffsets(bool Focused, int& Left, int& Top) const;

  TWinControl* Control() const { return FControl; }

  // Enabling sets the edit's BorderStyle to bsNone (disabling leaves it) and adjusts the
  // height of an auto-sized edit; the control repaints.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TwwEditFrameEnabledSet NonFocusBorders() const { return FNonFocusBorders; }
  void SetNonFocusBorders(TwwEditFrameEnabledSet Value);
  TwwEditFrameEnabledSet FocusBorders() const { return FFocusBorders; }
  void SetFocusBorders(TwwEditFrameEnabledSet Value);
  TwwEditFocusStyle NonFocusStyle() const { return FNonFocusStyle; }
  void SetNonFocusStyle(TwwEditFocusStyle Value);
  // The unfocused control shows its parent behind it.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  TwwEditFocusStyle FocusStyle = efsFrameBox;
  // Added to the text's offsets in both states.
  int NonFocusTextOffsetX = 0;
  int NonFocusTextOffsetY = 0;
  // The invalidations over the parent erase its background.
  bool EraseOnRepaint = false;
  // While the mouse is over the unfocused control its frame is drawn in the focus style.
  bool MouseEnterSameAsFocus = false;
  // Extra height added by AdjustFrameHeight.
  int AutoSizeHeightAdjust = 0;
  // Colours of the unfocused edit (clNone: unchanged).
  TColor NonFocusTransparentFontColor = clNone;
  TColor NonFocusColor = clNone;
  TColor NonFocusFontColor = clNone;
  // The control's next window creation makes a transparent window.
  bool PendingTransparent = false;

  // Enabled, framing a control that does not sit in a grid.
  bool IsFrameEffective() const;
  static bool IsFlatFrameStyle(TwwEditFocusStyle Style);
  // Insets of the formatting rectangle of an edit with an enabled frame (focus settings).
  void GetFrameMargins(TRect& Rect) const;
  // Sets the control's height from its font and border.
  void AdjustFrameHeight();
  // Repaints the band between the control's bounds and its text on the parent (or the
  // whole client area), so that a transparent control shows what lies behind it.
  void InvalidateFrameArea(bool WholeClient, bool EditTextArea, bool Erase);
  // Repaints after a change of the unfocused sides.
  void RepaintAfterBorderChange();
  // A transparent frame needs a window made without WS_CLIPCHILDREN on the parent.
  void RecreateForTransparency();

 private:
  TWinControl* FControl = nullptr;
  bool FEnabled = false;
  TwwEditFrameEnabledSet FNonFocusBorders{efBottomBorder};
  TwwEditFrameEnabledSet FFocusBorders{efLeftBorder, efTopBorder, efRightBorder, efBottomBorder};
  TwwEditFocusStyle FNonFocusStyle = efsFrameBox;
  bool FTransparent = false;
};

// Draws the frame's sides for the focus state on Canvas, over the control's client rectangle.
void DrawEditFrame(TWinControl* Control, TwwEditFrame* Frame, TCanvas* Canvas, bool Focused);
// Draws the frame's sides for the focus state over the whole window of the control; nothing
// when no side is selected.
void PaintFrameEdge(TWinControl* Control, TwwEditFrame* Frame, TCanvas* DC, bool Focused);
// Paints the frame of a framed control of another class over its border (on DC, or the
// control's own surface for nil): 1 when the frame is not effective, else 0.
int PaintFrameBorder(TwwEditFrame* Frame, bool Focused, bool KeepTransparent, TCanvas* DC);
// Repaints the control's rectangle on its parent, and on further ancestors while they are
// transparent themselves.
void InvalidateTransparent(TWinControl* Control, bool Flag);
// The control's parent has a transparent window.
bool IsParentTransparent(const TWinControl* Control);

// Published properties of controls of any class, by name (nil, false or nothing when the
// class has none).
TwwEditFrame* GetFrameProperty(TObject* Control);
TwwButtonEffects* GetButtonEffectsProperty(TObject* Control);
bool GetAutoSizeProperty(TObject* Control);
void SetOrdPropertyByName(TObject* Control, std::string_view Name, int64_t Value);
