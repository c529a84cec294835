// The data library's example program (examples/data_form) over a notes.sqlite another program
// wrote, whose date and currency columns hold blanks and texts their fields cannot read: the
// maximised window paints every row and its user walks down to the last one with no error box.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/XDisplay.h"
#include "tests/e2e/DataFormRun.h"
#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ScreenShot.h"

namespace {

using namespace std::chrono_literals;

constexpr int NoteCount = 8;

const char* const OddNotes =
    "CREATE TABLE notes (ID INTEGER PRIMARY KEY, Title VARCHAR(40), Born DATE, Paid CURRENCY);"
    "INSERT INTO notes (Title, Born, Paid) VALUES ('Note 1', '1980-05-17', '12.5'),"
    " ('Note 2', '', 3), ('Note 3', '1990-01-01', 4), ('Note 4', '2000-02-02', ''),"
    " ('Note 5', 'n/a', 'unknown'), ('Note 6', '2024-1-5', '  '), ('Note 7', '9:15', 7),"
    " ('Note 8', '2001-01-01', 8);";

std::vector<TFramedWindow> DataFormWindows(const TXDisplay& Display) {
  return FramedWindowsFound(Display, "--classname data_form");
}

// The rows the grid shows, read from the screen: the runs of screen lines with text in the
// Title column (between 96 and 140 pixels right of the window's inside, the ID column being
// left of it), after the column titles and the line under them; and which row the indicator's
// arrow points at (-1: none).
struct TPaintedRows {
  int Count = 0;
  int Current = -1;
};

TPaintedRows PaintedRows(const TXDisplay& Display, const TFramedWindow& Window) {
  const TScreenShot shot(Display);
  TPaintedRows rows;
  int runs = 0;
  bool inRun = false;
  const int bottom = std::min(Window.ClientTop + Window.Height, shot.Height);
  for (int y = Window.ClientTop; y < bottom && Window.ClientLeft + 140 < shot.Width; ++y) {
    bool ink = false;
    for (int x = Window.ClientLeft + 96; x < Window.ClientLeft + 140; ++x)
      ink = ink || shot.Dark(x, y);
    if (ink && !inRun) ++runs;
    inRun = ink;
    if (runs > 2 && inRun && shot.Dark(Window.ClientLeft + 5, y)) rows.Current = runs - 3;
  }
  rows.Count = std::max(runs - 2, 0);
  return rows;
}

TEST(DataFormTypedTextsTest, AMaximisedFormPaintsEveryRowAndWalksToTheLastWithNoBox) {
  TXDisplay display;
  TDisplayClient windowManager(display, {"openbox"});
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!WindowManagerReady(display)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window manager never came";
    std::this_thread::sleep_for(50ms);
  }
  TDataFormRun run(display, "typed-texts", OddNotes);
  auto waitFor = [&](const char* What, auto Done) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!Done()) {
      if (std::chrono::steady_clock::now() > until) return ::testing::AssertionFailure() << What;
      std::this_thread::sleep_for(100ms);
    }
    return ::testing::AssertionSuccess();
  };
  ASSERT_TRUE(waitFor("the form", [&] { return !DataFormWindows(display).empty(); }));
  // A double click on the title bar maximises the window, as its user does it.
  const TFramedWindow shown = DataFormWindows(display).front();
  ASSERT_TRUE(display.XDoTool({"mousemove", std::to_string(shown.Left + shown.Width / 2),
                               std::to_string(shown.Top + 8), "click", "--repeat", "2", "--delay",
                               "80", "1"}));
  ASSERT_TRUE(waitFor("the form maximised", [&] {
    const std::vector<TFramedWindow> windows = DataFormWindows(display);
    return windows.size() == 1 && windows.front().Maximised;
  }));
  const TFramedWindow window = DataFormWindows(display).front();
  EXPECT_TRUE(
      waitFor("every row painted", [&] { return PaintedRows(display, window).Count == NoteCount; }))
      << PaintedRows(display, window).Count << " rows painted";
  EXPECT_EQ(DataFormWindows(display).size(), 1u) << "no box";
  // A click on the first row's title, then Down to the last row.
  ASSERT_TRUE(display.XDoTool({"mousemove", std::to_string(window.ClientLeft + 60),
                               std::to_string(window.ClientTop + 27), "click", "1"}));
  ASSERT_TRUE(
      waitFor("the first row current", [&] { return PaintedRows(display, window).Current == 0; }));
  for (int row = 1; row < NoteCount; ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1));
    ASSERT_TRUE(display.XDoTool({"key", "Down"}));
    EXPECT_TRUE(waitFor("the row current", [&] {
      return PaintedRows(display, window).Current == row || DataFormWindows(display).size() != 1;
    }));
    EXPECT_EQ(DataFormWindows(display).size(), 1u) << "no box";
    EXPECT_EQ(PaintedRows(display, window).Count, NoteCount);
  }
}

}  // namespace
