// Which reports of a window manager are its steps on the way to the program's place for a
// window, and which are a user's move.

#include <gtest/gtest.h>

#include "framework/internal/PlacingSteps.h"

namespace {

// The window lay at (300, 200), 186 x 165, and the program put it at (40, 200) and then
// (40, 30), 740 x 560; its frame starts 1 px left of and 20 px above its inside.
TEST(PlacingStepsTest, MixesOfThePlacesAndSizesOnTheWayAreStepsAndEverythingElseAMove) {
  const TRect shown = Bounds(300, 200, 186, 165), own = Bounds(40, 30, 740, 560);
  const TPoint corner{1, 20};
  const struct {
    const char* Case;
    TRect Report;
    TPlacingSteps::TReport Is;
  } table[] = {
      {"the program's place", own, TPlacingSteps::rpOwn},
      {"where it lay", shown, TPlacingSteps::rpStep},
      {"the old place with the new size", Bounds(300, 200, 740, 560), TPlacingSteps::rpStep},
      {"the new place with the old size", Bounds(40, 30, 186, 165), TPlacingSteps::rpStep},
      {"a place on the way", Bounds(40, 200, 740, 560), TPlacingSteps::rpStep},
      {"the frame's corner", Bounds(39, 10, 740, 560), TPlacingSteps::rpStep},
      {"dragged", Bounds(450, 300, 186, 165), TPlacingSteps::rpMoved},
      {"dragged a pixel", Bounds(41, 30, 740, 560), TPlacingSteps::rpMoved},
      {"sized", Bounds(40, 30, 700, 560), TPlacingSteps::rpMoved},
  };
  TPlacingSteps steps;
  steps.Placed(Bounds(40, 200, 740, 560));
  steps.Placed(own);
  steps.Await(shown);
  for (const auto& row : table) {
    SCOPED_TRACE(row.Case);
    EXPECT_EQ(steps.Classify(row.Report, own, corner), row.Is);
  }
  // Once the answers are in, only the program's place is its own.
  steps.EndWait();
  EXPECT_EQ(steps.Classify(shown, own, corner), TPlacingSteps::rpMoved);
  EXPECT_EQ(steps.Classify(own, own, corner), TPlacingSteps::rpOwn);
}

// The form took a report of the window on the way to its place for a move: the window
// manager's answer at the program's last place is the form's place again, while the answers
// are awaited.
TEST(PlacingStepsTest, TheLastPlaceTheProgramGaveIsItsOwnWhileTheAnswersAreAwaited) {
  const TRect placed = Bounds(60, 50, 320, 240), passing = Bounds(7, 3, 320, 240);
  const TPoint corner{1, 20};
  TPlacingSteps steps;
  steps.Placed(Bounds(30, 40, 200, 120));
  steps.Placed(placed);
  steps.Await(Bounds(30, 40, 200, 120));
  EXPECT_EQ(steps.Classify(passing, placed, corner), TPlacingSteps::rpMoved);
  EXPECT_EQ(steps.Classify(placed, passing, corner), TPlacingSteps::rpOwn);
  EXPECT_EQ(steps.Classify(Bounds(30, 40, 200, 120), passing, corner), TPlacingSteps::rpStep);
  steps.EndWait();
  EXPECT_EQ(steps.Classify(placed, passing, corner), TPlacingSteps::rpMoved);
}

// A form hidden and shown again at once: the windowing system reported the window's inside at
// the screen's corner and kept that report, while the window manager framed the window where
// the program put it. Neither while the answers are awaited nor after is that a user's move;
// a frame dragged to the corner is, and so is a frameless window there.
TEST(PlacingStepsTest, AFramedWindowsInsideReportedAtTheScreensCornerIsNeverAMove) {
  const TRect own = Bounds(120, 110, 300, 200), insideAtCorner = Bounds(-1, -20, 300, 200);
  const TPoint corner{1, 20};
  TPlacingSteps steps;
  steps.Placed(own);
  steps.Await(own);
  EXPECT_EQ(steps.Classify(insideAtCorner, own, corner), TPlacingSteps::rpStep);
  EXPECT_EQ(steps.Classify(Bounds(-1, -20, 186, 165), own, corner), TPlacingSteps::rpStep);
  steps.EndWait();
  EXPECT_EQ(steps.Classify(insideAtCorner, own, corner), TPlacingSteps::rpStep);
  EXPECT_EQ(steps.Classify(Bounds(0, 0, 300, 200), own, corner), TPlacingSteps::rpMoved);
  EXPECT_EQ(steps.Classify(Bounds(0, 0, 300, 200), own, {0, 0}), TPlacingSteps::rpMoved);
}

}  // namespace
