/*
 * Gives controls their common behaviour: position, inherited look, mouse handling and painting
 * without a window of their own. Messages enter through Perform or WndProc, which lets dragging
 * look first and tracks the left button, then Dispatch picks a handler; most mouse handlers run
 * DefaultHandler before the user's events. Property setters store a value and then announce it
 * with a CM_ message, so derived classes react by overriding the handler. The pointer, capture and
 * click state is shared by all controls in file-level variables, which the destructor clears of a
 * control that is going away. A graphic control draws on its parent's surface and borrows the
 * paint canvas during WM_PAINT.
 */
#include "framework/Control.h"

#include <algorithm>
#include <vector>

#include "framework/Application.h"
#include "framework/ApplicationHint.h"
#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/WinControl.h"
#include "framework/internal/ControlWindow.h"

namespace {

// The controls whose click handler is running, innermost last; a control a handler frees
// becomes nil here, and its release then ends without touching it.
std::vector<const TControl*> ClickingControls;

// These pointers own nothing; the destructor of TControl resets those that name the dying control.
TControl* CaptureControl = nullptr;
// Releases of the left button handled so far: a press sees whether its own release was let
// through while it was handled.
unsigned LeftReleases = 0;
// MouseControl is the control last reported under the pointer, EnteredControl the one last sent
// CM_MOUSEENTER. They differ while another control holds the capture.
TControl* MouseControl = nullptr;
TControl* EnteredControl = nullptr;
TPoint CursorPosition;

// The hint of the control, or of the nearest parent that has one.
std::string HintOf(const TControl* Control) {
  for (; Control; Control = Control->Parent())
    if (!Control->Hint().empty()) return Control->Hint();
  return {};
}

}  // namespace

TShiftState KeysToShiftState(unsigned Keys) {
  TShiftState shift;
  if (Keys & MK_SHIFT) shift.Include(ssShift);
  if (Keys & MK_CONTROL) shift.Include(ssCtrl);
  if (Keys & MK_ALT) shift.Include(ssAlt);
  if (Keys & MK_LBUTTON) shift.Include(ssLeft);
  if (Keys & MK_RBUTTON) shift.Include(ssRight);
  if (Keys & MK_MBUTTON) shift.Include(ssMiddle);
  return shift;
}

// "Open|Opens a file" gives "Open". Without a bar, find returns npos and substr keeps the whole
// text.
std::string GetShortHint(const std::string& Hint) { return Hint.substr(0, Hint.find('|')); }

// "Open|Opens a file" gives "Opens a file"; a hint without a bar serves as both the short and the
// long one.
std::string GetLongHint(const std::string& Hint) {
  size_t bar = Hint.find('|');
  return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

TControl* GetCaptureControl() { return CaptureControl; }
void SetCaptureControl(TControl* Control) { CaptureControl = Control; }
TPoint GetCursorPos() { return CursorPosition; }
void SetCursorPos(int X, int Y) { CursorPosition = {X, Y}; }
TControl* GetMouseControl() { return MouseControl; }

TControl* FindControlAtScreen(TPoint ScreenPos) {
  TControl* found = TopLevelControlAt(ScreenPos);
  // Goes down one level at a time, changing the point to each parent's client coordinates. It ends
  // at a control that cannot hold others or has no child at that point.
  while (auto* parent = dynamic_cast<TWinControl*>(found)) {
    TControl* child = parent->ControlAtPos(parent->ScreenToClient(ScreenPos), true, true);
    if (!child) break;
    found = child;
  }
  return found;
}

// While a control holds the capture, only it can be entered; everything else counts as
// left, so that enter and leave always come in pairs.
void SetMouseControl(TControl* Control) {
  MouseControl = Control;
  TControl* entered = CaptureControl && Control != CaptureControl ? nullptr : Control;
  if (entered != EnteredControl) {
    TControl* previous = EnteredControl;
    // Stored before any message is sent, so that a handler which moves the mouse control again
    // works from the new state.
    EnteredControl = entered;
    if (previous) GuardedCall(previous, [&] { previous->Perform(CM_MOUSELEAVE, 0, 0); });
    // The leave handler may have freed the new control or entered another one; the destructor
    // clears EnteredControl, so the comparison catches both.
    if (entered && EnteredControl == entered)
      GuardedCall(entered, [&] { entered->Perform(CM_MOUSEENTER, 0, 0); });
  }
  // The hint and cursor are set only if no handler has changed the mouse control meanwhile, as a
  // nested call has then already set them for its own.
  if (MouseControl == Control) {
    Application->SetHint(GetLongHint(HintOf(Control)));
    ShowCursorOf(Control);
  }
}

// --- TControl ------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // Catches changes made directly on the font object too, so these also stop the control from
  // following its parent's font.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FBiDiMode = Application->BiDiMode();
}

TControl::~TControl() {
  // Entries are set to nil instead of removed, because WMLButtonUp pops its own entry after the
  // click handler and reads from it whether the control is gone.
  std::replace(ClickingControls.begin(), ClickingControls.end(), static_cast<const TControl*>(this),
               static_cast<const TControl*>(nullptr));
  if (CaptureControl == this) CaptureControl = nullptr;
  if (MouseControl == this) MouseControl = nullptr;
  if (EnteredControl == this) EnteredControl = nullptr;
  DragControlFreed(this);
  ApplicationHintControlFreed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Walks up from the new parent; meeting this control there would close a loop. The check comes
  // before the old parent is left, so the exception changes nothing.
  for (TControl* p = AParent; p; p = p->FParent)
    if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes become 0, so a width of -5 is stored and compared as 0.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  // Invalidates the old place before the fields change, and as not opaque, so that the parent's
  // background can be erased where the control stood.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // The canvas origin and clip depend on the position and size, so a graphic control must bind
  // again after the fields are set.
  if (auto* self = dynamic_cast<TGraphicControl*>(this)) self->BindToParent();
  Invalidate();
  RequestAlign();
  // A plain move does not call Resize, nor does a size set while the control is loading.
  if (sized && !ComponentState().Contains(csLoading)) Resize();
}

TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  // The offsets add up along the parents: a control at (10, 20) in a parent whose origin is (100,
  // 50) starts at (110, 70).
  TPoint origin = FParent->ClientOrigin();
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint Point) const {
  TPoint origin = ClientOrigin();
  return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint Point) const {
  TPoint origin = ClientOrigin();
  return {Point.X - origin.X, Point.Y - origin.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  RequestAlign();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  RequestAlign();
}

bool TControl::IsShowing() const {
  if (!FVisible) return false;
  // Every ancestor must be visible too, and the topmost one must be a form; a control in a tree
  // without a form is not showing.
  if (FParent) return FParent->IsShowing();
  return dynamic_cast<const TCustomForm*>(this) != nullptr;
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // A colour set directly ends the following of the parent's colour; CMParentColorChanged turns it
  // on again after its own call.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  // Without a parent only the flag is kept, as there is no colour to take over.
  if (FParent) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (FParent) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject* Sender) {
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  if (Value == FShowHint) return;
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  if (FParent) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::Invalidate() { InvalidateControl(FVisible, ControlStyle.Contains(csOpaque)); }

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent) return;
  TRect bounds = BoundsRect();
  // The background is erased only when neither the control nor its parent is opaque, since an
  // opaque one covers the area itself.
  FParent->InvalidateRect(&bounds, !(IsOpaque || FParent->ControlStyle.Contains(csOpaque)));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  // The list runs from back to front, so the last entry lies on top. A control with a window of
  // its own needs that window raised as well.
  list.push_back(this);
  if (auto* self = dynamic_cast<TWinControl*>(this); self && self->Window())
    RaiseWindow(self->Window());
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (auto* self = dynamic_cast<TWinControl*>(this); self && self->Window())
    LowerWindow(self->Window());
  Invalidate();
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

intptr_t TControl::Perform(unsigned Msg, intptr_t WParam, intptr_t LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  // The message is handled before Perform returns, so the caller can use the result and must
  // expect the handlers to have run.
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& Message) {
  // A message taken by a drag goes no further, so it does not change the button state below
  // either.
  if (DragMessage(Message)) return;
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    bool doubleClick = Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK ||
                       Message.Msg == WM_MBUTTONDBLCLK;
    // A control that does not want double clicks gets a second press instead. The distance between
    // the two messages is the same for each button, so one subtraction serves all three.
    if (doubleClick && !ControlStyle.Contains(csDoubleClicks))
      Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    // Tested after the conversion above. WMCancelMode uses the flag to tell whether a press still
    // needs its release.
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
      ControlState.Include(csLButtonDown);
    else if (Message.Msg == WM_LBUTTONUP)
      ControlState.Exclude(csLButtonDown);
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_CURSORCHANGED: CMCursorChanged(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_DRAG: CMDrag(Message); break;
    default: DefaultHandler(Message); break;
  }
}

bool TControl::MouseCapture() const { return CaptureControl == this; }

void TControl::SetMouseCapture(bool Value) {
  // Turning capture off affects only this control's own; another control's capture stays.
  if (Value)
    CaptureControl = this;
  else if (CaptureControl == this)
    CaptureControl = nullptr;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // Small turns add up until a full notch is reached. With a WHEEL_DELTA of 120, three turns of 50
  // make 150: one step up, and 30 is kept for the next message.
  FWheelAccumulator += WheelDelta;
  while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
    bool down = FWheelAccumulator < 0;
    FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
    // The answer is that of the last notch; a turn that completes no notch answers false and so
    // goes on to the parent.
    handled = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  // With csNoStdEvents the message is still handled, but MouseDown and its event are skipped.
  // Shift adds what the key bits cannot tell, such as ssDouble.
  if (!ControlStyle.Contains(csNoStdEvents))
    MouseDown(Button, KeysToShiftState(Message.Keys()) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (!ControlStyle.Contains(csNoStdEvents))
    MouseUp(Button, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// Tells the form that another control took the mouse, so that a dropped-down list closes.
void TControl::SendCancelMode() {
  if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(this);
}

void TControl::ButtonDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  DefaultHandler(Message);
  DoMouseDown(Message, Button, Shift);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  DefaultHandler(Message);
  if (!ControlStyle.Contains(csNoStdEvents))
    MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// A handler that processes messages (a folder's files listed anew) may let the press's own
// release through before it returns: then no button is held to capture the mouse for, and a
// capture taken now would swallow the next click wherever it lands.
void TControl::WMLButtonDown(TWMMouse& Message) {
  SendCancelMode();
  const unsigned releases = LeftReleases;
  DefaultHandler(Message);
  // An unchanged count means that no left release was handled inside DefaultHandler, so the button
  // is still down.
  const bool held = LeftReleases == releases;
  if (ControlStyle.Contains(csCaptureMouse) && held) SetMouseCapture(true);
  if (ControlStyle.Contains(csClickEvents) && held) ControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  SendCancelMode();
  const unsigned releases = LeftReleases;
  DefaultHandler(Message);
  if (ControlStyle.Contains(csCaptureMouse) && LeftReleases == releases) SetMouseCapture(true);
  // Calls DblClick at once and leaves csClicked unset, so the release of the second press does not
  // add another Click.
  if (ControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  // Counted before anything else, so that a press still inside its DefaultHandler can see this
  // release.
  ++LeftReleases;
  DefaultHandler(Message);
  // The capture ends before Click runs, so a handler that opens a menu or another form does not
  // find the mouse still held here.
  if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (ControlState.Contains(csClicked)) {
    // Cleared before the handler runs, so a release processed inside it does not click a second
    // time.
    ControlState.Exclude(csClicked);
    // Letting go outside the control cancels the click, but MouseUp is still reported below.
    if (PtInRect(ClientRect(), {Message.XPos(), Message.YPos()})) {
      ClickingControls.push_back(this);
      Click();
      // The destructor has replaced the entry by nil if the handler freed this control; from then
      // on no member may be used, hence the return.
      const bool freed = ClickingControls.back() == nullptr;
      ClickingControls.pop_back();
      if (freed) return;
    }
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TWMMouse& Message) { ButtonDown(Message, mbRight, {}); }
void TControl::WMRButtonDblClk(TWMMouse& Message) { ButtonDown(Message, mbRight, {ssDouble}); }
void TControl::WMMButtonDown(TWMMouse& Message) { ButtonDown(Message, mbMiddle, {}); }
void TControl::WMMButtonDblClk(TWMMouse& Message) { ButtonDown(Message, mbMiddle, {ssDouble}); }

// The release of the right button opens the context menu: the control's pop-up menu, or
// else the nearest parent's, at the mouse.
void TControl::WMRButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  // MouseUp is reported before the menu opens.
  DoMouseUp(Message, mbRight);
  for (TControl* c = this; c; c = c->FParent) {
    if (!c->FPopupMenu) continue;
    // The position comes from this control even when the menu belongs to a parent, because the
    // message's coordinates are relative to this one.
    TPoint at = ClientToScreen(Point(Message.XPos(), Message.YPos()));
    c->FPopupMenu->Popup(at.X, at.Y);
    return;
  }
}

void TControl::WMMButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbMiddle);
}

// The wheel message carries the pointer in screen coordinates; an unhandled turn goes on to
// the parent.
void TControl::WMMouseWheel(TMessage& Message) {
  TShiftState shift = KeysToShiftState(Message.Keys());
  if (DoMouseWheel(shift, Message.WheelDelta(), {Message.XPos(), Message.YPos()})) {
    Message.Result = 1;
  } else if (FParent) {
    // The parameters can go to the parent unchanged, as screen coordinates need no conversion.
    Message.Result = FParent->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
  }
}

void TControl::WMCancelMode(TMessage& Message) {
  DefaultHandler(Message);
  if (MouseCapture()) {
    SetMouseCapture(false);
    // Ends the press with a made-up release at (-1, -1). That point lies outside the client area,
    // so the pressed state and a pending click are cleared without calling Click.
    if (ControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, PointToLParam(-1, -1));
  } else {
    ControlState.Exclude(csLButtonDown);
  }
}

void TControl::CMEnabledChanged(TMessage& Message) {
  // A disabled control gives up the mouse, so later messages can reach others.
  if (!FEnabled && MouseCapture()) SetMouseCapture(false);
  Invalidate();
}

void TControl::CMVisibleChanged(TMessage& Message) {
  // Passes true for visible because a control that was just hidden must have its area repainted;
  // it then counts as not opaque, so that the parent's background can show there.
  InvalidateControl(true, FVisible && ControlStyle.Contains(csOpaque));
}

void TControl::CMColorChanged(TMessage& Message) { Invalidate(); }

void TControl::CMFontChanged(TMessage& Message) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor || !FParent) return;
  SetColor(FParent->Color());
  // SetColor clears the flag as it does for a direct change, so it must be set again for the next
  // change of the parent's colour.
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont || !FParent) return;
  SetFont(FParent->Font());
  // A changed font clears the flag through FontChanged, so it is set again here.
  FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage& Message) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  // SetShowHint clears the flag when the value changes; without this line the control would follow
  // its parent only once.
  FParentShowHint = true;
}

void TControl::CMCursorChanged(TMessage& Message) {
  // The pointer's shape is updated at once only if the pointer is over this control; otherwise
  // SetMouseControl shows it on arrival.
  if (MouseControl == this) ShowCursorOf(this);
}

// --- TGraphicControl -------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

// Points the canvas at the parent's surface for drawing outside a paint. Without a parent or with
// an empty surface the canvas is left unbound and the answer is false.
bool TGraphicControl::BindToParent() {
  TWinControl* parent = Parent();
  if (!parent || parent->Surface()->Empty()) {
    FCanvas->Unbind();
    return false;
  }
  FCanvas->Bind(parent->Surface()->Canvas()->Buffer());
  // The negative origin moves the control's corner to canvas position 0: with Left 30 and
  // NonClientLeft 2, the origin's x is -32, so x 0 falls on surface column 32.
  FCanvas->SetWindowOrg({-Left() - parent->NonClientLeft(), -Top()});
  FCanvas->IntersectClipRect(ClientRect());
  return true;
}

TCanvas* TGraphicControl::Canvas() {
  // Outside a paint the parent is told which area is being drawn on through PresentArea; during
  // this control's own paint or the parent's this is skipped.
  if (!FPainting && Parent() && !Parent()->InPaint()) {
    TRect bounds = BoundsRect();
    Parent()->PresentArea(bounds);
  }
  return FCanvas.get();
}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT)
    WMPaint(Message);
  else
    TControl::Dispatch(Message);
}

// WParam is the canvas of the parent's paint, whose origin is at the control's top-left.
void TGraphicControl::WMPaint(TMessage& Message) {
  auto* dc = Message.DC();
  if (!dc) return;
  // Takes over buffer, origin and clip from the paint's canvas, replacing the binding to the
  // parent's surface until the paint ends.
  FCanvas->Bind(dc->Buffer());
  FCanvas->SetWindowOrg(dc->WindowOrg());
  FCanvas->IntersectClipRect(dc->ClipRect());
  // Lets Canvas return directly while Paint runs.
  FPainting = true;
  try {
    Paint();
  } catch (...) {
    // A failing Paint must not leave the canvas on the paint's buffer or the flag set, so both are
    // put back before the exception goes on.
    FPainting = false;
    BindToParent();
    throw;
  }
  FPainting = false;
  BindToParent();
}
