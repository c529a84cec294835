#include "framework/HintWindow.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/WindowBorder.h"
#include "framework/internal/ControlWindow.h"

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
}

THintWindow::~THintWindow() = default;

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

// A pop-up window (above the others, no frame of the windowing system, never activated) that
// is see-through for the mouse, so that a click meant for what it covers (the cell whose text
// it shows) reaches that.
void THintWindow::CreateWnd() {
  TCustomControl::CreateWnd();
  LetInputThrough(Window());
}

TRect THintWindow::GetClientRect() const {
  return Rect(0, 0, std::max(Width() - 2, 0), std::max(Height() - 2, 0));
}

TPoint THintWindow::ClientOrigin() const {
  TPoint origin = TCustomControl::ClientOrigin();
  return {origin.X + 1, origin.Y + 1};
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Hint) {
  TRect r = Rect(0, 0, MaxWidth, 0);
  Canvas()->Font()->Assign(Font());
  Canvas()->DrawText(Hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const std::string& Hint) {
  SetCaption(Hint);
  TRect screen = Bounds(0, 0, Screen->Width(), Screen->Height());
  // A hint wider or higher than the screen is cut to it, so that none of it lies off the screen.
  int width = std::min(Rect.Width(), screen.Width());
  int height = std::min(Rect.Height(), screen.Height());
  int left = std::max(std::min(Rect.Left, screen.Right - width), screen.Left);
  int top = std::max(std::min(Rect.Top, screen.Bottom - height), screen.Top);
  SetBounds(left, top, width, height);
  HandleNeeded();
  ShowControlWindow(Window(), true);
  FActive = true;
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  FActive = false;
  DestroyHandle();
}

void THintWindow::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void THintWindow::PaintWindow(TCanvas* DC) {
  PaintBorder(DC, Rect(0, 0, Width(), Height()), WS_BORDER, 0);
  PaintInsideBorder(DC, 1, ClientRect(), [&] { TCustomControl::PaintWindow(DC); });
}

void THintWindow::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  canvas->Font()->Assign(Font());
  canvas->SetBkMode(TRANSPARENT);
  canvas->DrawText(Caption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}
