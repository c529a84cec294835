/*
 * Draws a caption as one line of text and, with AutoSize on, fits the label's bounds to it.
 * AdjustBounds measures with the same TextFormat that Paint draws with, so the two must keep
 * sharing it. It runs again when the caption, the font, AutoSize or ShowAccelChar changes.
 * Characters typed with Alt arrive in Dispatch, which may pass the focus to the linked control.
 */
#include "framework/Label.h"

#include <cctype>

#include "framework/Bitmap.h"
#include "framework/Form.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle = {csCaptureMouse, csClickEvents,  csSetCaption,
                  csOpaque,       csReplicatable, csDoubleClicks};
  SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  // Turned off, AdjustBounds returns at once and the label keeps its last size.
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  FFocusControl = Value;
  // Makes the control announce its destruction to this label, whose Notification then clears the
  // pointer.
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // csOpaque has to agree with FTransparent, as Paint fills the background only when the label is
  // not transparent.
  if (Value)
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  Invalidate();
}

char TCustomLabel::Accelerator() const {
  if (!FShowAccelChar) return 0;
  const std::string& text = Caption();
  // Stops one short of the end, so a trailing "&" names nothing. In "Save && E&xit" the pair is
  // stepped over as a literal "&" and the answer is 'X'.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&')
      return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

uint32_t TCustomLabel::TextFormat() const {
  const uint32_t align = FAlignment == taRightJustify ? DT_RIGHT
                         : FAlignment == taCenter     ? DT_CENTER
                                                      : DT_LEFT;
  return DT_EXPANDTABS | DT_SINGLELINE | align | (FShowAccelChar ? 0 : DT_NOPREFIX);
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (!FTransparent) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  // A disabled caption looks engraved: a light copy one pixel down and right, then the dark one
  // over it at the original place.
  if (!Enabled()) {
    OffsetRect(r, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(Caption(), r, TextFormat());
    OffsetRect(r, -1, -1);
    canvas->Font()->SetColor(clBtnShadow);
  }
  canvas->DrawText(Caption(), r, TextFormat());
}

// The size of the caption; an empty one keeps a line's height.
void TCustomLabel::AdjustBounds() {
  if (!FAutoSize) return;
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->SetFont(Font());
  TRect r = Rect(0, 0, 0, 0);
  // DT_CALCRECT draws nothing and puts the text's size into r. The space gives an empty caption
  // its height, while its width is set to 0 below.
  measure.Canvas()->DrawText(Caption().empty() ? " " : Caption(), r, TextFormat() | DT_CALCRECT);
  const int width = Caption().empty() ? 0 : r.Width();
  // With Left 10 and Width 50, a right-aligned caption 30 wide moves to 30, and the right edge
  // stays at 60.
  const int left = FAlignment == taRightJustify ? Left() + Width() - width : Left();
  SetBounds(left, Top(), width, r.Height());
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// CM_DIALOGCHAR: WParam the character typed with Alt. The label's accelerator focuses the
// control it names and takes the character.
void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg != CM_DIALOGCHAR) {
    TGraphicControl::Dispatch(Message);
    return;
  }
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam & 0xFF)));
  // Accelerator() answers 0 for none, so a key of 0 must not count as a match. When the control
  // cannot take the focus, Result is left as it was.
  if (FFocusControl && key != 0 && key == Accelerator() && FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    Message.Result = 1;
  }
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  AdjustBounds();
  Invalidate();
  TGraphicControl::CMTextChanged(Message);
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  AdjustBounds();
}
