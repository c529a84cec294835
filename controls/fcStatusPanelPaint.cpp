/*
 * Paints the panels of a status bar. PaintPanel keeps the given canvas and rectangle in FCanvas
 * and FRect for the length of the call, fills the background and passes on to the painter for the
 * panel's style. Those painters work out a text and, unless there is nothing to show, end in
 * DrawPanelText, which asks OnDrawText and draws through FTextOptions. RefreshPanel starts a
 * repaint by itself: PaintPanel draws into a bitmap, which is then copied to the bar.
 */
#include <cmath>
#include <utility>

#include "controls/fcCommon.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/SystemNames.h"

namespace {

// Names longer than this do not fit the buffer the platform is given.
constexpr size_t MaxNameLength = 24;

struct TKeyLabel {
  uint16_t Key;
  std::string Text;
};

TKeyLabel KeyLabel(TfcStatusPanelStyle Style, const TfcStatusBarText* Texts) {
  switch (Style) {
    case psOverWrite: return {VK_INSERT, Texts->Overwrite()};
    case psCapsLock: return {VK_CAPITAL, Texts->CapsLock()};
    case psNumLock: return {VK_NUMLOCK, Texts->NumLock()};
    default: return {VK_SCROLL, Texts->ScrollLock()};
  }
}

}  // namespace

void TfcStatusPanel::PaintPanel(TCanvas* Canvas, const TRect& R) {
  TCanvas* savedCanvas = std::exchange(FCanvas, Canvas);
  const TRect savedRect = std::exchange(FRect, R);
  // A handler run while painting may cause this panel to be painted again on another canvas.
  // Putting the old values back, also after an exception, lets the outer call go on with its own.
  TScopeExit restore([&] {
    FCanvas = savedCanvas;
    FRect = savedRect;
  });
  if (IsDateTimeStyle(FStyle)) UpdateDateTimeText();
  if (FStyle != psControl) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(FColor);
    Canvas->FillRect(R);
  }
  switch (FStyle) {
    case psControl: PaintControl(); break;
    case psOverWrite:
    case psCapsLock:
    case psNumLock:
    case psScrollLock: PaintKeyState(); break;
    case psGlyph: PaintGlyph(); break;
    case psRichEditStatus: PaintRichEditStatus(); break;
    case psHint:
    case psHintContainerOnly: PaintHint(); break;
    case psUserName: PaintUserName(); break;
    case psComputerName: PaintComputerName(); break;
    default: DrawPanelText(FText, R, FEnabled); break;
  }
}

void TfcStatusPanel::DrawPanelText(std::string Text, TRect R, bool Enabled) {
  R.Left += 2 + FIndent;
  R.Right -= 2;
  FCanvas->SetFont(FFont.get());
  FTextOptions->Canvas = FCanvas;
  FTextOptions->SetDrawRect(R);
  // Reached when a handler or callback paints the panel again during a drawing; the outer call
  // finishes the work, so the recursion ends here.
  if (FDrawing) return;
  {
    TFlagScope drawing(FDrawing);
    // A handler that changes settings of the renderer must not repaint the panel meanwhile.
    FTextOptions->Callbacks = PanelCallbacks(false);
    try {
      if (OnDrawText) OnDrawText(this, Text, Enabled);
    } catch (...) {
      // Without this, a throwing handler would leave the renderer with the callbacks that do not
      // repaint, and later changes of its settings would not show.
      FTextOptions->Callbacks = PanelCallbacks(true);
      throw;
    }
    FTextOptions->Callbacks = PanelCallbacks(true);
    // A nested call may have pointed the renderer at its own canvas before it returned at the
    // FDrawing test.
    FTextOptions->Canvas = FCanvas;
    FTextOptions->SetText(Text);
    FDrawnEnabled = Enabled;
    FCanvas->Brush()->SetStyle(bsClear);
    FTextOptions->Draw();
  }
  if (Text != FText) TextChanged(Text);
}

bool TfcStatusPanel::UpdateDateTimeText() {
  const TDateTime now = Now();
  std::string text;
  switch (FStyle) {
    case psDateTime:
      text = FormatDateTime("ddddd t", now);
      FDateTime = now;
      break;
    case psDate:
      text = FormatDateTime("ddddd", now);
      // The whole part of a TDateTime counts days and the fraction is the time of day: 45000.75 is
      // stored as 45000 for a date panel and as 0.75 for a time panel. RefreshPanel compares the
      // stored date to skip needless repaints.
      FDateTime = std::trunc(now);
      break;
    case psTime:
      text = FormatDateTime("t", now);
      FDateTime = now - std::trunc(now);
      break;
    default: return false;
  }
  if (text == FText) return false;
  FText = text;
  TextChanged(FText);
  return true;
}

void TfcStatusPanel::PaintKeyState() {
  FText.clear();
  TfcCustomStatusBar* bar = StatusBar();
  TKeyLabel label = KeyLabel(FStyle, bar->StatusBarText());
  const bool keyIsOn = (GetKeyState(label.Key) & 1) != 0;
  if (bar->OnDrawKeyboardState) bar->OnDrawKeyboardState(bar, this, keyIsOn, FRect, label.Text);
  // The key state takes the place of FEnabled, so the label of a key that is off is drawn as
  // disabled.
  DrawPanelText(label.Text, FRect, keyIsOn);
}

void TfcStatusPanel::PaintHint() {
  if (FStyle == psHintContainerOnly && !StatusBar()->MouseOverContainer()) return;
  DrawPanelText(Application->Hint(), FRect, FEnabled);
}

void TfcStatusPanel::PaintUserName() {
  std::string name;
  if (GetUserName(name) && name.size() <= MaxNameLength) DrawPanelText(name, FRect, FEnabled);
}

void TfcStatusPanel::PaintComputerName() {
  std::string name;
  // A missing or overlong name becomes empty text that still passes through OnDrawText, so a
  // handler can supply one; PaintUserName draws nothing in that case.
  if (!GetComputerName(name) || name.size() > MaxNameLength) name.clear();
  DrawPanelText(name, FRect, FEnabled);
}

void TfcStatusPanel::PaintRichEditStatus() {
  DrawPanelText("Ln: " + std::to_string(FLine + 1) + ", Col: " + std::to_string(FColumn + 1), FRect,
                FEnabled);
}

void TfcStatusPanel::PaintGlyph() {
  TCustomImageList* images = StatusBar()->Images();
  TRect r = FRect;
  if (images && FImageIndex >= 0 && FImageIndex < images->Count()) {
    const int y = r.Top + (r.Height() - images->Height()) / 2;
    fcImageListDraw(images, FImageIndex, FCanvas, r.Left + FMargin, y, ILD_NORMAL, FEnabled);
    // An image 16 pixels wide moves the text 21 pixels to the right, before the indent that
    // DrawPanelText adds. Without a valid image the text starts at the panel's edge.
    r.Left += images->Width() + 5;
  }
  DrawPanelText(FText, r, FEnabled);
}

void TfcStatusPanel::PaintControl() {
  auto* control = dynamic_cast<TControl*>(FComponent);
  TfcCustomStatusBar* bar = StatusBar();
  if (!control || bar->ComponentState().Contains(csLoading)) return;
  if (control->Parent() != bar) control->SetParent(bar);
  // Drawn before the control is placed, because the renderer's TextRect then tells how much room
  // the text took.
  DrawPanelText(FText, FRect, FEnabled);
  TRect r = FRect;
  if (!FText.empty()) {
    if (FTextOptions->Alignment() == taLeftJustify) r.Left = FTextOptions->TextRect.Right + 2;
    if (FTextOptions->Alignment() == taRightJustify) r.Right = FTextOptions->TextRect.Left - 2;
  }
  InflateRect(r, -FMargin, -FMargin);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  control->SetBoundsRect(r);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) fcInvalidateTree(windowed);
}

void TfcStatusPanel::RefreshPanel() {
  TfcCustomStatusBar* bar = StatusBar();
  if (!bar || bar->ComponentState().Contains(csLoading) || !bar->HandleAllocated()) return;
  if (!FTextOptions || bar->SimplePanel() || Index() >= bar->PartCount()) return;
  // Painted off-screen, a control panel would place its control in the buffer's coordinates.
  if (FStyle == psControl) return bar->SetPanelText(Index(), true);
  TRect r;
  GetPanelRect(r);
  if (!bar->FInSize) {
    if (FStyle == psDateTime && Now() == FDateTime) return;
    if (FStyle == psDate && std::trunc(Now()) == FDateTime) return;
  }
  int w = r.Width();
  // The last part shares its space with the size grip, so the bitmap stops short of it.
  if (Index() == bar->PartCount() - 1 && bar->SizeGrip()) w -= bar->GripWidth();
  if (w < 1) return;
  TBitmap buffer;
  buffer.SetPixelFormat(pf24bit);
  buffer.SetSize(w, r.Height());
  PaintPanel(buffer.Canvas(), Rect(0, 0, w, r.Height()));
  bar->Canvas()->Draw(r.Left, r.Top, &buffer);
}
