/*
 * Turns presses and drags on a strip of the owner into scroll messages, and draws that strip.
 * Painting, hit testing and dragging share the geometry from Layout, which describes the
 * unmirrored bar; Unreversed converts points and boxes for a reversed one. A press stores its part
 * in FPressed and its rectangle in FBounds, which the moves, the release and Redraw then rely on.
 * A drag moves only FInfo.TrackPos; FInfo.Pos changes only in SetInfo, so the owner has to answer
 * the messages by calling it.
 */
#include "framework/WindowScrollBar.h"

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/WinControl.h"

std::optional<int> ScrolledTo(int Code, int Pos, int Current, int Page, int Count) {
  switch (Code) {
    case SB_LINEUP: return Current - 1;
    case SB_LINEDOWN: return Current + 1;
    case SB_PAGEUP: return Current - Page;
    case SB_PAGEDOWN: return Current + Page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return Pos;
    case SB_TOP: return 0;
    // Count lies past the last valid start, so the caller's range check must bring it back.
    case SB_BOTTOM: return Count;
    default: return std::nullopt;
  }
}

bool TWindowScrollBar::SetInfo(int Min, int Max, int Page, int Pos) {
  TScrollInfo info{Min, std::max(Min, Max), std::max(0, Page), 0, 0};
  FInfo.Min = info.Min;
  FInfo.Max = info.Max;
  FInfo.Page = info.Page;
  // MaxPos reads FInfo, so the new range must be stored by now. With Min 0, Max 99 and Page 10 the
  // last position is 99 - 9 = 90, and a Pos of 95 becomes 90.
  info.Pos = std::clamp(Pos, Min, MaxPos());
  // An owner that calls SetInfo while answering a drag message must not pull the thumb from under
  // the pointer.
  info.TrackPos = Pressed() ? FInfo.TrackPos : info.Pos;
  bool changed = !(info == FInfo);
  FInfo = info;
  return changed;
}

int TWindowScrollBar::MaxPos() const {
  // A page of 0 counts like a page of 1, and a page larger than the range gives Min, which makes
  // the bar unscrollable.
  return std::max(FInfo.Min, FInfo.Max - std::max(FInfo.Page - 1, 0));
}

TWindowScrollBar::TLayout TWindowScrollBar::Layout(const TRect& R) const {
  TLayout l;
  const bool vertical = FKind == SB_VERT;
  const int length = vertical ? R.Height() : R.Width();
  // A bar shorter than two full arrows is split between them: 20 pixels give two arrows of 10 and
  // no track.
  const int arrow = std::min(Size, length / 2);
  if (vertical) {
    l.BackArrow = Rect(R.Left, R.Top, R.Right, R.Top + arrow);
    l.ForwardArrow = Rect(R.Left, R.Bottom - arrow, R.Right, R.Bottom);
    l.TrackStart = R.Top + arrow;
  } else {
    l.BackArrow = Rect(R.Left, R.Top, R.Left + arrow, R.Bottom);
    l.ForwardArrow = Rect(R.Right - arrow, R.Top, R.Right, R.Bottom);
    l.TrackStart = R.Left + arrow;
  }
  l.TrackLength = length - 2 * arrow;
  // Beyond this point MaxPos() is above Min, so the division for the thumb's start cannot be by
  // zero.
  if (!Scrollable()) return l;
  // The thumb covers the page's share of the track: a 200-pixel bar has a track of 168, and a page
  // of 10 in 0 to 99 gives 168 * 10 / 100 = 16 pixels.
  l.ThumbLength =
      FInfo.Page > 0 ? std::max(8, l.TrackLength * FInfo.Page / (FInfo.Max - FInfo.Min + 1)) : Size;
  // A thumb that does not fit is left out: Thumb stays empty and PartAt finds nothing on the
  // track.
  if (l.ThumbLength > l.TrackLength) return l;
  const int shown = FPressed == TPart::Thumb ? FInfo.TrackPos : FInfo.Pos;
  // Scales the position to the pixels the thumb can travel: with 168 - 16 = 152 pixels for 90
  // positions, position 45 starts 76 pixels into the track.
  const int start =
      l.TrackStart + (l.TrackLength - l.ThumbLength) * (shown - FInfo.Min) / (MaxPos() - FInfo.Min);
  l.Thumb = vertical ? Rect(R.Left, start, R.Right, start + l.ThumbLength)
                     : Rect(start, R.Top, start + l.ThumbLength, R.Bottom);
  return l;
}

TPoint TWindowScrollBar::Unreversed(TPoint P, const TRect& R) const {
  // The 1 is needed because a point names a pixel while a box's Right is exclusive: in 0 to 100,
  // pixel 0 maps to 99, but a box from 0 to 16 maps to 84 to 100.
  return FReversed ? TPoint{R.Left + R.Right - 1 - P.X, P.Y} : P;
}

TRect TWindowScrollBar::Unreversed(const TRect& Box, const TRect& R) const {
  if (!FReversed || IsRectEmpty(Box)) return Box;
  return Rect(R.Left + R.Right - Box.Right, Box.Top, R.Left + R.Right - Box.Left, Box.Bottom);
}

TWindowScrollBar::TPart TWindowScrollBar::PartAt(TPoint P, const TRect& R) const {
  if (!PtInRect(R, P) || !Scrollable()) return TPart::None;
  P = Unreversed(P, R);
  TLayout l = Layout(R);
  if (PtInRect(l.BackArrow, P)) return TPart::LineBack;
  if (PtInRect(l.ForwardArrow, P)) return TPart::LineForward;
  if (IsRectEmpty(l.Thumb)) return TPart::None;
  if (PtInRect(l.Thumb, P)) return TPart::Thumb;
  const int thumbStart = FKind == SB_VERT ? l.Thumb.Top : l.Thumb.Left;
  return Along(P) < thumbStart ? TPart::PageBack : TPart::PageForward;
}

int TWindowScrollBar::PosAtThumbOffset(const TLayout& L, int Offset) const {
  const int span = L.TrackLength - L.ThumbLength;
  if (span <= 0) return FInfo.Min;
  Offset = std::clamp(Offset, 0, span);
  // Adding half the span rounds to the nearest position: offset 76 of 152 over 90 positions gives
  // (6840 + 76) / 152 = 45.
  return FInfo.Min + (Offset * (MaxPos() - FInfo.Min) + span / 2) / span;
}

void TWindowScrollBar::Paint(TCanvas* Canvas, const TRect& R) const {
  const bool vertical = FKind == SB_VERT;
  const uint32_t inactive = Scrollable() ? 0 : DFCS_INACTIVE;
  TLayout l = Layout(R);
  auto arrow = [&](TRect Box, uint32_t Direction, TPart Part) {
    Box = Unreversed(Box, R);
    Canvas->DrawFrameControl(Box, DFC_SCROLL,
                             Direction | inactive | (FPressed == Part ? DFCS_PUSHED : 0));
  };
  // Reversed, the arrow at each end still points outwards.
  const uint32_t back = vertical ? DFCS_SCROLLUP : FReversed ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT;
  const uint32_t forward = vertical    ? DFCS_SCROLLDOWN
                           : FReversed ? DFCS_SCROLLLEFT
                                       : DFCS_SCROLLRIGHT;
  arrow(l.BackArrow, back, TPart::LineBack);
  arrow(l.ForwardArrow, forward, TPart::LineForward);
  TRect track = vertical ? Rect(R.Left, l.TrackStart, R.Right, l.TrackStart + l.TrackLength)
                         : Rect(l.TrackStart, R.Top, l.TrackStart + l.TrackLength, R.Bottom);
  Canvas->Brush()->SetColor(clScrollBar);
  Canvas->FillRect(Unreversed(track, R));
  if (!IsRectEmpty(l.Thumb)) {
    TRect thumb = Unreversed(l.Thumb, R);
    Canvas->DrawFrameControl(thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
}

void TWindowScrollBar::MouseDown(TPoint P, const TRect& R) {
  TPart part = PartAt(P, R);
  if (part == TPart::None) return;
  FBounds = R;
  // Set before any message goes out, so that Pressed() is already true when the owner reacts.
  FPressed = part;
  switch (part) {
    case TPart::LineBack: Send(SB_LINEUP); break;
    case TPart::LineForward: Send(SB_LINEDOWN); break;
    case TPart::PageBack: Send(SB_PAGEUP); break;
    case TPart::PageForward: Send(SB_PAGEDOWN); break;
    case TPart::Thumb: {
      TLayout l = Layout(R);
      FGrabOffset = Along(Unreversed(P, R)) - (FKind == SB_VERT ? l.Thumb.Top : l.Thumb.Left);
      FInfo.TrackPos = FInfo.Pos;
      break;
    }
    case TPart::None: break;
  }
  Redraw();
}

void TWindowScrollBar::MouseMove(TPoint P) {
  if (FPressed != TPart::Thumb) return;
  TLayout l = Layout(FBounds);
  int pos = PosAtThumbOffset(l, Along(Unreversed(P, FBounds)) - FGrabOffset - l.TrackStart);
  // Pointer movement too small to reach another position sends nothing.
  if (pos == FInfo.TrackPos) return;
  FInfo.TrackPos = pos;
  Redraw();
  Send(SB_THUMBTRACK, pos);
}

void TWindowScrollBar::MouseUp(TPoint P) {
  if (!Pressed()) return;
  bool thumb = FPressed == TPart::Thumb;
  // Cleared before the messages, so a SetInfo made in answer to them sets TrackPos to the new
  // position again.
  FPressed = TPart::None;
  Redraw();
  if (thumb) Send(SB_THUMBPOSITION, FInfo.TrackPos);
  Send(SB_ENDSCROLL);
}

bool TWindowScrollBar::RouteMouse(unsigned Msg, TPoint P, const TRect& R, bool Shown) {
  if (FCaptured) {
    if (Msg == WM_MOUSEMOVE) {
      MouseMove(P);
    } else if (Msg == WM_LBUTTONUP) {
      // The capture is given up before MouseUp, whose messages run the owner's code.
      FCaptured = false;
      FOwner->SetMouseCapture(false);
      MouseUp(P);
    }
    return true;
  }
  // While something else in the owner holds the capture, a drag crossing the bar stays with the
  // owner.
  if (!Shown || FOwner->MouseCapture() || !PtInRect(R, P)) return false;
  if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) {
    FOwner->SetMouseCapture(true);
    MouseDown(P, R);
    // MouseDown leaves nothing pressed on a bar that cannot scroll; the capture is then returned,
    // yet the click still counts as the bar's.
    FCaptured = Pressed();
    if (!FCaptured) FOwner->SetMouseCapture(false);
  }
  return true;
}

bool TWindowScrollBar::TakeMouse(unsigned Msg, TPoint P, const TRect& R) {
  switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!PtInRect(R, P)) return false;
      MouseDown(P, R);
      return true;
    case WM_MOUSEMOVE:
      if (!Pressed()) return false;
      MouseMove(P);
      return true;
    case WM_LBUTTONUP:
      if (!Pressed()) return false;
      MouseUp(P);
      return true;
    default: return false;
  }
}

void TWindowScrollBar::Send(int Code, int Pos) {
  // The code goes in the low word and the position in the high word: SB_THUMBTRACK at 90 becomes
  // 0x005A0005.
  const intptr_t wParam = static_cast<intptr_t>(static_cast<uint32_t>(Code & 0xFFFF) |
                                                (static_cast<uint32_t>(Pos & 0xFFFF) << 16));
  FOwner->Perform(FKind == SB_VERT ? WM_VSCROLL : WM_HSCROLL, wParam, 0);
}

void TWindowScrollBar::Redraw() { FOwner->InvalidateRect(&FBounds, false); }
