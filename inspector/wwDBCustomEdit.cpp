// The edit base: construction, window styles, the formatting rectangle, focus entry and exit,
// changes of the text, and mouse-enter highlighting.

#include "inspector/wwDBCustomEdit.h"

#include "framework/Canvas.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwGridProps.h"

namespace {

// The properties other units reach by name.
const bool CustomEditPublished = [] {
  // These registrations run once during static initialization, when the constant is set. Boolean
  // properties travel as integers: zero is false and anything else is true.
  PublishOrdProp<TwwDBCustomEdit>(
      "BorderStyle", tkEnumeration, [](TwwDBCustomEdit* e) { return e->BorderStyle(); },
      [](TwwDBCustomEdit* e, int64_t v) { e->SetBorderStyle(static_cast<TBorderStyle>(v)); });
  PublishOrdProp<TwwDBCustomEdit>(
      "AutoSize", tkEnumeration, [](TwwDBCustomEdit* e) { return e->AutoSize(); },
      [](TwwDBCustomEdit* e, int64_t v) { e->SetAutoSize(v != 0); });
  PublishOrdProp<TwwDBCustomEdit>(
      "Ctl3D", tkEnumeration, [](TwwDBCustomEdit* e) { return e->Ctl3D(); },
      [](TwwDBCustomEdit* e, int64_t v) { e->SetCtl3D(v != 0); });
  PublishOrdProp<TwwDBCustomEdit>(
      "ReadOnly", tkEnumeration, [](TwwDBCustomEdit* e) { return e->ReadOnly(); },
      [](TwwDBCustomEdit* e, int64_t v) { e->SetReadOnly(v != 0); });
  // Frame and Picture are published with a getter only, so a caller changes the object it receives
  // and cannot replace it.
  PublishObjectProp<TwwDBCustomEdit>("Frame", [](TwwDBCustomEdit* e) { return e->Frame(); });
  PublishObjectProp<TwwDBCustomEdit>("Picture", [](TwwDBCustomEdit* e) { return e->Picture(); });
  PublishStrProp<TwwDBCustomEdit>(
      "DataField", [](TwwDBCustomEdit* e) { return e->DataField(); },
      [](TwwDBCustomEdit* e, const std::string& v) { e->SetDataField(v); });
  // An object that is not a TDataSource casts to null, so assigning one has the same effect as
  // assigning no source.
  PublishReferenceProp<TwwDBCustomEdit>(
      "DataSource", [](TwwDBCustomEdit* e) { return e->DataSource(); },
      [](TwwDBCustomEdit* e, TObject* v) { e->SetDataSource(dynamic_cast<TDataSource*>(v)); });
  PublishOrdProp<TwwDBEdit>(
      "WantReturns", tkEnumeration, [](TwwDBEdit* e) { return e->WantReturns; },
      [](TwwDBEdit* e, int64_t v) { e->WantReturns = v != 0; });
  return true;
}();

// Whether one line of the edit's font fills a rectangle of the given size.
bool HoldsOneLine(const TFont* Font, int Width, int Height) {
  // The measuring canvas is a local one, so no window handle is needed. CreateParams depends on
  // that, as it asks before the window exists.
  TCanvas canvas;
  canvas.Font()->Assign(const_cast<TFont*>(Font));
  return IsSingleLineCell(&canvas, Rect(0, 0, Width, Height), 0);
}

}  // namespace

// --- TwwCustomMaskEdit ---------------------------------------------------------------------

TwwCustomMaskEdit::TwwCustomMaskEdit(TComponent* AOwner)
    : TCustomMaskEdit(AOwner),
      FPicture(std::make_unique<TwwDBPicture>(this)),
      FFrame(std::make_unique<TwwEditFrame>(this)) {}

TwwCustomMaskEdit::~TwwCustomMaskEdit() = default;

// Copies the settings into the picture this edit owns. Value is not kept, stays with the caller
// and must not be null.
void TwwCustomMaskEdit::SetPicture(TwwDBPicture* Value) {
  FPicture->SetPictureMask(Value->PictureMask);
  FPicture->SetAutoFill(Value->AutoFill);
  SetEditMask("");
}

void TwwCustomMaskEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  // Wrapping is decided by style bits that CreateParams sets, so only a new window shows the
  // change.
  RecreateWnd();
}

void TwwCustomMaskEdit::SetShowVertScrollBar(bool Value) {
  if (Value == FShowVertScrollBar) return;
  FShowVertScrollBar = Value;
  RecreateWnd();
}

void TwwCustomMaskEdit::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  RecreateWnd();
  Invalidate();
}

bool TwwCustomMaskEdit::HasPictureMask() const {
  return UsePictureMask && !Picture()->PictureMask.empty();
}

bool TwwCustomMaskEdit::IsMaskTextEmpty() const {
  // Any of these settings makes the question meaningless, and the answer is then false even for an
  // empty text.
  if (MaskStoreLiteralTemplate || HasPictureMask() || !IsMasked()) return false;
  const TEditMask mask(EditMask());
  const std::string& text = Text();
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    // With blank '_' and literal '/', "__/__/__" passes at every position and the result is true,
    // while "1_/__/__" fails at index 0. The mask's blank counts only within the mask's length, a
    // space counts anywhere, and an empty masked text is true.
    const bool blank = text[i] == ' ' || (i < mask.Length() && text[i] == mask.Blank());
    if (!blank && !mask.IsLiteral(i)) return false;
  }
  return true;
}

void TwwCustomMaskEdit::DoCheckValue(bool PassesPictureTest) {
  if (OnCheckValue) OnCheckValue(this, PassesPictureTest);
}

// A bsNone or word-wrapping edit is multi-line, so that its formatting rectangle applies.
void TwwCustomMaskEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // Both bits are cleared first, so that they end up depending only on WordWrap and WantReturns,
  // whatever the base class chose.
  Params.Style &= ~(ES_WANTRETURN | ES_AUTOVSCROLL);
  if (BorderStyle() == bsNone || FWordWrap) Params.Style |= ES_MULTILINE;
  // A multi-line edit wraps only when it does not scroll sideways, so ES_AUTOHSCROLL has to go.
  if (FWordWrap) Params.Style = (Params.Style | ES_AUTOVSCROLL) & ~ES_AUTOHSCROLL;
  if (WantReturns) Params.Style |= ES_WANTRETURN;
  if (FShowVertScrollBar) Params.Style |= WS_VSCROLL;
  // The flat look swaps the sunken client edge for a thin border. Leaving both would draw two
  // borders.
  if (BorderStyle() == bsSingle && !FCtl3D) {
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.Style |= WS_BORDER;
  }
}

void TwwCustomMaskEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  // Comes before UpdateEditRect, so that the rectangle is computed from the adjusted height.
  if (BorderStyle() == bsNone && AutoSize() && !IsInGrid(this)) FFrame->AdjustFrameHeight();
  UpdateEditRect();
}

void TwwCustomMaskEdit::UpdateEditRect() {
  // The order of the tests matters: for a borderless edit, sitting in an inspector or a grid wins
  // over an enabled frame. A client area of 100 by 20 starts as (0, 0, 99, 21). Borderless in an
  // inspector it becomes (1, 1, 99, 21), and in a grid without row lines (2, 2, 99, 21).
  TRect r = Rect(0, 0, ClientWidth() - 1, ClientHeight() + 1);
  if (BorderStyle() == bsNone && IsInInspector(this)) {
    r.Left = r.Top = 1;
  } else if (BorderStyle() == bsNone && IsInGrid(this)) {
    r.Left = 2;
    r.Top = CalcGridRowLines(Parent()) ? 1 : 2;
  } else if (FFrame->Enabled()) {
    FFrame->GetFrameMargins(r);
  } else if (BorderStyle() == bsNone) {
    r.Left = r.Top = 1;
  }
  // This message sets the rectangle without redrawing, so a caller that needs the text repainted
  // must invalidate the edit itself.
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TwwCustomMaskEdit::WMSize(TMessage& Message) {
  TCustomMaskEdit::WMSize(Message);
  UpdateEditRect();
}

void TwwCustomMaskEdit::CMFontChanged(TMessage& Message) {
  TCustomMaskEdit::CMFontChanged(Message);
  // Both inner margins go to zero, which leaves the spacing of a framed edit to the formatting
  // rectangle alone.
  if (FFrame->Enabled()) Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  const TComponent* owner = Owner();
  if (!owner || !owner->ComponentState().Contains(csLoading)) UpdateEditRect();
}

// --- TwwDBCustomEdit -----------------------------------------------------------------------

// An edit made in code keeps a read-only window until the user first edits it; one loaded
// from a form is released in Loaded.
TwwDBCustomEdit::TwwDBCustomEdit(TComponent* AOwner)
    : TwwCustomMaskEdit(AOwner), FDataLink(std::make_unique<TFieldDataLink>()) {
  // The qualified call makes only the window read-only. ReadOnly() answers from the data link,
  // whose flag is untouched, so the property still reads as the link has it.
  TCustomEdit::SetReadOnly(true);
  SetAutoSize(true);
  ControlStyle.Include(csReplicatable);
  FDataLink->Control = this;
  // Goes through ShowField and not straight to DataChange, so that the text written while showing
  // the field does not count as an edit.
  FDataLink->OnDataChange = [this](TObject*) { ShowField(); };
  FDataLink->OnEditingChange = [this](TObject*) { EditingChange(); };
  FDataLink->OnUpdateData = [this](TObject*) { UpdateData(); };
}

TwwDBCustomEdit::~TwwDBCustomEdit() {
  // The handlers are detached before the link is destroyed, so that nothing it does on the way out
  // can call back into a half-destroyed edit.
  FDataLink->OnDataChange = nullptr;
  FDataLink->OnEditingChange = nullptr;
  FDataLink->OnUpdateData = nullptr;
  FDataLink.reset();
}

void TwwDBCustomEdit::Loaded() {
  TwwCustomMaskEdit::Loaded();
  CheckFieldMaxLength();
  if (!IsBound() && !ReadOnly()) TCustomEdit::SetReadOnly(false);
}

bool TwwDBCustomEdit::ReadOnly() const { return FDataLink->ReadOnly(); }

// With a dataset attached the window's state follows the dataset's editing instead.
void TwwDBCustomEdit::SetReadOnly(bool Value) {
  FDataLink->SetReadOnly(Value);
  // Setting true with a dataset attached records the flag in the link only, while setting false
  // also opens the window. During loading only the link's flag is stored, and Loaded opens an
  // unbound window afterwards.
  if ((Value && FDataLink->DataSet()) || ComponentState().Contains(csLoading)) return;
  TCustomEdit::SetReadOnly(Value);
}

void TwwDBCustomEdit::ReleaseOwnReadOnly() {
  // The property is already false here. The call is made for its side effect of lifting the
  // window's own read-only state.
  if (!ReadOnly()) SetReadOnly(false);
}

void TwwDBCustomEdit::SetUnboundAlignment(TAlignment Value) {
  if (Value == FUnboundAlignment) return;
  FUnboundAlignment = Value;
  Invalidate();
}

void TwwDBCustomEdit::SetEditAlignment(TwwEditAlignment Value) {
  if (Value == FEditAlignment) return;
  FEditAlignment = Value;
  RecreateWnd();
  Invalidate();
}

TAlignment TwwDBCustomEdit::EffectiveAlignment() const {
  // An inspector overrides even a right-aligned field. Field() is null while the dataset is
  // closed, so a bound edit then falls back to FUnboundAlignment.
  return BiDiAlignment(IsInInspector(this) ? taLeftJustify
                                           : (Field() ? FieldAlignment : FUnboundAlignment));
}

// Right to left, text aligns from the other side.
TAlignment TwwDBCustomEdit::BiDiAlignment(TAlignment Alignment) const {
  if (!UseRightToLeftAlignment() || Alignment == taCenter) return Alignment;
  return Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
}

bool TwwDBCustomEdit::IsFrameTransparent() const {
  return Frame()->Transparent() && Frame()->IsFrameEffective() && !IsDesigning(this);
}

void TwwDBCustomEdit::CreateParams(TCreateParams& Params) {
  TwwCustomMaskEdit::CreateParams(Params);
  if (Frame()->Enabled()) Params.Style &= ~WS_BORDER;
  // When there is room for one line only, a wrapped second line would be out of sight, so sideways
  // scrolling is turned back on. The password style works only in a single-line edit, hence the
  // removal of ES_MULTILINE.
  if (HoldsOneLine(Font(), Width() - GetButtonWidth(), Height())) {
    if (WordWrap()) Params.Style |= ES_AUTOHSCROLL;
    if ((BorderStyle() == bsNone || Frame()->Enabled()) && PasswordChar())
      Params.Style &= ~ES_MULTILINE;
  }
  if (FEditAlignment == eaRightAlignEditing || UseRightToLeftAlignment())
    Params.ExStyle |= WS_EX_RIGHT;
  else
    Params.ExStyle &= ~WS_EX_RIGHT;
  // PendingTransparent carries the wish across a window's recreation: CMExit and MouseLeave set it
  // before RecreateWnd, and CMEnter clears it.
  if (IsFrameTransparent() && Frame()->PendingTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

// The window takes the new alignment, and a button moves to the other side.
void TwwDBCustomEdit::CMBiDiModeChanged(TMessage& Message) {
  TwwCustomMaskEdit::CMBiDiModeChanged(Message);
  RecreateWnd();
  // The zero sizes are harmless to the formatting rectangle, because UpdateEditRect reads the
  // client size itself.
  Perform(WM_SIZE, 0, 0);
}

void TwwDBCustomEdit::CreateWnd() {
  TwwCustomMaskEdit::CreateWnd();
  // A parent that clips its children would not paint beneath the edit, and nothing would show
  // through the frame.
  if (IsFrameTransparent() && Parent()) RemoveClipChildren(Parent());
}

// --- Focus ---------------------------------------------------------------------------------

void TwwDBCustomEdit::CMEnter(TMessage& Message) {
  UpdateEditRect();
  SetEditFocused(true);
  // A non-negative state means the left button is up, so the focus did not come from a click. A
  // click keeps the caret where the user put it.
  if (AutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
  TwwCustomMaskEdit::CMEnter(Message);
  if (!IsEditStyle()) Invalidate();
  if (IsFrameTransparent()) {
    Frame()->PendingTransparent = false;
    // The style is changed on the live window, since recreating it here would destroy the window
    // that is just receiving the focus.
    SetWindowExStyle(WindowExStyle() & ~WS_EX_TRANSPARENT);
    Invalidate();
  }
  if (Frame()->Enabled()) Invalidate();
}

void TwwDBCustomEdit::DoEnter() {
  TwwCustomMaskEdit::DoEnter();
  SyncPictureFromDataSet();
  if (IsClassByName(Parent(), "TwwDBGrid")) SelectAll();
  // From here on, Modified tells whether an unbound text changed during this visit.
  if (!IsBound()) SetModified(false);
}

// The masked edit's own check of an edit mask is not run here: the picture check of
// DoExit decides whether the focus may go.
void TwwDBCustomEdit::CMExit(TMessage& Message) {
  UpdateDataSafely();
  DoExit();
  // After a refusal the edit still holds the focus, so its focus flag, selection and opaque window
  // must stay as they are.
  if (ExitRefused) return;
  SetEditFocused(false);
  SetSelStart(0);
  if (!IsEditStyle()) Invalidate();
  if (IsFrameTransparent()) {
    Frame()->PendingTransparent = true;
    RecreateWnd();
  }
  if (Frame()->Enabled()) {
    Invalidate();
    InvalidateTransparent(this, false);
  }
}

void TwwDBCustomEdit::SetEditFocused(bool Value) {
  // A repeated call must do nothing, or EntryText would be overwritten with a half-edited text and
  // Escape would restore the wrong one.
  if (Value == FEditFocused) return;
  FEditFocused = Value;
  // Right or centred text is painted by the edit itself while unfocused.
  if (EffectiveAlignment() != taLeftJustify && !IsMasked()) Invalidate();
  // The link is reset on entry and on exit alike. An unbound edit records its text only on entry,
  // and only when its window really has the focus.
  if (IsBound())
    FDataLink->Reset();
  else if (Value && Focused())
    EntryText = Text();
}

void TwwDBCustomEdit::WMSetFocus(TMessage& Message) {
  TwwCustomMaskEdit::WMSetFocus(Message);
  // Must follow the inherited handler, which creates and shows the caret.
  if (!IsEditStyle() && Focused()) HideCaret(this);
}

// --- Changes of the text -------------------------------------------------------------------

// Every change of the text marks an unbound edit modified, also one made by code; a bound
// edit is marked by changes while its link edits (a combo dialog's handler writing the chosen
// value), not by showing its field.
void TwwDBCustomEdit::Change() {
  if (!ComponentState().Contains(csLoading)) {
    if (!IsBound() || TextChangeEditsField()) MarkModified(true);
    // This does not ask who changed the text, so even showing the field sets Modified while the
    // flag is on.
    if (ForceModifiedOnChange) SetModified(true);
  }
  TwwCustomMaskEdit::Change();
}

bool TwwDBCustomEdit::TextChangeEditsField() const {
  return !FShowingField && FDataLink->Editing() && (EditFocused() || !IsInGrid(this));
}

void TwwDBCustomEdit::ShowField() {
  // Restoring the previous value, not false, keeps the flag set for an outer call when calls nest.
  // The scope guard also restores it if DataChange throws.
  const bool outer = FShowingField;
  FShowingField = true;
  TScopeExit restore([this, outer] { FShowingField = outer; });
  DataChange();
}

void TwwDBCustomEdit::CMTextChanged(TMessage& Message) {
  if (IsFrameTransparent() && !FEditFocused) Frame()->InvalidateFrameArea(false, true, false);
  TwwCustomMaskEdit::CMTextChanged(Message);
}

// --- Mouse ---------------------------------------------------------------------------------

void TwwDBCustomEdit::CMMouseEnter(TMessage& Message) {
  TwwCustomMaskEdit::CMMouseEnter(Message);
  MouseEnter();
}

// Moving onto a child (the spin button) does not leave the edit.
void TwwDBCustomEdit::CMMouseLeave(TMessage& Message) {
  // With a client area of 100 by 20, a cursor at (95, 10) over a child button is still inside, so
  // the message is dropped and the highlight stays.
  if (PtInRect(ClientRect(), ScreenToClient(GetCursorPos()))) return;
  TwwCustomMaskEdit::CMMouseLeave(Message);
  MouseLeave();
}

bool TwwDBCustomEdit::HighlightsOnMouse() const {
  return Frame()->IsFrameEffective() && !Focused() && Frame()->MouseEnterSameAsFocus;
}

void TwwDBCustomEdit::DrawFrameNow(bool InFocusStyle) {
  // Without a window there is nothing to draw on, and asking for a canvas must not be what creates
  // one.
  if (!HandleAllocated()) return;
  DrawEditFrame(this, Frame(), PaintCanvas(), InFocusStyle);
  PresentArea(Rect(0, 0, Width(), Height()));
}

void TwwDBCustomEdit::MouseEnter() {
  // An exception from the handler is swallowed and also cancels the highlight. The highlight test
  // comes after the handler because the handler may move the focus.
  try {
    if (OnMouseEnter) OnMouseEnter(this);
  } catch (...) {
    return;
  }
  if (HighlightsOnMouse()) DrawFrameNow(true);
}

void TwwDBCustomEdit::MouseLeave() {
  try {
    if (OnMouseLeave) OnMouseLeave(this);
  } catch (...) {
    return;
  }
  if (!HighlightsOnMouse()) return;
  DrawFrameNow(false);
  // Set before RecreateWnd, because CreateParams reads it when it chooses the new window's style.
  if (IsFrameTransparent()) Frame()->PendingTransparent = true;
  RecreateWnd();
}

// --- Messages ------------------------------------------------------------------------------

void TwwDBCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // The caller gets a borrowed pointer. The edit keeps ownership, so it is valid only as long as
    // the edit lives.
    case CM_GETDATALINK: Message.Result = PointerParam(FDataLink.get()); return;
    case WM_PASTE: WMPaste(Message); return;
    case WM_CUT: WMCut(Message); return;
    case WM_UNDO:
    case EM_UNDO: WMUndo(Message); return;
    case WM_VSCROLL:
      // A transparent edit scrolled while unfocused takes the focus first.
      if (IsFrameTransparent() && !FEditFocused && CanFocus()) SetFocus();
      break;
    default: break;
  }
  TwwCustomMaskEdit::Dispatch(Message);
}
