// The button bar of the media player: the visible buttons share the width side by side, each
// with a raised frame (lowered while pressed) and its symbol, black when enabled, grey when not.

#include <array>
#include <vector>

#include "framework/Panel.h"
#include "platform/MediaPlayer.h"

namespace {

// This order is the left-to-right order of the bar; layout, hit testing and painting all walk it.
constexpr TMPBtnType kAllButtons[] = {btPlay, btPause, btStop,   btNext, btPrev,
                                      btStep, btBack,  btRecord, btEject};

// X is the upright base and the tip lies Size pixels to one side, with the base reaching Size
// above and below Y. Brush and pen come from the caller.
void Triangle(TCanvas* Canvas, int X, int Y, int Size, bool Right) {
  const int tip = Right ? X + Size : X - Size;
  const std::array<TPoint, 3> points{TPoint{X, Y - Size}, TPoint{tip, Y}, TPoint{X, Y + Size}};
  Canvas->Polygon(points);
}

// Half counts the rows above and below Y, and the added 1 includes row Y itself: a Half of 5 gives
// 11 rows.
void Bar(TCanvas* Canvas, int X, int Y, int Width, int Half) {
  Canvas->FillRect(Rect(X, Y - Half, X + Width, Y + Half + 1));
}

// The symbol of Button around the centre (X, Y).
void DrawSymbol(TCanvas* Canvas, TMPBtnType Button, int X, int Y) {
  switch (Button) {
    case btPlay: Triangle(Canvas, X - 3, Y, 5, true); break;
    case btPause:
      Bar(Canvas, X - 4, Y, 3, 5);
      Bar(Canvas, X + 1, Y, 3, 5);
      break;
    case btStop: Bar(Canvas, X - 4, Y, 9, 4); break;
    case btNext:
      Triangle(Canvas, X - 4, Y, 5, true);
      Bar(Canvas, X + 2, Y, 2, 5);
      break;
    case btPrev:
      Triangle(Canvas, X + 4, Y, 5, false);
      Bar(Canvas, X - 4, Y, 2, 5);
      break;
    case btStep:
      Bar(Canvas, X - 5, Y, 2, 4);
      Triangle(Canvas, X - 1, Y, 4, true);
      break;
    case btBack:
      Bar(Canvas, X + 4, Y, 2, 4);
      Triangle(Canvas, X + 1, Y, 4, false);
      break;
    case btRecord: Canvas->Ellipse(X - 4, Y - 4, X + 5, Y + 5); break;
    case btEject: {
      const std::array<TPoint, 3> points{TPoint{X - 5, Y + 1}, TPoint{X, Y - 5},
                                         TPoint{X + 5, Y + 1}};
      Canvas->Polygon(points);
      Bar(Canvas, X - 5, Y + 4, 11, 1);
      break;
    }
  }
}

}  // namespace

void TMediaPlayer::SetEnabledButtons(TButtonSet Value) {
  if (Value == FEnabledButtons) return;
  FEnabledButtons = Value;
  Invalidate();
}

void TMediaPlayer::SetVisibleButtons(TButtonSet Value) {
  if (Value == FVisibleButtons) return;
  FVisibleButtons = Value;
  Invalidate();
}

// Hidden buttons take no space, as only the visible ones are counted. Both edges come from the
// same formula, so neighbours meet without a gap and the rounding remainder is spread: nine
// buttons in 253 pixels start at 0, 28, 56 and so on, and the last runs from 224 to 253.
TRect TMediaPlayer::ButtonRect(TMPBtnType Button) const {
  std::vector<TMPBtnType> shown;
  for (TMPBtnType b : kAllButtons)
    if (FVisibleButtons.Contains(b)) shown.push_back(b);
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] == Button) {
      const int n = static_cast<int>(shown.size());
      return Rect(ClientWidth() * static_cast<int>(i) / n, 0,
                  ClientWidth() * static_cast<int>(i + 1) / n, ClientHeight());
    }
  return TRect{};
}

bool TMediaPlayer::ButtonAt(int X, int Y, TMPBtnType& Button) const {
  for (TMPBtnType b : kAllButtons) {
    const TRect r = ButtonRect(b);
    // Right and bottom edges are excluded, so a shared edge belongs to the button on its right and
    // the empty rectangle of a hidden button matches no point.
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) {
      Button = b;
      return true;
    }
  }
  return false;
}

void TMediaPlayer::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(ClientRect());
  for (TMPBtnType b : kAllButtons) {
    TRect r = ButtonRect(b);
    // Skips hidden buttons, and visible ones when the bar is too narrow to give them a pixel.
    if (r.Width() <= 0) continue;
    const bool down = FHasPressed && FPressed == b;
    Frame3D(canvas, r, down ? clBtnShadow : clBtnHighlight, down ? clBtnShadow : clWindowFrame, 1);
    const TColor ink = FEnabledButtons.Contains(b) ? clBlack : clBtnShadow;
    canvas->Brush()->SetColor(ink);
    canvas->Pen()->SetColor(ink);
    // The symbol of a pressed button moves one pixel right and down, along with its lowered frame.
    const int shift = down ? 1 : 0;
    DrawSymbol(canvas, b, (r.Left + r.Right) / 2 + shift, (r.Top + r.Bottom) / 2 + shift);
  }
}

void TMediaPlayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  TMPBtnType pressed;
  // ButtonAt must come before the enabled test because it fills in pressed.
  if (Button != mbLeft || !ButtonAt(X, Y, pressed) || !FEnabledButtons.Contains(pressed)) return;
  FHasPressed = true;
  FPressed = pressed;
  Invalidate();
}

void TMediaPlayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FHasPressed) return;
  // The press ends before OnClick or a command runs, so the button is already up if either raises
  // an exception or processes messages.
  FHasPressed = false;
  Invalidate();
  TMPBtnType released;
  // Releasing outside the pressed button cancels the click.
  if (!ButtonAt(X, Y, released) || released != FPressed) return;
  bool doDefault = true;
  if (OnClick) OnClick(this, released, doDefault);
  if (doDefault) DoDefault(released);
}

// The commands raise EMCIDeviceError when no movie is open, and that passes out through MouseUp.
void TMediaPlayer::DoDefault(TMPBtnType Button) {
  switch (Button) {
    // While paused, the play and pause buttons both resume, which makes pause a toggle.
    case btPlay: FPaused ? Resume() : Play(); break;
    case btPause: FPaused ? Resume() : Pause(); break;
    case btStop: Stop(); break;
    case btNext: Next(); break;
    case btPrev: Previous(); break;
    case btStep: Step(); break;
    case btBack: Back(); break;
    case btRecord:
    case btEject: break;  // a movie file neither records nor ejects
  }
}
