#pragma once
// Internal to the framework: which of the places a window manager reports for a top-level
// window are its answers to the program's own placing, and which are a user's move.

#include <vector>

#include "framework/Types.h"

// A window manager answers the program's placing of a window in steps of its own: the place
// it last had with the new size, the new place with the old size, a place one frame up and
// left of the new one (the frame's corner taken for the window's). For a while after each
// placing, a report made of the places and sizes the program gave the window since then, and
// of where the window lay before, is such a step. Every other report is a user's move (or
// the window manager's own choice), and is the window's place.
class TPlacingSteps {
 public:
  enum TReport { rpOwn, rpStep, rpMoved };

  // The program put the window at Bounds: shown or hidden, the window manager answers that
  // once the window is on the screen.
  void Placed(const TRect& Bounds);
  // The answers to the placings are awaited from now on; Shown is where the window lay when
  // the window manager last reported it on the screen (empty when never).
  void Await(const TRect& Shown);
  // The answers are in: what the window manager reports from now on is the window's place,
  // and the placings so far are forgotten.
  void EndWait();

  // What a report of the window at Report is, where the program has it at Own and the
  // window's frame starts FrameCorner to the left and up of its inside. While the answers are
  // awaited, the place the program gave the window last is its own too: a report on the way
  // there that looked like a move must not keep the window from its place.
  // A framed window whose inside is reported at the screen's corner is on its way: a window
  // manager framing a window shown again reports it there for a moment, and the windowing
  // system may keep that report after the window is framed elsewhere, with no word of the
  // window's true place. A user who drags a window to the corner puts its frame there.
  TReport Classify(const TRect& Report, const TRect& Own, TPoint FrameCorner) const;

 private:
  static bool InsideAtScreenCorner(const TRect& Report, TPoint FrameCorner);
  void Add(const TRect& Bounds);

  bool FAwaiting = false;
  std::vector<TRect> FSteps;
  TRect FLastPlaced;
};
