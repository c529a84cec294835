#pragma once
// Where a window's frame is kept on the desktop: the place start-up gives a saved window, the
// end of the session saves for it and a window grown for its picture takes. The frame is the
// window as the screen shows it, title bar and borders included.

#include <algorithm>
#include <vector>

#include "framework/ScreenAreas.h"
#include "framework/Types.h"

// The stretch of a title bar a user needs to grab it.
constexpr int kTitleBarGrip = 40;

// The work area of the screen that shows the most of Frame; the primary screen's where none
// shows any of it.
inline TRect WorkAreaUnder(const TRect& Frame) {
  const std::vector<TRect> areas = ScreenWorkAreas();
  if (areas.empty()) return {};
  TRect best = areas.front();
  long long bestShown = 0;
  for (const TRect& area : areas) {
    TRect shown;
    if (!IntersectRect(shown, Frame, area)) continue;
    const long long size = 1LL * shown.Width() * shown.Height();
    if (size > bestShown) {
      best = area;
      bestShown = size;
    }
  }
  return best;
}

// Frame's top left moved onto Area as far as the frame fits there; a frame larger than the
// area keeps its title bar and left edge on it.
inline TPoint FitOnArea(const TRect& Frame, const TRect& Area) {
  return {std::max(Area.Left, std::min(Frame.Left, Area.Right - Frame.Width())),
          std::max(Area.Top, std::min(Frame.Top, Area.Bottom - Frame.Height()))};
}

// Whether some screen shows the frame's title bar: its top row lies in a work area over a
// stretch a user can grab (the whole bar where it is narrower).
inline bool TitleBarShown(const TRect& Frame) {
  const int grip = std::min(kTitleBarGrip, Frame.Width());
  for (const TRect& area : ScreenWorkAreas()) {
    const int shownWidth = std::min(Frame.Right, area.Right) - std::max(Frame.Left, area.Left);
    if (Frame.Top >= area.Top && Frame.Top < area.Bottom && shownWidth >= grip) return true;
  }
  return false;
}

// A frame keeps its place, on whichever screen and partly off an edge as the user left it, as
// long as its title bar shows; one whose title bar no screen shows (a screen gone or made
// smaller) is moved onto the work area of the screen under it.
inline TPoint PlaceOnDesktop(const TRect& Frame) {
  if (TitleBarShown(Frame)) return {Frame.Left, Frame.Top};
  return FitOnArea(Frame, WorkAreaUnder(Frame));
}
