#pragma once
// A window's own scroll bar: a strip along the window's right (vertical; left where
// TControl::VertScrollBarAtLeft says) or bottom (horizontal) edge, outside its client area. The
// window places and paints it; the bar turns presses and drags into WM_VSCROLL / WM_HSCROLL
// messages to the window, with the scroll code in the low word of WParam and, for the thumb codes,
// the thumb position in the high word.

#include <cstdint>
#include <optional>

#include "framework/Types.h"

class TCanvas;
class TWinControl;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Scroll codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

// Range, page and position of a scroll bar. Positions run from Min to Max - (Page - 1);
// TrackPos is where the thumb is while it is dragged.
struct TScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  bool operator==(const TScrollInfo&) const = default;
};

// The scroll code of a WM_VSCROLL / WM_HSCROLL WParam, and its thumb position.
inline int ScrollCode(intptr_t WParam) { return static_cast<int>(WParam & 0xFFFF); }
inline int ScrollPos(intptr_t WParam) { return static_cast<int>((WParam >> 16) & 0xFFFF); }
// Where a window that shows Page of Count lines from Current starts after the scroll Code (the
// thumb codes at Pos), before it is kept within its range; nothing for a code that moves nothing.
std::optional<int> ScrolledTo(int Code, int Pos, int Current, int Page, int Count);

class TWindowScrollBar {
 public:
  // Thickness of a bar in pixels, and the length of its arrow buttons.
  static constexpr int Size = 16;

  TWindowScrollBar(TWinControl* Owner, int Kind) : FOwner(Owner), FKind(Kind) {}

  int Kind() const { return FKind; }
  const TScrollInfo& Info() const { return FInfo; }
  // Stores range, page and position; the position is kept within the range. Answers whether
  // anything changed.
  bool SetInfo(int Min, int Max, int Page, int Pos);
  // The last position the thumb can take.
  int MaxPos() const;
  // Whether the range leaves anything to scroll.
  bool Scrollable() const { return MaxPos() > FInfo.Min; }
  // A reversed horizontal bar is the mirror image of the plain one: it starts at its right
  // end, as the columns of a window laid out right to left do.
  bool Reversed() const { return FReversed; }
  void SetReversed(bool Value) { FReversed = Value && FKind == SB_HORZ; }

  // Draws the bar into R.
  void Paint(TCanvas* Canvas, const TRect& R) const;

  // Mouse input, in the owner's coordinates. A press inside R (where the bar is) starts a
  // step or a thumb drag; moves and the release belong to the bar until the release.
  void MouseDown(TPoint P, const TRect& R);
  void MouseMove(TPoint P);
  void MouseUp(TPoint P);
  bool Pressed() const { return FPressed != TPart::None; }
  // The owner's mouse message Msg at P while the bar is Shown at R: a press on the bar holds
  // the owner's mouse capture for the bar until the release, and the pointer passing over the
  // bar means nothing to the owner. Answers whether the message was the bar's.
  bool RouteMouse(unsigned Msg, TPoint P, const TRect& R, bool Shown);
  // The same for an owner that keeps no capture for the bar: a press inside R starts a step or
  // a drag, and moves and the release are the bar's while it is pressed.
  bool TakeMouse(unsigned Msg, TPoint P, const TRect& R);

 private:
  enum class TPart { None, LineBack, LineForward, PageBack, PageForward, Thumb };
  struct TLayout {
    TRect BackArrow;
    TRect ForwardArrow;
    TRect Thumb;  // empty when there is no thumb
    int TrackStart = 0;
    int TrackLength = 0;
    int ThumbLength = 0;
  };

  TLayout Layout(const TRect& R) const;
  TPart PartAt(TPoint P, const TRect& R) const;
  int Along(TPoint P) const { return FKind == SB_VERT ? P.Y : P.X; }
  // Between the owner's coordinates and the plain bar's inside R: mirrored over R when
  // reversed. Each is its own inverse.
  TPoint Unreversed(TPoint P, const TRect& R) const;
  TRect Unreversed(const TRect& Box, const TRect& R) const;
  // The position the thumb shows when its leading edge is at Offset pixels into the track.
  int PosAtThumbOffset(const TLayout& L, int Offset) const;
  void Send(int Code, int Pos = 0);
  void Redraw();

  TWinControl* FOwner;
  int FKind;
  bool FReversed = false;
  TScrollInfo FInfo;
  TPart FPressed = TPart::None;
  TRect FBounds;
  int FGrabOffset = 0;
  // A press on the bar holds the owner's mouse capture.
  bool FCaptured = false;
};
