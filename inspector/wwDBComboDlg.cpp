// The combo with button: the button host and the button, their geometry and painting, the
// gestures that open and close the drop-down, and the dialog combo.

#include "inspector/wwDBComboDlg.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/SystemMetrics.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwFocus.h"

namespace {

// The look of the combo's button: a change reloads the arrow glyph.
class TwwComboButtonEffects : public TwwButtonEffects {
 public:
  using TwwButtonEffects::TwwButtonEffects;

 protected:
  // Edit() is cast without a check, so these effects may be attached only to a combo; the combo's
  // constructor passes itself.
  void RefreshButtonStyle() override {
    static_cast<TwwDBCustomCombo*>(Edit())->UpdateButtonGlyph();
  }
};

// The initializer runs at program start and registers both properties; the constant exists only to
// give that call a place to run.
const bool ComboDlgPublished = [] {
  PublishOrdProp<TwwComboDlgButton>(
      "Flat", tkEnumeration, [](TwwComboDlgButton* b) { return b->Flat(); },
      [](TwwComboDlgButton* b, int64_t v) { b->SetFlat(v != 0); });
  PublishObjectProp<TwwDBCustomCombo>("ButtonEffects",
                                      [](TwwDBCustomCombo* c) { return c->ButtonEffects(); });
  return true;
}();

bool ParentInherits(const TControl* Control, const char* Name) {
  return Control->Parent() && Control->Parent()->InheritsFrom(Name);
}

// The rectangle of a windowed control in its parent's client coordinates.
TRect RectInParent(TWinControl* Control, TWinControl* Parent) {
  // The host is a child of the combo, so its own Left and Top do not fit the grandparent. Going
  // through screen coordinates adds both offsets: a borderless combo at 100 with its host at 80
  // gives 180.
  TPoint origin = Parent->ScreenToClient(Control->ClientToScreen({0, 0}));
  return Bounds(origin.X, origin.Y, Control->Width(), Control->Height());
}

}  // namespace

// --- TBtnWinControl ------------------------------------------------------------------------

TBtnWinControl::TBtnWinControl(TwwDBCustomCombo* Combo) : TWinControl(Combo), FCombo(Combo) {
  ControlStyle.Include(csReplicatable);
  // A provisional size: a scroll bar 17 wide gives 21, one 10 wide gives 17. UpdateButtonPosition
  // later fits the host to the button.
  SetBounds(0, 0, std::max(GetSystemMetrics(SM_CXVSCROLL) + 4, 17), 17);
}

// Under a transparent frame, or in a copy painted for a grid, the background stays as it is;
// a flat or transparent button held down has the parent repaint what lies under the host.
void TBtnWinControl::WMEraseBkgnd(TMessage& Message) {
  // Set before any return, so that Windows takes the background as erased even on the paths that
  // paint nothing.
  Message.Result = 1;
  if (FCombo->EraseGuard) return;
  const bool copyInGrid = IsPaintCopyInGrid(FCombo);
  if (!copyInGrid && !FCombo->IsFrameTransparent()) return TWinControl::WMEraseBkgnd(Message);
  TwwButtonEffects* effects = FCombo->ButtonEffects();
  TWinControl* parent = FCombo->Parent();
  if (copyInGrid || !parent || !(effects->Flat() || effects->Transparent())) return;
  // Reached only for a flat or transparent button under a transparent frame; unless it is held
  // down, nothing more is repainted.
  if (FCombo->Button()->State() != bsDown) return;
  TRect r = RectInParent(this, parent);
  parent->InvalidateRect(&r, false);
  // Update paints at once and can send erase and paint messages back to the host and button. The
  // guard makes both return immediately, which ends the recursion, and it is released when the
  // method returns.
  TFlagScope eraseGuard(FCombo->EraseGuard);
  parent->Update();
}

void TBtnWinControl::CMMouseLeave(TMessage& Message) {
  TWinControl::CMMouseLeave(Message);
  // With the focus in the combo, a flat button keeps its active look wherever the mouse is, so
  // leaving it changes nothing.
  if (!FCombo->ButtonEffects()->Flat() || FCombo->EditFocused()) return;
  TWinControl* parent = FCombo->Parent();
  // Under a transparent frame the host erases nothing itself, so the parent has to redraw the
  // background before the host is painted again, or the raised edge would remain.
  if (FCombo->IsFrameTransparent() && parent) {
    if (FCombo->WindowExStyle() & WS_EX_TRANSPARENT) {
      InvalidateTransparent(FCombo, false);
    } else {
      TRect r = RectInParent(this, parent);
      parent->InvalidateRect(&r, true);
    }
  }
  Invalidate();
}

// --- TwwComboDlgButton ---------------------------------------------------------------------

TwwComboDlgButton::TwwComboDlgButton(TwwDBCustomCombo* Combo) : TSpeedButton(Combo), FCombo(Combo) {
  ControlStyle.Include(csReplicatable);
}

// The face comes either from the combo's DrawButtonFace or from the speed button, and the edge is
// drawn last so that the face cannot cover it.
void TwwComboDlgButton::Paint() {
  if (FCombo->EraseGuard) return;
  if (ControlState.Contains(csPaintCopy) && IsInGrid(FCombo)) return;
  TRect r = ClientRect();
  bool defaultPaint = true;
  FCombo->MouseInButton = MouseInControl();
  const bool inDataGrid = ParentInherits(FCombo, "TwwDBGrid");
  // In a data grid the button counts as active all the time, so even a flat one shows its edge
  // there.
  const bool active = MouseInControl() || FCombo->EditFocused() || inDataGrid;
  TwwButtonEffects* effects = FCombo->ButtonEffects();
  // An idle button that has a glyph is left to the speed button. So is a transparent arrow button
  // in any state, since its arrow is the glyph loaded by UpdateButtonGlyph.
  if ((Glyph()->Empty() || active) &&
      !(effects->Transparent() && FCombo->ButtonStyle() == cbsDownArrow))
    FCombo->DrawButtonFace(Canvas(), r, FState, FCombo->ControlState, defaultPaint);
  if (defaultPaint) TSpeedButton::Paint();
  if (active || !effects->Flat())
    Canvas()->DrawEdge(r, FState == bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void TwwComboDlgButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // With the flag on, the press only changes the button's state, and opening is left to the click,
  // which arrives in ButtonClick through OnClick.
  if (FCombo->ExtensionFlags[2])
    TSpeedButton::MouseDown(Button, Shift, X, Y);
  else
    PressActs(Button, Shift, X, Y);
}

// The press opens the drop-down (or closes a shown one) at once.
void TwwComboDlgButton::PressActs(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Read before the focus moves and before the inherited handler runs, since either may change the
  // state. The test after the press needs the state from before it.
  const bool wasDropped = FCombo->IsDroppedDown();
  // A shown drop-down is closed only once the combo has the focus; if it cannot get it, the press
  // is dropped.
  if (wasDropped && !FCombo->Focused()) {
    if (CanTakeFocus(FCombo)) FCombo->SetFocus();
    if (!FCombo->Focused()) return;
  }
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  // Shows the pressed face now, because DropDown may not return until a dialog is closed.
  if (!IsParentTransparent(FCombo)) Update();
  // If the inherited press has already opened the drop-down, going on would close it again at
  // once.
  if (!wasDropped && FCombo->IsDroppedDown()) return;
  if (FCombo->IsDroppedDown())
    FCombo->CloseUp(true);
  else
    FCombo->DropDown();
}

void TwwComboDlgButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  FCombo->RepaintComboButtonArea();
}

// --- TwwDBCustomCombo ----------------------------------------------------------------------

TwwDBCustomCombo::TwwDBCustomCombo(TComponent* AOwner) : TwwDBCustomEdit(AOwner) {
  // The order matters: the button takes its height from the host and is then parented to it, and
  // the effects need the finished button.
  FBtnParent = new TBtnWinControl(this);
  FBtnParent->SetParent(this);
  FButton = new TwwComboDlgButton(this);
  FButton->SetBounds(0, 0, FBtnParent->Width(), FBtnParent->Height());
  FButton->SetWidth(AutomaticButtonWidth());
  FButton->SetParent(FBtnParent);
  FButton->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
  FButtonEffects = std::make_unique<TwwComboButtonEffects>(this, FButton);
}

TwwDBCustomCombo::~TwwDBCustomCombo() {
  // The effects were given the button, so they go first. The host is not deleted here, as the
  // combo owns it as a component.
  FButtonEffects.reset();
  delete FButton;
}

int TwwDBCustomCombo::AutomaticButtonWidth() const {
  return std::max(GetSystemMetrics(SM_CXVSCROLL), 15);
}

void TwwDBCustomCombo::SetStyle(TwwDBLookupComboStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

void TwwDBCustomCombo::SetButtonStyle(TwwComboButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  UpdateButtonGlyph();
  FButton->Invalidate();
}

void TwwDBCustomCombo::SetButtonWidth(int Value) {
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  // The button's width is the source for the layout: UpdateButtonPosition sizes the host from it,
  // so it must be set first. Setting 0 brings the automatic width back.
  FButton->SetWidth(Value != 0 ? Value : AutomaticButtonWidth());
  UpdateButtonPosition();
}

TBitmap* TwwDBCustomCombo::ButtonGlyph() const { return FButton->Glyph(); }

void TwwDBCustomCombo::SetButtonGlyph(TBitmap* Value) {
  FButton->SetGlyph(Value);
  Invalidate();
}

void TwwDBCustomCombo::SetLimitEditRect(bool Value) {
  if (Value == FLimitEditRect) return;
  FLimitEditRect = Value;
  // The multi-line style is chosen in CreateParams, so a change takes effect only in a newly
  // created window.
  RecreateWnd();
}

bool TwwDBCustomCombo::ShowButton() const { return FBtnParent->Visible(); }

void TwwDBCustomCombo::SetShowButton(bool Value) {
  if (Value == ShowButton()) return;
  FBtnParent->SetVisible(Value);
  const TComponent* owner = Owner();
  // While the owner is loading, the text rectangle is left alone; Loaded lays out the button and
  // the text together.
  if (!owner || !owner->ComponentState().Contains(csLoading)) UpdateEditRect();
  Invalidate();
}

bool TwwDBCustomCombo::IsEditStyle() const { return FStyle != csDropDownList || IsDroppedDown(); }

int TwwDBCustomCombo::GetButtonWidth() const { return FBtnParent->Width(); }

int TwwDBCustomCombo::GetTextAreaRight() const { return FBtnParent->Left() - 1; }

void TwwDBCustomCombo::Loaded() {
  if (FButtonWidth == 0) FButton->SetWidth(AutomaticButtonWidth());
  if (Parent() || Owner()) UpdateButtonPosition();
  TwwDBCustomEdit::Loaded();
}

void TwwDBCustomCombo::CreateParams(TCreateParams& Params) {
  TwwDBCustomEdit::CreateParams(Params);
  // Without ES_WANTRETURN, Enter adds no line break even when the edit is multi-line.
  // WS_CLIPCHILDREN keeps the edit's own painting off the button host.
  Params.Style = (Params.Style & ~(ES_WANTRETURN | ES_AUTOVSCROLL)) | WS_CLIPCHILDREN;
  if (FLimitEditRect || UseRightToLeftAlignment()) Params.Style |= ES_MULTILINE;
}

// Works from the button outwards: its width gives the host's rectangle, the host's height gives
// the button's, and the text rectangle comes last because it ends at the host's left side.
void TwwDBCustomCombo::UpdateButtonPosition() {
  const int m = Frame()->IsFrameEffective() ? 2 : 0;
  const int w = FButton->Width();
  FBtnParent->SetBoundsRect(ComboButtonHostRect(this, w, m, BorderStyle() == bsSingle && Ctl3D()));
  // Borderless, the button covers the host's top line.
  if (BorderStyle() == bsNone)
    FButton->SetBounds(0, -1, w, FBtnParent->Height() + 1);
  else
    FButton->SetBounds(0, 0, w, FBtnParent->Height());
  UpdateEditRect();
}

void TwwDBCustomCombo::UpdateEditRect() {
  // Laid out from the left, then mirrored right to left (the button at the left).
  const int hostLeft = LayoutInClient(this, FBtnParent->BoundsRect()).Left;
  // With the host at 80 the text ends at 78. With the button hidden it ends 2 short of the client
  // width instead.
  TRect r = Rect(0, 0, ShowButton() ? hostLeft - 2 : ClientWidth() - 2, ClientHeight() + 1);
  if (Frame()->IsFrameEffective()) {
    Frame()->GetFrameMargins(r);
  } else if (BorderStyle() == bsNone) {
    r.Left = r.Top = IsInInspector(this) ? 1 : 2;
  }
  r = LayoutInClient(this, r);
  // Windows honours this message only in a multi-line edit, and it does not repaint; callers that
  // need a redraw invalidate the combo themselves.
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TwwDBCustomCombo::UpdateButtonGlyph() {
  if (FButtonStyle != cbsDownArrow) return;
  // An opaque arrow button that is not flat needs no glyph, since DrawButtonFace draws its arrow.
  // The glyph must stay empty there for an idle button to reach that code.
  if (FButtonEffects->Flat() || FButtonEffects->Transparent()) LoadDropDownGlyph(FButton->Glyph());
}

void TwwDBCustomCombo::DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState ButtonState,
                                      TControlState AControlState, bool& DefaultPaint) {
  // Returning with DefaultPaint untouched lets the speed button paint the application's glyph.
  if (FButtonStyle == cbsCustom) return;
  DefaultPaint = false;
  if (FButtonStyle == cbsDownArrow) {
    DrawDropDownButtonFace(Canvas, R, ButtonState, AControlState, Enabled());
    return;
  }
  const bool flatInactive = FButton->Flat() && !FButton->MouseInControl() && !EditFocused();
  DrawEllipsisButtonFace(Canvas, R, ButtonState, Enabled(), flatInactive,
                         FButtonEffects->Transparent(), AControlState);
}

// The base only records the change and leaves InDropDown alone; in the dialog combo that flag
// falls when DropDown returns.
void TwwDBCustomCombo::CloseUp(bool Accept) {
  if (Accept) SetModified(true);
}

void TwwDBCustomCombo::RepaintButton() {
  FButton->Invalidate();
  FBtnParent->Update();
}

// The parent is painted before the button, because its repaint covers the same area and would
// otherwise wipe the button out.
void TwwDBCustomCombo::RepaintComboButtonArea() {
  TWinControl* parent = Parent();
  if (parent && (FButtonEffects->Flat() || FButtonEffects->Transparent())) {
    TRect r = RectInParent(FBtnParent, parent);
    parent->InvalidateRect(&r, false);
    if (!IsParentTransparent(this)) parent->Update();
  }
  RepaintButton();
}

// --- Messages ------------------------------------------------------------------------------

void TwwDBCustomCombo::WMSize(TMessage& Message) {
  TwwDBCustomEdit::WMSize(Message);
  UpdateButtonPosition();
}

// Inside an inspector, which paints its rows itself, the button is only marked for repaint.
void TwwDBCustomCombo::WMPaint(TMessage& Message) {
  TwwDBCustomEdit::WMPaint(Message);
  FButton->Invalidate();
  if (!IsInInspector(this)) FBtnParent->Update();
}

void TwwDBCustomCombo::CMEnabledChanged(TMessage& Message) {
  TwwDBCustomEdit::CMEnabledChanged(Message);
  FButton->SetEnabled(Enabled());
}

void TwwDBCustomCombo::CMEnter(TMessage& Message) {
  TwwDBCustomEdit::CMEnter(Message);
  // Focus gives a flat button its edge, so it is laid out and painted again here, and painted once
  // more in CMExit to take the edge away.
  if (FButtonEffects->Flat()) {
    UpdateButtonPosition();
    RepaintButton();
  }
  Invalidate();
}

void TwwDBCustomCombo::CMExit(TMessage& Message) {
  TwwDBCustomEdit::CMExit(Message);
  if (FButtonEffects->Flat()) RepaintButton();
}

// --- Keys ----------------------------------------------------------------------------------

void TwwDBCustomCombo::HandleDropDownKeys(uint16_t& Key, TShiftState Shift) {
  // Alt is also read from the keyboard, so it counts even when the caller's shift state lacks it.
  HandleDropDownKey(*this, Key, Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0);
}

// A style whose text cannot be edited consumes the keys that would edit it.
void TwwDBCustomCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The drop-down keys come first and may set Key to 0, so the inherited handler sees what is
  // left. The last step runs after it: in a closed csDropDownList combo, an editing key still
  // passes through that handler before being cleared.
  HandleDropDownKeys(Key, Shift);
  TwwDBCustomEdit::KeyDown(Key, Shift);
  if (Key != 0 && !IsEditStyle() && IsGridEditChar(static_cast<char>(Key))) Key = 0;
}

void TwwDBCustomCombo::KeyPress(char& Key) {
  if (Key == '\t' && IsMasked()) {
    Key = 0;
    return;
  }
  TwwDBCustomEdit::KeyPress(Key);
}

// --- Mouse ---------------------------------------------------------------------------------

void TwwDBCustomCombo::ButtonClick(TObject*) {
  if (IsDroppedDown()) {
    CloseUp(true);
    return;
  }
  // SetFocus may fail, so the focus is tested afterwards. In an MDI child form it is enough that
  // the combo is the form's active control.
  if (CanTakeFocus(this)) SetFocus();
  TCustomForm* form = GetParentForm(this);
  if (Focused() || (form && form->FormStyle() == fsMDIChild && form->ActiveControl() == this))
    DropDown();
}

bool TwwDBCustomCombo::ListStyleMouseDown(TWMMouse& Message) {
  // Tests the style alone, unlike IsEditStyle, which turns true while dropped down; otherwise a
  // second click in the text could not close the list.
  if (IsEditableStyle()) return false;
  // Inside a grid the combo does not take the focus itself on such a click.
  if (!ParentInherits(this, "TwwCustomDBGrid") && CanTakeFocus(this)) SetFocus();
  if (IsDroppedDown())
    CloseUp(true);
  else
    DropDown();
  // The inherited button-down handler is skipped when this returns true, so the click state and
  // the MouseDown event are supplied here.
  if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
  MouseDown(mbLeft, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
  return true;
}

void TwwDBCustomCombo::WMLButtonDown(TWMMouse& Message) {
  if (!ListStyleMouseDown(Message)) TwwDBCustomEdit::WMLButtonDown(Message);
}

void TwwDBCustomCombo::WMLButtonDblClk(TWMMouse& Message) {
  // The second press of a double click toggles the drop-down again, just as a single press would.
  if (!ListStyleMouseDown(Message)) TwwDBCustomEdit::WMLButtonDblClk(Message);
}

void TwwDBCustomCombo::WMLButtonUp(TWMMouse& Message) {
  if (!IsEditableStyle()) SetMouseCapture(false);
  TwwDBCustomEdit::WMLButtonUp(Message);
}

// --- TwwDBComboDlg -------------------------------------------------------------------------

void TwwDBComboDlg::DropDown() {
  // Without a handler nothing happens, and the combo never counts as dropped down.
  if (!OnCustomDlg) return;
  // While this is set, IsDroppedDown and IsEditStyle are true, so even a csDropDownList combo
  // counts as editable while the handler runs.
  InDropDown = true;
  Repaint();
  try {
    // The dialog's answer is written into the text, which a bound combo can only store
    // while its record is being edited.
    if (AutoEnableEdit && DataSource() && DataSource()->DataSet()) EnsureEditing();
    OnCustomDlg(this);
  } catch (...) {
    // The flag must be cleared on failure too: left set, it would make the next click call CloseUp
    // instead of opening the dialog. The exception then goes on to the caller.
    Repaint();
    InDropDown = false;
    throw;
  }
  Repaint();
  InDropDown = false;
}
