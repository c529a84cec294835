/*
 * Keeps the settings of an edit control's drawn frame, applies changes to the control and paints
 * the frame. The setters store a value first and then repaint, resize or recreate the window,
 * mostly for edit controls only. Painting goes through one helper that picks sides and style by
 * focus state and hands them to the shared drawing code. Properties of the framed control, such as
 * its border style, are reached by name through type information, so the code works with control
 * classes it does not know.
 */
#include "inspector/wwEditFrame.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/TypInfo.h"
#include "inspector/wwButtonEffects.h"
#include "inspector/wwCommon.h"

namespace {

template <class T>
T* ObjectProperty(TObject* Control, std::string_view Name) {
  // A property that is missing, is not an object, has no getter or holds an object of another
  // class gives nullptr.
  const TPropInfo* info = GetPropInfo(Control, Name);
  if (!info || info->Kind != tkClass || !info->GetObject) return nullptr;
  return dynamic_cast<T*>(info->GetObject(Control));
}

// Draws the sides of the frame's state over R.
void DrawFrameSides(TwwEditFrame* Frame, TCanvas* Canvas, TRect R, bool Focused) {
  TwwEditFrameEnabledSet borders = Focused ? Frame->FocusBorders() : Frame->NonFocusBorders();
  TwwEditFocusStyle style = Focused ? Frame->FocusStyle : Frame->NonFocusStyle();
  // With no right side drawn on a transparent frame, the remaining sides stop two pixels short: a
  // rectangle ending at 100 is drawn to 98.
  if (!borders.Contains(efRightBorder) && Frame->Transparent()) R.Right -= 2;
  DrawEditFrameSides(Canvas, R, borders, style);
}

// A null control gives false, so setters that test this first also work on a frame without a
// control.
bool IsEditControl(const TWinControl* Control) {
  return dynamic_cast<const TCustomEdit*>(Control) != nullptr;
}

// The published settings, by which the fc library's frame takes a frame of this class over.
const bool EditFramePublished = [] {
  using F = TwwEditFrame;
  auto flag = [](const char* name, auto get, auto set) {
    PublishOrdProp<F>(name, tkEnumeration, get, set);
  };
  auto number = [](const char* name, auto get, auto set) {
    PublishOrdProp<F>(name, tkInteger, get, set);
  };
  flag(
      "Enabled", [](F* f) { return f->Enabled(); }, [](F* f, int64_t v) { f->SetEnabled(v != 0); });
  flag(
      "Transparent", [](F* f) { return f->Transparent(); },
      [](F* f, int64_t v) { f->SetTransparent(v != 0); });
  number(
      "AutoSizeHeightAdjust", [](F* f) { return f->AutoSizeHeightAdjust; },
      [](F* f, int64_t v) { f->AutoSizeHeightAdjust = static_cast<int>(v); });
  // A set of sides travels as one byte inside the integer property. Writing goes through the
  // setter, so the control repaints as it does for a direct change.
  number(
      "FocusBorders", [](F* f) { return EditFrameSidesToByte(f->FocusBorders()); },
      [](F* f, int64_t v) { f->SetFocusBorders(EditFrameSidesFromByte(static_cast<uint8_t>(v))); });
  number(
      "NonFocusBorders", [](F* f) { return EditFrameSidesToByte(f->NonFocusBorders()); },
      [](F* f, int64_t v) {
        f->SetNonFocusBorders(EditFrameSidesFromByte(static_cast<uint8_t>(v)));
      });
  flag(
      "FocusStyle", [](F* f) { return f->FocusStyle; },
      [](F* f, int64_t v) { f->FocusStyle = static_cast<TwwEditFocusStyle>(v); });
  flag(
      "NonFocusStyle", [](F* f) { return f->NonFocusStyle(); },
      [](F* f, int64_t v) { f->SetNonFocusStyle(static_cast<TwwEditFocusStyle>(v)); });
  number(
      "NonFocusTextOffsetX", [](F* f) { return f->NonFocusTextOffsetX; },
      [](F* f, int64_t v) { f->NonFocusTextOffsetX = static_cast<int>(v); });
  number(
      "NonFocusTextOffsetY", [](F* f) { return f->NonFocusTextOffsetY; },
      [](F* f, int64_t v) { f->NonFocusTextOffsetY = static_cast<int>(v); });
  number(
      "NonFocusTransparentFontColor", [](F* f) { return f->NonFocusTransparentFontColor; },
      [](F* f, int64_t v) { f->NonFocusTransparentFontColor = static_cast<TColor>(v); });
  number(
      "NonFocusColor", [](F* f) { return f->NonFocusColor; },
      [](F* f, int64_t v) { f->NonFocusColor = static_cast<TColor>(v); });
  number(
      "NonFocusFontColor", [](F* f) { return f->NonFocusFontColor; },
      [](F* f, int64_t v) { f->NonFocusFontColor = static_cast<TColor>(v); });
  flag(
      "MouseEnterSameAsFocus", [](F* f) { return f->MouseEnterSameAsFocus; },
      [](F* f, int64_t v) { f->MouseEnterSameAsFocus = v != 0; });
  // The value only gives the constant an initializer; running it at program start is what
  // registers the properties.
  return true;
}();

}  // namespace

// An owner that is null or not a windowed control leaves FControl null, which the methods must
// allow for.
TwwEditFrame::TwwEditFrame(TComponent* AOwner) : FControl(dynamic_cast<TWinControl*>(AOwner)) {}

void TwwEditFrame::Assign(TPersistent* Source) {
  if (auto* frame = dynamic_cast<TwwEditFrame*>(Source)) return AssignFrame(frame, false);
  TPersistent::Assign(Source);
}

void TwwEditFrame::AssignFrame(TwwEditFrame* Source, bool Force) {
  SetEnabled(Source->Enabled());
  SetTransparent(Source->Transparent());
  // FEnabled already holds the source's value here, so an unforced copy from a disabled frame
  // stops after the two settings above.
  if (!Force && !FEnabled) return;
  EraseOnRepaint = Source->EraseOnRepaint;
  MouseEnterSameAsFocus = Source->MouseEnterSameAsFocus;
  AutoSizeHeightAdjust = Source->AutoSizeHeightAdjust;
  SetFocusBorders(Source->FocusBorders());
  SetNonFocusBorders(Source->NonFocusBorders());
  FocusStyle = Source->FocusStyle;
  SetNonFocusStyle(Source->NonFocusStyle());
  NonFocusTextOffsetX = Source->NonFocusTextOffsetX;
  NonFocusTextOffsetY = Source->NonFocusTextOffsetY;
  NonFocusTransparentFontColor = Source->NonFocusTransparentFontColor;
  NonFocusColor = Source->NonFocusColor;
  NonFocusFontColor = Source->NonFocusFontColor;
}

void TwwEditFrame::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  // For other controls the flag is only stored; their border, height and painting stay untouched.
  if (!IsEditControl(FControl)) return;
  // This must precede the height adjustment, which reads BorderStyle back from the control.
  if (Value) SetOrdPropertyByName(FControl, "BorderStyle", bsNone);
  if (GetAutoSizeProperty(FControl)) AdjustFrameHeight();
  FControl->Invalidate();
}

void TwwEditFrame::SetTransparent(bool Value) {
  if (Value != FTransparent) {
    // Set before the call below, because recreating the window is what takes this flag up.
    PendingTransparent = Value;
    FTransparent = Value;
    RecreateForTransparency();
  }
  // This stands outside the change test, so a rich edit that has a window is recreated even when
  // the value stays the same.
  if (FControl && FControl->HandleAllocated() && FControl->InheritsFrom("TwwCustomRichEdit"))
    FControl->RecreateWnd();
}

void TwwEditFrame::SetFocusBorders(TwwEditFrameEnabledSet Value) {
  if (Value == FFocusBorders) return;
  FFocusBorders = Value;
  if (IsEditControl(FControl)) FControl->Invalidate();
}

void TwwEditFrame::SetNonFocusBorders(TwwEditFrameEnabledSet Value) {
  if (Value == FNonFocusBorders) return;
  FNonFocusBorders = Value;
  // The edit test also guards against a null control, which RepaintAfterBorderChange does not
  // check itself.
  if (IsEditControl(FControl)) RepaintAfterBorderChange();
}

void TwwEditFrame::SetNonFocusStyle(TwwEditFocusStyle Value) {
  if (Value == FNonFocusStyle) return;
  FNonFocusStyle = Value;
  if (IsEditControl(FControl)) FControl->Invalidate();
}

bool TwwEditFrame::IsFrameEffective() const { return FEnabled && FControl && !IsInGrid(FControl); }

bool TwwEditFrame::IsFlatFrameStyle(TwwEditFocusStyle Style) { return IsThinFrameStyle(Style); }

void TwwEditFrame::GetTextOffsets(bool Focused, int& Left, int& Top) const {
  if (Focused)
    EditFrameTextOffsets(FFocusBorders, FocusStyle, Left, Top);
  else
    EditFrameTextOffsets(FNonFocusBorders, FNonFocusStyle, Left, Top);
  Left += NonFocusTextOffsetX;
  Top += NonFocusTextOffsetY;
}

void TwwEditFrame::GetFrameMargins(TRect& Rect) const {
  EditFrameMargins(FFocusBorders, FocusStyle, Rect);
}

void TwwEditFrame::AdjustFrameHeight() {
  if (!FControl) return;
  const bool noBorder = GetOrdPropByName(FControl, "BorderStyle") == bsNone;
  const bool ctl3D = GetOrdPropByName(FControl, "Ctl3D") != 0;
  // The extra height counts only while the frame is enabled; a disabled one passes 0.
  FControl->SetHeight(
      EditFrameHeight(*FControl->Font(), noBorder, ctl3D, FEnabled ? AutoSizeHeightAdjust : 0));
}

// Takes one of three ways: a transparent parent is invalidated along with its ancestors, a
// non-windowed control under the corner makes the parent repaint, and otherwise the band is filled
// directly with the parent's colour. The rectangle b is in the parent's coordinates, while e and
// area are in the control's own.
void TwwEditFrame::InvalidateFrameArea(bool WholeClient, bool EditTextArea, bool Erase) {
  if (!FControl || !FControl->Parent()) return;
  TWinControl* parent = FControl->Parent();
  TRect b = FControl->BoundsRect();
  TRect e{};
  FControl->Perform(EM_GETRECT, 0, PointerParam(&e));
  const bool noLeft = !FNonFocusBorders.Contains(efLeftBorder);
  if (!WholeClient) {
    // Leaves out the two-pixel frame on each side; the left strip is given back when no left side
    // is drawn there.
    InflateRect(b, -2, -2);
    if (noLeft) b.Left -= 2;
    if (!EditTextArea) {
      b.Bottom += 2;
    } else if (!HasBorderStyle(FControl)) {
      bool roomForButton = GetButtonEffectsProperty(FControl) && FControl->Width() - e.Right > 8;
      // Ends the area just past the text. With b.Left 12, e.Right 80 and a control 100 wide with
      // button effects, 20 pixels remain, more than 8, so b.Right becomes 12 + 80 + 3 = 95.
      b.Right = b.Left + e.Right + (roomForButton ? 3 : 1);
    }
  }
  if (IsParentTransparent(FControl)) return InvalidateTransparent(FControl, false);
  TControl* under = parent->ControlAtPos({FControl->Left(), FControl->Top()}, true, false);
  // A non-windowed control paints on the parent's surface, so a plain colour fill would hide it;
  // the parent has to redraw.
  if (under && !dynamic_cast<TWinControl*>(under))
    return parent->InvalidateRect(&b, EraseOnRepaint);
  TRect area = FControl->ClientRect();
  if (!WholeClient) {
    area = e;
    // A text rectangle of (2, 3, 80, 17) grows to (1, 2, 81, 18). Without a left side the left
    // edge moves on to 0, never below, and a client height of at least 21 extends the bottom to
    // 20.
    InflateRect(area, 1, 1);
    if (noLeft) area.Left = std::max(area.Left - 1, 0);
    if (FControl->ClientRect().Bottom >= e.Bottom + 4) area.Bottom += 2;
  }
  TCanvas* canvas = FControl->Surface()->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(parent->Color());
  canvas->FillRect(area);
}

void TwwEditFrame::RepaintAfterBorderChange() {
  // Sides that are no longer drawn must uncover what lies behind a transparent control, so the
  // parent repaints that area instead of the control alone.
  if (FEnabled && FTransparent && FControl->Parent()) {
    TRect bounds = FControl->BoundsRect();
    FControl->Parent()->InvalidateRect(&bounds, false);
  } else {
    FControl->Invalidate();
  }
}

void TwwEditFrame::RecreateForTransparency() {
  // Only turning transparency on for an effective frame with an existing window goes further, and
  // never at design time.
  if (!FTransparent || !IsFrameEffective() || IsDesigning(FControl) || !FControl->HandleAllocated())
    return;
  TWinControl* parent = FControl->Parent();
  if (parent && parent->HandleAllocated() && (parent->WindowStyle() & WS_CLIPCHILDREN))
    FControl->RecreateWnd();
}

// --- Drawing -------------------------------------------------------------------------------

void DrawEditFrame(TWinControl* Control, TwwEditFrame* Frame, TCanvas* Canvas, bool Focused) {
  DrawFrameSides(Frame, Canvas, Control->ClientRect(), Focused);
}

void PaintFrameEdge(TWinControl* Control, TwwEditFrame* Frame, TCanvas* DC, bool Focused) {
  if ((Focused ? Frame->FocusBorders() : Frame->NonFocusBorders()).Empty()) return;
  DrawFrameSides(Frame, DC, Rect(0, 0, Control->Width(), Control->Height()), Focused);
}

// The old border is covered first and the sides are drawn over it, so the order matters. A
// transparent frame skips the covering unless it is focused and KeepTransparent is false.
int PaintFrameBorder(TwwEditFrame* Frame, bool Focused, bool KeepTransparent, TCanvas* DC) {
  if (!Frame->IsFrameEffective()) return 1;
  TWinControl* control = Frame->Control();
  if (!DC) DC = control->Surface()->Canvas();
  if (!control->InheritsFrom("TwwCheckBox") && !control->InheritsFrom("TwwRadioButton") &&
      (!Frame->Transparent() || (Focused && !KeepTransparent))) {
    DC->Brush()->SetStyle(bsSolid);
    DC->Brush()->SetColor(control->Color());
    // Two one-pixel rings cover a border two pixels thick: for a 100 by 21 control, (0, 0, 100,
    // 21) and then (1, 1, 99, 20).
    DC->FrameRect(Rect(0, 0, control->Width(), control->Height()));
    DC->FrameRect(Rect(1, 1, control->Width() - 1, control->Height() - 1));
  }
  PaintFrameEdge(control, Frame, DC, Focused);
  return 0;
}

void InvalidateTransparent(TWinControl* Control, bool Flag) {
  TwwEditFrame* frame = GetFrameProperty(Control);
  const bool erase = frame && frame->EraseOnRepaint;
  // Each step invalidates one control's bounds on its parent and climbs while that parent is
  // transparent; the first opaque parent ends the walk. The erase choice of the starting control's
  // frame holds for all steps.
  for (TWinControl* c = Control; c && c->Parent(); c = c->Parent()) {
    TRect bounds = c->BoundsRect();
    c->Parent()->InvalidateRect(&bounds, erase);
    if (!IsParentTransparent(c)) break;
  }
}

bool IsParentTransparent(const TWinControl* Control) {
  const TWinControl* parent = Control ? Control->Parent() : nullptr;
  // The handle is tested first, so the window style is read only from a window that exists.
  return parent && parent->HandleAllocated() && (parent->WindowExStyle() & WS_EX_TRANSPARENT);
}

// --- Properties by name --------------------------------------------------------------------

TwwEditFrame* GetFrameProperty(TObject* Control) {
  return ObjectProperty<TwwEditFrame>(Control, "Frame");
}

TwwButtonEffects* GetButtonEffectsProperty(TObject* Control) {
  return ObjectProperty<TwwButtonEffects>(Control, "ButtonEffects");
}

bool GetAutoSizeProperty(TObject* Control) { return GetOrdPropByName(Control, "AutoSize") != 0; }

void SetOrdPropertyByName(TObject* Control, std::string_view Name, int64_t Value) {
  const TPropInfo* info = GetPropInfo(Control, Name);
  // A property that is missing, not ordinal or without a setter is passed over silently, so
  // callers need not know the control's class.
  if (info && info->IsOrdinal() && info->SetOrd) info->SetOrd(Control, Value);
}
