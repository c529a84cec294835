/*
 * Keeps the focused and unfocused border looks of an edit control, draws them, and repaints what
 * shows through a transparent one. The setters of TfcEditFrame store a value and then have its
 * control repainted, resized or recreated as the change requires; DrawEditFrame later reads the
 * sides and style for the current focus. Properties of other classes are reached by name, through
 * published property information to which static initialization adds the frame's own. Repaints
 * under transparent parents climb the ancestors until one is opaque. TfcButtonEffects passes its
 * two flags on to a button in the same by-name way.
 */
#include "controls/fcEditFrame.h"

#include <algorithm>

#include "framework/Edit.h"
#include "framework/Grids.h"
#include "framework/TypInfo.h"
#include "imaging/fcDrawRoutines.h"

namespace {

// The settings Assign takes over, read from either kind of frame.
struct TFrameSettings {
  bool Enabled = false;
  bool Transparent = false;
  TEditFocusStyle FocusStyle = efsFrameBox;
  TEditFocusStyle NonFocusStyle = efsFrameBox;
  TEditFrameEnabledSet FocusBorders;
  TEditFrameEnabledSet NonFocusBorders;
  // A source read by name leaves this false, and Assign then writes false to an enabled target.
  bool EraseOnInvalidate = false;
  int AutoSizeHeightAdjust = 0;
  int NonFocusTextOffsetX = 0;
  int NonFocusTextOffsetY = 0;
  TColor NonFocusTransparentFontColor = clNone;
  TColor NonFocusColor = clNone;
  TColor NonFocusFontColor = clNone;
  bool MouseEnterSameAsFocus = false;
};

TFrameSettings SettingsOf(const TfcEditFrame& F) {
  // The values are matched to the fields of TFrameSettings by position. A field added or moved
  // there must be added or moved here too, or neighbours of one type, such as the two text
  // offsets, trade places unnoticed.
  return {F.Enabled(),
          F.Transparent(),
          F.FocusStyle,
          F.NonFocusStyle(),
          F.FocusBorders(),
          F.NonFocusBorders(),
          F.EraseOnInvalidate,
          F.AutoSizeHeightAdjust,
          F.NonFocusTextOffsetX,
          F.NonFocusTextOffsetY,
          F.NonFocusTransparentFontColor,
          F.NonFocusColor,
          F.NonFocusFontColor,
          F.MouseEnterSameAsFocus};
}

int64_t OrdProp(TObject* Object, const char* Name, int64_t Default) {
  const TPropInfo* info = GetPropInfo(Object, Name);
  // Default covers a property that is missing, not ordinal or without a getter, so callers can ask
  // any class.
  return info && info->IsOrdinal() && info->GetOrd ? info->GetOrd(Object) : Default;
}

void SetOrdProp(TObject* Object, const char* Name, int64_t Value) {
  const TPropInfo* info = GetPropInfo(Object, Name);
  // A control without the property is passed over silently.
  if (info && info->IsOrdinal() && info->SetOrd) info->SetOrd(Object, Value);
}

// A frame of the option inspector's library, known only by its published settings. Its
// erase flag is not published, so it is not taken over.
TFrameSettings SettingsByName(TObject* Source) {
  TFrameSettings s;
  s.Enabled = OrdProp(Source, "Enabled", 0) != 0;
  s.Transparent = OrdProp(Source, "Transparent", 0) != 0;
  s.FocusStyle = static_cast<TEditFocusStyle>(OrdProp(Source, "FocusStyle", efsFrameBox));
  s.NonFocusStyle = static_cast<TEditFocusStyle>(OrdProp(Source, "NonFocusStyle", efsFrameBox));
  s.FocusBorders =
      EditFrameSidesFromByte(static_cast<uint8_t>(OrdProp(Source, "FocusBorders", 15)));
  s.NonFocusBorders =
      EditFrameSidesFromByte(static_cast<uint8_t>(OrdProp(Source, "NonFocusBorders", 8)));
  s.AutoSizeHeightAdjust = static_cast<int>(OrdProp(Source, "AutoSizeHeightAdjust", 0));
  s.NonFocusTextOffsetX = static_cast<int>(OrdProp(Source, "NonFocusTextOffsetX", 0));
  s.NonFocusTextOffsetY = static_cast<int>(OrdProp(Source, "NonFocusTextOffsetY", 0));
  s.NonFocusTransparentFontColor =
      static_cast<TColor>(OrdProp(Source, "NonFocusTransparentFontColor", clNone));
  s.NonFocusColor = static_cast<TColor>(OrdProp(Source, "NonFocusColor", clNone));
  s.NonFocusFontColor = static_cast<TColor>(OrdProp(Source, "NonFocusFontColor", clNone));
  s.MouseEnterSameAsFocus = OrdProp(Source, "MouseEnterSameAsFocus", 0) != 0;
  return s;
}

bool IsEditControl(const TWinControl* Control) {
  // A null Control gives false as well, so the setters can use Control after this test without a
  // null check of their own.
  return dynamic_cast<const TCustomEdit*>(Control) != nullptr;
}

bool InGrid(const TControl* Control) {
  return Control && dynamic_cast<const TCustomGrid*>(Control->Parent()) != nullptr;
}

int BorderStyleOf(TWinControl* Control) {
  if (auto* edit = dynamic_cast<TCustomEdit*>(Control)) return edit->BorderStyle();
  return static_cast<int>(OrdProp(Control, "BorderStyle", bsNone));
}

// The control's bounds in its parent without the part beyond the parent's top-left edge.
TRect VisibleBounds(const TControl* Control) {
  TRect r = Control->BoundsRect();
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  return r;
}

// The constant exists for the call that initializes it: the lambda registers the properties during
// static initialization. Settings with a setter go through it and so repaint; the plain fields are
// stored with no further effect.
const bool EditFramePublished = [] {
  auto ord = [](const char* name, TTypeKind kind, auto get, auto set) {
    PublishOrdProp<TfcEditFrame>(name, kind, get, set);
  };
  using F = TfcEditFrame;
  ord(
      "Enabled", tkEnumeration, [](F* f) { return f->Enabled(); },
      [](F* f, int64_t v) { f->SetEnabled(v != 0); });
  ord(
      "Transparent", tkEnumeration, [](F* f) { return f->Transparent(); },
      [](F* f, int64_t v) { f->SetTransparent(v != 0); });
  ord(
      "AutoSizeHeightAdjust", tkInteger, [](F* f) { return f->AutoSizeHeightAdjust; },
      [](F* f, int64_t v) { f->AutoSizeHeightAdjust = static_cast<int>(v); });
  ord(
      "FocusBorders", tkInteger, [](F* f) { return EditFrameSidesToByte(f->FocusBorders()); },
      [](F* f, int64_t v) { f->SetFocusBorders(EditFrameSidesFromByte(static_cast<uint8_t>(v))); });
  ord(
      "NonFocusBorders", tkInteger, [](F* f) { return EditFrameSidesToByte(f->NonFocusBorders()); },
      [](F* f, int64_t v) {
        f->SetNonFocusBorders(EditFrameSidesFromByte(static_cast<uint8_t>(v)));
      });
  ord(
      "FocusStyle", tkEnumeration, [](F* f) { return f->FocusStyle; },
      [](F* f, int64_t v) { f->FocusStyle = static_cast<TEditFocusStyle>(v); });
  ord(
      "NonFocusStyle", tkEnumeration, [](F* f) { return f->NonFocusStyle(); },
      [](F* f, int64_t v) { f->SetNonFocusStyle(static_cast<TEditFocusStyle>(v)); });
  ord(
      "NonFocusTextOffsetX", tkInteger, [](F* f) { return f->NonFocusTextOffsetX; },
      [](F* f, int64_t v) { f->NonFocusTextOffsetX = static_cast<int>(v); });
  ord(
      "NonFocusTextOffsetY", tkInteger, [](F* f) { return f->NonFocusTextOffsetY; },
      [](F* f, int64_t v) { f->NonFocusTextOffsetY = static_cast<int>(v); });
  ord(
      "NonFocusTransparentFontColor", tkInteger,
      [](F* f) { return f->NonFocusTransparentFontColor; },
      [](F* f, int64_t v) { f->NonFocusTransparentFontColor = static_cast<TColor>(v); });
  ord(
      "NonFocusColor", tkInteger, [](F* f) { return f->NonFocusColor; },
      [](F* f, int64_t v) { f->NonFocusColor = static_cast<TColor>(v); });
  ord(
      "NonFocusFontColor", tkInteger, [](F* f) { return f->NonFocusFontColor; },
      [](F* f, int64_t v) { f->NonFocusFontColor = static_cast<TColor>(v); });
  ord(
      "MouseEnterSameAsFocus", tkEnumeration, [](F* f) { return f->MouseEnterSameAsFocus; },
      [](F* f, int64_t v) { f->MouseEnterSameAsFocus = v != 0; });
  using B = TfcButtonEffects;
  PublishOrdProp<B>(
      "Transparent", tkEnumeration, [](B* b) { return b->Transparent(); },
      [](B* b, int64_t v) { b->SetTransparent(v != 0); });
  PublishOrdProp<B>(
      "Flat", tkEnumeration, [](B* b) { return b->Flat(); },
      [](B* b, int64_t v) { b->SetFlat(v != 0); });
  return true;
}();

}  // namespace

// --- TfcEditFrame --------------------------------------------------------------------------

TfcEditFrame::TfcEditFrame(TComponent* AControl) : Control(dynamic_cast<TWinControl*>(AControl)) {}

void TfcEditFrame::Assign(TPersistent* Source) {
  TFrameSettings s;
  if (auto* frame = dynamic_cast<TfcEditFrame*>(Source))
    s = SettingsOf(*frame);
  else if (Source && fcIsClassByName(Source->ClassInfo(), "TwwEditFrame"))
    s = SettingsByName(Source);
  else
    return TPersistent::Assign(Source);
  FocusStyle = s.FocusStyle;
  // Enabled comes before Transparent because SetTransparent recreates the window only for a frame
  // that is already enabled.
  SetEnabled(s.Enabled);
  SetTransparent(s.Transparent);
  // A disabled source passes on no more than the three settings above; the target keeps the rest
  // of its own.
  if (!FEnabled) return;
  EraseOnInvalidate = s.EraseOnInvalidate;
  AutoSizeHeightAdjust = s.AutoSizeHeightAdjust;
  SetFocusBorders(s.FocusBorders);
  SetNonFocusBorders(s.NonFocusBorders);
  SetNonFocusStyle(s.NonFocusStyle);
  NonFocusTextOffsetX = s.NonFocusTextOffsetX;
  NonFocusTextOffsetY = s.NonFocusTextOffsetY;
  NonFocusTransparentFontColor = s.NonFocusTransparentFontColor;
  NonFocusColor = s.NonFocusColor;
  NonFocusFontColor = s.NonFocusFontColor;
  MouseEnterSameAsFocus = s.MouseEnterSameAsFocus;
}

void TfcEditFrame::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  // For other kinds of control the flag is stored and nothing else happens.
  if (!IsEditControl(Control)) return;
  // The control's own border has to go, or it would show together with the frame. Disabling the
  // frame does not bring it back.
  if (Value) fcSetBorderStyleProp(Control, bsNone);
  // The height depends on both FEnabled and the border style, so it is worked out after both are
  // set.
  if (fcGetAutoSizeProp(Control)) AdjustFrameHeight();
  Control->Invalidate();
}

void TfcEditFrame::SetNonFocusBorders(TfcEditFrameEnabledSet Value) {
  FNonFocusBorders = Value;
  if (IsEditControl(Control)) RepaintFrame();
}

void TfcEditFrame::SetFocusBorders(TfcEditFrameEnabledSet Value) {
  FFocusBorders = Value;
  if (IsEditControl(Control)) Control->Invalidate();
}

void TfcEditFrame::SetNonFocusStyle(TfcEditFocusStyle Value) {
  if (Value == FNonFocusStyle) return;
  FNonFocusStyle = Value;
  if (IsEditControl(Control)) Control->Invalidate();
}

void TfcEditFrame::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // Both flags are set before the window is recreated. Turning transparency off recreates nothing,
  // as RecreateForTransparency returns at once without FTransparent.
  TransparentWindow = Value;
  RecreateForTransparency();
}

// A frame inside a grid counts as not effective even when it is enabled.
bool TfcEditFrame::IsFrameEffective() const { return FEnabled && Control && !InGrid(Control); }

void TfcEditFrame::GetTextOffsets(int& X, int& Y, bool Focused) const {
  if (Focused)
    EditFrameTextOffsets(FFocusBorders, FocusStyle, X, Y);
  else
    EditFrameTextOffsets(FNonFocusBorders, FNonFocusStyle, X, Y);
  X += NonFocusTextOffsetX;
  Y += NonFocusTextOffsetY;
}

void TfcEditFrame::GetFrameMargins(TRect& R) const {
  // The focused look is used whatever the focus is, so the margins do not change when focus moves.
  EditFrameMargins(FFocusBorders, FocusStyle, R);
}

void TfcEditFrame::AdjustFrameHeight() {
  if (!Control) return;
  const bool noBorder = BorderStyleOf(Control) == bsNone;
  const bool ctl3D = OrdProp(Control, "Ctl3D", 1) != 0;
  // The extra height counts only while the frame is enabled.
  const int height =
      EditFrameHeight(*Control->Font(), noBorder, ctl3D, FEnabled ? AutoSizeHeightAdjust : 0);
  // Setting the same height would not make the control lay itself out again.
  if (height == Control->Height()) Control->SetHeight(height - 1);
  Control->SetHeight(height);
}

void TfcEditFrame::RepaintFrame() {
  // Under a transparent frame the parent's background shows, so the parent must repaint that area;
  // invalidating the control alone would leave the old pixels there.
  if (FEnabled && FTransparent && Control->Parent()) {
    TRect bounds = Control->BoundsRect();
    Control->Parent()->InvalidateRect(&bounds, false);
  } else {
    Control->Invalidate();
  }
}

void TfcEditFrame::RecreateForTransparency() {
  if (!FTransparent || !IsFrameEffective() || Control->ComponentState().Contains(csDesigning) ||
      !Control->HandleAllocated())
    return;
  TWinControl* parent = Control->Parent();
  // A parent with WS_CLIPCHILDREN does not paint beneath its children. Without that style the
  // window can stay as it is.
  if (parent && (parent->WindowStyle() & WS_CLIPCHILDREN)) Control->RecreateWnd();
}

void TfcEditFrame::InvalidateFrameArea(bool WholeControl, bool Value) {
  if (!Control || !Control->Parent()) return;
  TWinControl* parent = Control->Parent();
  const bool noLeft = !FNonFocusBorders.Contains(efLeftBorder);
  // b is in the parent's coordinates and serves InvalidateRect; e is the text rectangle in the
  // control's own coordinates and serves the fill at the end.
  TRect b = Control->BoundsRect();
  TRect e{};
  if (!WholeControl) {
    Control->Perform(EM_GETRECT, 0, PointerParam(&e));
    const bool noBorder = BorderStyleOf(Control) == bsNone;
    if (!Value || noBorder) {
      // Two pixels on each side stay out of the rectangle. Without a left border that side returns
      // to the full bounds, so 10 to 110 becomes 10 to 108.
      InflateRect(b, -2, -2);
      if (noLeft) b.Left -= 2;
      if (noBorder && Value) b.Right = b.Left + e.Right + 1;
    }
  }
  if (IsParentTransparent(Control)) return InvalidateTransparent(Control);
  TControl* under = parent->ControlAtPos({Control->Left(), Control->Top()}, true, false);
  // A control without a window beneath the top-left corner is painted by the parent, so a fill
  // with the parent's plain colour would hide it.
  if (under && !dynamic_cast<TWinControl*>(under))
    return parent->InvalidateRect(&b, EraseOnInvalidate);
  TRect area = Control->ClientRect();
  if (!WholeControl) {
    area = e;
    // The text rectangle grows by one pixel on each side, and by one more on the left when no
    // border is there, but not below 0: a left edge of 3 becomes 1, and 1 becomes 0.
    InflateRect(area, 1, 1);
    if (noLeft) area.Left = std::max(area.Left - 1, 0);
  }
  TCanvas* canvas = Control->Surface()->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(parent->Color());
  canvas->FillRect(area);
}

// --- Routines ------------------------------------------------------------------------------

void DrawEditFrame(TWinControl* Control, TfcEditFrame* Frame, TCanvas* Canvas, bool Focused) {
  TfcEditFrameEnabledSet sides = Focused ? Frame->FocusBorders() : Frame->NonFocusBorders();
  TfcEditFocusStyle style = Focused ? Frame->FocusStyle : Frame->NonFocusStyle();
  TRect r = Control->ClientRect();
  // Only this local rectangle shrinks: a client width of 100 gives a frame 98 wide.
  if (!sides.Contains(efRightBorder) && Frame->Transparent()) r.Right -= 2;
  DrawEditFrameSides(Canvas, r, sides, style);
}

bool IsParentTransparent(const TControl* Control) {
  TWinControl* parent = Control ? Control->Parent() : nullptr;
  if (!parent) return false;
  // The two classes are matched by name, derived ones included, and must also report Transparent.
  // Other parents are judged by their extended window style, which is read only once a handle
  // exists.
  if ((parent->InheritsFrom("TfcPanel") || parent->InheritsFrom("TfcGroupBox")) &&
      fcGetTransparentProp(parent))
    return true;
  return parent->HandleAllocated() && (parent->WindowExStyle() & WS_EX_TRANSPARENT);
}

void InvalidateThroughParents(TControl* Control, bool Erase) {
  TRect r = VisibleBounds(Control);
  const TControl* passed = Control;
  for (TWinControl* p = Control->Parent(); p; p = p->Parent()) {
    p->InvalidateRect(&r, Erase);
    // The parent just invalidated is the last one needed if it is opaque, since nothing above it
    // shows through.
    if (!IsParentTransparent(passed)) break;
    // The same rectangle in the next ancestor's client coordinates.
    TPoint offset = p->Parent() ? p->Parent()->ScreenToClient(p->ClientOrigin()) : TPoint{};
    // A rectangle at (5, 5) in a parent whose client area starts at (20, 30) of the next ancestor
    // moves to (25, 35). At the topmost parent the offset is zero and the loop ends.
    OffsetRect(r, offset.X, offset.Y);
    passed = p;
  }
}

void InvalidateTransparent(TControl* Control) {
  TfcEditFrame* frame = fcGetFrameProp(Control);
  InvalidateThroughParents(Control, frame && frame->EraseOnInvalidate);
}

void fcSetBorderStyleProp(TObject* Control, int Value) {
  SetOrdProp(Control, "BorderStyle", Value);
}

bool fcGetTransparentProp(TObject* Control) { return OrdProp(Control, "Transparent", 0) != 0; }

bool fcGetAutoSizeProp(TObject* Control) { return OrdProp(Control, "AutoSize", 0) != 0; }

TfcEditFrame* fcGetFrameProp(TObject* Control) {
  const TPropInfo* info = GetPropInfo(Control, "Frame");
  // A Frame property that holds another class also ends in null, through the cast below, so
  // callers must test the result.
  if (!info || info->Kind != tkClass || !info->GetObject) return nullptr;
  return dynamic_cast<TfcEditFrame*>(info->GetObject(Control));
}

void fcSetButtonOrdProp(TObject* Button, const char* Name, int64_t Value) {
  SetOrdProp(Button, Name, Value);
}

// --- TfcButtonEffects ----------------------------------------------------------------------

TfcButtonEffects::TfcButtonEffects(TWinControl* AControl, TControl* AButton)
    : Control(AControl), Button(AButton) {}

void TfcButtonEffects::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // The button gets the two flags combined, so a transparent one is also flat, while FFlat keeps
  // what was asked for.
  fcSetButtonOrdProp(Button, "Transparent", FFlat || FTransparent);
  fcSetButtonOrdProp(Button, "Flat", FFlat || FTransparent);
  Refresh();
  if (Button) Button->Invalidate();
}

void TfcButtonEffects::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  // Switching Flat off leaves the button flat as long as FTransparent is set.
  fcSetButtonOrdProp(Button, "Flat", FFlat || FTransparent);
  Refresh();
  if (Button) Button->Invalidate();
}
