/*
 * Sorts a reported rectangle into own, step or moved by comparing it with the rectangles gathered
 * so far. Placed and Await fill the list, Classify only reads it, and EndWait empties it.
 */
#include "framework/internal/PlacingSteps.h"

#include <algorithm>

void TPlacingSteps::Placed(const TRect& Bounds) {
  FLastPlaced = Bounds;
  Add(Bounds);
}

void TPlacingSteps::Await(const TRect& Shown) {
  // Only the first Await of a wait records Shown.
  if (!FAwaiting && !IsRectEmpty(Shown)) Add(Shown);
  FAwaiting = true;
}

void TPlacingSteps::EndWait() {
  FAwaiting = false;
  FSteps.clear();
}

TPlacingSteps::TReport TPlacingSteps::Classify(const TRect& Report, const TRect& Own,
                                               TPoint FrameCorner) const {
  // FLastPlaced outlives EndWait, so it counts only during a wait.
  if (Report == Own || (FAwaiting && Report == FLastPlaced)) return rpOwn;
  if (InsideAtScreenCorner(Report, FrameCorner)) return rpStep;
  if (!FAwaiting) return rpMoved;
  const auto hasPlace = [this](int Left, int Top) {
    return std::any_of(FSteps.begin(), FSteps.end(),
                       [&](const TRect& Step) { return Step.Left == Left && Step.Top == Top; });
  };
  const auto hasSize = [this](int Width, int Height) {
    return std::any_of(FSteps.begin(), FSteps.end(), [&](const TRect& Step) {
      return Step.Width() == Width && Step.Height() == Height;
    });
  };
  // Place and size are matched separately, so a report may join one step's place with another's
  // size. With Own at (100, 100) and a corner of (4, 24), a report at (96, 76) also has its own
  // place.
  const bool ownPlace =
      (Report.Left == Own.Left && Report.Top == Own.Top) ||
      (Report.Left == Own.Left - FrameCorner.X && Report.Top == Own.Top - FrameCorner.Y);
  const bool ownSize = Report.Width() == Own.Width() && Report.Height() == Own.Height();
  const bool place = ownPlace || hasPlace(Report.Left, Report.Top);
  const bool size = ownSize || hasSize(Report.Width(), Report.Height());
  return place && size ? rpStep : rpMoved;
}

bool TPlacingSteps::InsideAtScreenCorner(const TRect& Report, TPoint FrameCorner) {
  // Without a frame, every report at (0, 0) would match.
  const bool framed = FrameCorner.X != 0 || FrameCorner.Y != 0;
  return framed && Report.Left == -FrameCorner.X && Report.Top == -FrameCorner.Y;
}

void TPlacingSteps::Add(const TRect& Bounds) {
  if (std::find(FSteps.begin(), FSteps.end(), Bounds) == FSteps.end()) FSteps.push_back(Bounds);
}
