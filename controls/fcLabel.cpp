/*
 * Shows a caption through a TfcCaptionText object, and in the data-aware class keeps that caption
 * equal to a field's text. The label supplies the text, canvas, rectangle and reading direction,
 * while the text object measures and draws. Caption, font and loading changes all lead to
 * AdjustBounds, which fits the control to its text when AutoSize is on. For a bound label, the
 * data link calls DataChange, which sets the caption and so follows the same path.
 */
#include "controls/fcLabel.h"

#include <cctype>
#include <utility>

#include "framework/Bitmap.h"
#include "framework/ScopeExit.h"
#include "framework/WinControl.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"

namespace {

// The character after the first single "&" of the caption, upper-cased; 0 for none.
char AccelOf(const std::string& Caption) {
  // In "Save && E&xit" the doubled sign is skipped as a literal one and the result is 'X'. A
  // single sign at the very end has no character after it and is ignored.
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] != '&')
      return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
    ++i;
  }
  return 0;
}

}  // namespace

TfcCustomLabel::TfcCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle.Include(csOpaque);
  ControlStyle.Include(csReplicatable);
  // The callbacks let the text object ask for the enabled state and request a resize or repaint
  // without knowing the label class.
  FTextOptions = std::make_unique<TfcCaptionText>(
      MakeTextCallbacks([this] { return GetTextEnabled(); }, [this] { AdjustBounds(); },
                        [this] { Invalidate(); }),
      Font(), Canvas());
  SetBounds(Left(), Top(), 65, 17);
}

TfcCustomLabel::~TfcCustomLabel() = default;

void TfcCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
  Invalidate();
}

void TfcCustomLabel::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  // The focus control may be freed before the label; the notice lets Notification clear the
  // pointer.
  if (Value) Value->FreeNotification(this);
}

void TfcCustomLabel::SetTransparent(bool Value) {
  // Transparency is held in the csOpaque style flag and has no field of its own here.
  if (Value == Transparent()) return;
  if (Value)
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  Invalidate();
}

void TfcCustomLabel::AdjustBounds() {
  // Properties are still arriving while loading, so fitting waits for Loaded.
  if (ComponentState().Contains(csLoading) || !FAutoSize) return;
  // Measured on a surface of its own, so that a label without a parent can fit itself too.
  TBitmap screen;
  screen.SetPixelFormat(pf24bit);
  screen.SetSize(1, 1);
  TRect r;
  {
    // The text object is lent the temporary canvas for measuring only. The scope exit gives back
    // its own canvas even if CalcRect throws, and before screen goes away.
    TCanvas* own = std::exchange(FTextOptions->Canvas, screen.Canvas());
    TScopeExit restore([&] { FTextOptions->Canvas = own; });
    FTextOptions->CalcRect(true, r);
  }
  int left = Left();
  // Must be set before ShownAlignment is asked, since the direction can swap left and right.
  FTextOptions->RightToLeft = UseRightToLeftAlignment();
  // Right-aligned text keeps its right edge: at left 100 and width 65, shrinking to 40 moves the
  // label to 125, and the edge stays at 165.
  if (FTextOptions->ShownAlignment() == taRightJustify) left = Left() + Width() - r.Width();
  SetBounds(left, Top(), r.Width(), r.Height());
}

void TfcCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
  }
  // A clear brush keeps the text from painting a box over the background.
  canvas->Brush()->SetStyle(bsClear);
  FTextOptions->Canvas = canvas;
  // Right to left, the text aligns from the other side.
  FTextOptions->RightToLeft = UseRightToLeftAlignment();
  // Set on every paint because a data-aware label can return a field's text that differs from the
  // caption.
  FTextOptions->SetText(GetLabelText());
  FTextOptions->SetDrawRect(ClientRect());
  if (FTextOptions->DoubleBuffered()) FTextOptions->AssignFont(Font());
  FTextOptions->Draw();
}

void TfcCustomLabel::Loaded() {
  // The base class ends the loading state first; otherwise AdjustBounds would return without doing
  // anything.
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TfcCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TfcCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR)
    CMDialogChar(Message);
  else
    TGraphicControl::Dispatch(Message);
}

void TfcCustomLabel::CMTextChanged(TMessage& Message) {
  // The text object needs the new caption before AdjustBounds measures it.
  FTextOptions->SetText(Caption());
  AdjustBounds();
  Invalidate();
  TGraphicControl::CMTextChanged(Message);
}

void TfcCustomLabel::CMFontChanged(TMessage& Message) {
  // The base class goes first so that measuring uses the new font.
  TGraphicControl::CMFontChanged(Message);
  AdjustBounds();
}

void TfcCustomLabel::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  DoMouseEnter();
}

void TfcCustomLabel::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  DoMouseLeave();
}

void TfcCustomLabel::DoMouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TfcCustomLabel::DoMouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TfcCustomLabel::CMDialogChar(TMessage& Message) {
  // Only the low byte holds the character. Upper-casing it matches AccelOf, so the shortcut
  // ignores case.
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam & 0xFF)));
  if (!FFocusControl || !Enabled() || !FTextOptions->Options().Contains(toShowAccel) || key == 0 ||
      key != AccelOf(Caption()) || !FFocusControl->CanFocus())
    return;
  FFocusControl->SetFocus();
  // Marks the key as handled; on the early return above it stays free for other controls.
  Message.Result = 1;
}

// ----- TfcDBCustomLabel -----

TfcDBCustomLabel::TfcDBCustomLabel(TComponent* AOwner)
    : TfcCustomLabel(AOwner), FDataLink(std::make_unique<TFieldDataLink>()) {
  FDataLink->Control = this;
  FDataLink->OnDataChange = [this](TObject* Sender) { DataChange(Sender); };
}

TfcDBCustomLabel::~TfcDBCustomLabel() {
  // The handler goes first so that releasing the link cannot call DataChange on a half-destroyed
  // label. Notification and UseRightToLeftAlignment test FDataLink because they may run while it
  // is null.
  FDataLink->OnDataChange = nullptr;
  FDataLink.reset();
}

TDataSource* TfcDBCustomLabel::DataSource() const { return FDataLink->DataSource(); }

void TfcDBCustomLabel::SetDataSource(TDataSource* Value) {
  // A link with a fixed data source keeps it while loading, so the streamed value is not applied.
  if (!(FDataLink->DataSourceFixed() && ComponentState().Contains(csLoading)))
    FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

const std::string& TfcDBCustomLabel::DataField() const { return FDataLink->FieldName(); }

void TfcDBCustomLabel::SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }

TField* TfcDBCustomLabel::Field() const { return FDataLink->Field(); }

bool TfcDBCustomLabel::UseRightToLeftAlignment() const {
  return DBUseRightToLeftAlignment(this, FDataLink ? FDataLink->Field() : nullptr);
}

void TfcDBCustomLabel::SetAutoSize(bool Value) {
  // The rows of a fixed-source container share one size.
  if (Value && !AutoSize() && FDataLink->DataSourceFixed())
    DatabaseError("Operation not allowed in a DBCtrlGrid");
  TfcCustomLabel::SetAutoSize(Value);
}

void TfcDBCustomLabel::Loaded() {
  TfcCustomLabel::Loaded();
  // In the designer the field's text, or the label's name, should show without waiting for a data
  // event.
  if (ComponentState().Contains(csDesigning)) DataChange(this);
}

void TfcDBCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TfcCustomLabel::Notification(AComponent, Operation);
  if (Operation == opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

void TfcDBCustomLabel::Dispatch(TMessage& Message) {
  // Hands out a plain pointer; the label still owns the link.
  if (Message.Msg == CM_GETDATALINK)
    Message.Result = PointerParam(FDataLink.get());
  else
    TfcCustomLabel::Dispatch(Message);
}

bool TfcDBCustomLabel::ExecuteAction(TContainedAction* Action) {
  // The base class has first say, and the link is asked only if it declines.
  return TfcCustomLabel::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TfcDBCustomLabel::UpdateAction(TContainedAction* Action) {
  return TfcCustomLabel::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

void TfcDBCustomLabel::CMTextChanged(TMessage& Message) {
  // Only a caption set from outside counts as the label's own. DataChange raises the flag while it
  // writes field text, which must not overwrite the stored one.
  if (!FShowingField) FOwnCaption = Caption();
  TfcCustomLabel::CMTextChanged(Message);
}

std::string TfcDBCustomLabel::GetLabelText() const {
  // In a paint copy the label is drawn for a record other than the one its caption was last set
  // from, so the field is read directly.
  return ControlState.Contains(csPaintCopy) ? GetFieldText() : Caption();
}

std::string TfcDBCustomLabel::GetFieldText() const {
  const TField* field = Field();
  if (!field) {
    // In the designer, a label with a data source but neither field nor caption shows its name so
    // that it can still be found.
    if (FOwnCaption.empty() && DataSource() && ComponentState().Contains(csDesigning))
      return Name();
    return FOwnCaption;
  }
  if (field->DataType() == ftMemo) return field->AsString();
  return field->DisplayText();
}

void TfcDBCustomLabel::DataChange(TObject* Sender) {
  const std::string text = GetFieldText();
  // The flag covers the CMTextChanged that SetCaption causes. If the caption was "None" and the
  // field gives "Smith", FOwnCaption remains "None" and is shown again once the field is gone.
  TFlagScope showingField(FShowingField);
  SetCaption(text);
}
