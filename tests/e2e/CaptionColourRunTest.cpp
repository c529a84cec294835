// The colour rows in the running program: every form a colour row takes (a name, "None",
// the colour combo's "RGB: r, g, b", "$" and hexadecimal) lets the frames keep coming, and a
// text that is no colour is reported once and drawn in the design colour. On a desktop, the
// caption colour rows are found on the screen by their swatches and picked from as a user
// picks: a click drops the row's list, keys choose the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/ScreenShot.h"

namespace {

size_t Count(const std::string& Text, const std::string& Part) {
  size_t n = 0;
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
  return n;
}

// Waits for a saved picture other than Last; answers it (empty when none came).
std::string NewerPicture(const TProgramRun& Run, const std::string& Last) {
  const std::string picture = "My Pictures/vz.jpg";
  std::string next;
  Run.WaitFor("a newer frame saved", [&] {
    std::filesystem::remove(Run.Folder() / picture);
    if (!Run.WaitForFile(picture)) return false;
    next = Run.ReadFile(picture);
    return !next.empty() && next != Last;
  });
  return next;
}

TEST(CaptionColourRunTest, EveryFormOfAColourRowLetsTheFramesKeepComing) {
  TProgramRun run("caption-colours");
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Enable Picture", "True"},
                     {"Options", "Picture Value", "1"},
                     {"Options", "Picture Period", "seconds"},
                     {"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Enable text/text stamp", "True"},
                     {"Options", "Enable time/time stamp", "True"},
                     {"Options", "Color Text Stamp", "$0000FF"},
                     {"Options", "Shadow Color Text Stamp", "RGB: 255, 255, 255"},
                     {"Options", "Color Time Stamp", "Nonsense"},
                     {"Options", "Shadow Color Time Stamp", "None"},
                     {"Options", "Image Effects Color", "RGB: 1, 2, 3"},
                     {"Options", "Image Effects TintColor", "None"},
                     {"Image", "Image Effects Color", "None"},
                     {"Image", "Image Effects TintColor", "RGB: 250, 0, 0"}});
  run.Start();
  const std::string picture = "My Pictures/vz.jpg";
  ASSERT_TRUE(run.WaitForFile(picture));
  // Each later save holds a newer frame: the time caption moves on every second.
  const std::string first = NewerPicture(run, "");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(NewerPicture(run, first).empty());
  run.StopCleanly();
  const std::string history = run.ReadFile("vz.log");
  EXPECT_EQ(Count(history, "Refreshing main image failed"), 0u) << history;
  EXPECT_EQ(Count(history, "is not a colour"), 1u) << history;
  EXPECT_EQ(run.SettingsValue("Options", "Shadow Color Text Stamp"), "RGB: 255, 255, 255");
  EXPECT_EQ(run.SettingsValue("Image", "Image Effects TintColor"), "RGB: 250, 0, 0");
}

struct TRgb {
  uint8_t Red, Green, Blue;
};
// Colours no standard entry has: each row's list adds an "RGB: …" entry for its own.
constexpr TRgb kTextShadow{18, 52, 86};
constexpr TRgb kTimeShadow{86, 52, 18};
// Standard entries a list shows near its top.
constexpr TRgb kNavy{0, 0, 128};
constexpr TRgb kMaroon{128, 0, 0};

// The program on a desktop, saving a picture every second with both captions on, each
// caption's shadow colour set to a colour of its own and its rows open in the options.
class CaptionColourPickTest : public ::testing::Test {
 protected:
  CaptionColourPickTest() { Run.SetDisplay(&Display); }

  void Start() {
    EXPECT_TRUE(Run.WaitFor("the window manager", [&] { return WindowManagerReady(Display); }));
    Run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                       {"Options", "Enable Picture", "True"},
                       {"Options", "Picture Value", "1"},
                       {"Options", "Picture Period", "seconds"},
                       {"Options", "Show VadOze icon in system tray", "False"},
                       {"Options", "Enable text/text stamp", "True"},
                       {"Options", "Enable time/time stamp", "True"},
                       {"Options", "Shadow Color Text Stamp", "RGB: 18, 52, 86"},
                       {"Options", "Shadow Color Time Stamp", "RGB: 86, 52, 18"},
                       {"Options", "Text Caption -Expanded", "true"},
                       {"Options", "Font Text Stamp -Expanded", "true"},
                       {"Options", "Time Caption -Expanded", "true"},
                       {"Options", "Font Time Stamp -Expanded", "true"}});
    Run.Start();
  }

  std::size_t Swatches(TRgb Colour) const {
    return SwatchesOnScreen(TScreenShot(Display), Colour.Red, Colour.Green, Colour.Blue).size();
  }
  // The one swatch of Colour on the screen; empty while there is not exactly one.
  TScreenBox Swatch(TRgb Colour) const {
    const std::vector<TScreenBox> shown =
        SwatchesOnScreen(TScreenShot(Display), Colour.Red, Colour.Green, Colour.Blue);
    return shown.size() == 1 ? shown[0] : TScreenBox{};
  }

  // Presses and releases the left button apart, as a hand does.
  bool Click(const TScreenBox& At) const {
    return Display.XDoTool({"mousemove", std::to_string(At.CentreX()), std::to_string(At.CentreY()),
                            "mousedown", "1", "sleep", "0.2", "mouseup", "1"});
  }
  // Keys go to whatever has the focus: the row's dropped list.
  bool Keys(const std::vector<std::string>& Names) const {
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), Names.begin(), Names.end());
    return Display.XDoTool(command);
  }

  // Drops the list of the row at Row (Dropped shows it), types Typed to choose an entry and
  // Return to close the list; Chosen shows the row with the entry; then a newer frame is saved.
  void Pick(const TScreenBox& Row, const std::string& List, const std::function<bool()>& Dropped,
            const std::vector<std::string>& Typed, const std::string& Entry,
            const std::function<bool()>& Chosen) {
    ASSERT_TRUE(Click(Row));
    ASSERT_TRUE(Run.WaitFor(List, Dropped));
    std::vector<std::string> keys = Typed;
    keys.push_back("Return");
    ASSERT_TRUE(Keys(keys));
    ASSERT_TRUE(Run.WaitFor(Entry + " in the row", Chosen));
    ASSERT_FALSE((LastPicture = NewerPicture(Run, LastPicture)).empty()) << "after " << Entry;
  }

  TXDisplay Display;
  TDisplayClient WindowManager{Display, {"openbox"}};
  TProgramRun Run{"caption-colour-pick"};
  std::string LastPicture;
};

TEST_F(CaptionColourPickTest, NoneANamedColourAndTheAddedEntryPickedOnTheScreenKeepFramesComing) {
  Start();
  ASSERT_FALSE((LastPicture = NewerPicture(Run, "")).empty());
  TScreenBox text;
  ASSERT_TRUE(Run.WaitFor(
      "the text caption's shadow colour row", [&] { return !(text = Swatch(kTextShadow)).Empty(); },
      TProgramRun::StartBound));
  // The list drops at the entry it added for the row's colour: a second swatch of it.
  const auto atAddedEntry = [&] { return Swatches(kTextShadow) == 2; };
  const auto atNone = [&] { return Swatches(kNavy) == 1; };
  ASSERT_NO_FATAL_FAILURE(Pick(text, "the list at its added entry", atAddedEntry, {"N", "o"},
                               "None", [&] { return Swatches(kTextShadow) == 0; }));
  ASSERT_NO_FATAL_FAILURE(Pick(text, "the list at None", atNone, {"R", "G"}, "the added entry",
                               [&] { return Swatches(kTextShadow) == 1 && Swatches(kNavy) == 0; }));
  ASSERT_NO_FATAL_FAILURE(
      Pick(text, "the list at its added entry", atAddedEntry, {"M", "a"}, "Maroon",
           [&] { return Swatches(kTextShadow) == 0 && Swatches(kMaroon) == 1; }));

  // The time caption's row lies below the options' bottom: closing the text caption's group
  // (the first open one from the top) brings it up.
  const std::vector<TToggleBox> boxes = ToggleBoxesOnScreen(TScreenShot(Display));
  const auto textGroup =
      std::find_if(boxes.begin(), boxes.end(), [](const TToggleBox& Box) { return Box.Open; });
  ASSERT_NE(textGroup, boxes.end());
  ASSERT_TRUE(Click({textGroup->X, textGroup->Y, textGroup->X, textGroup->Y}));
  TScreenBox time;
  ASSERT_TRUE(Run.WaitFor("the time caption's shadow colour row",
                          [&] { return !(time = Swatch(kTimeShadow)).Empty(); }));
  ASSERT_NO_FATAL_FAILURE(Pick(
      time, "the list at its added entry", [&] { return Swatches(kTimeShadow) == 2; }, {"N", "o"},
      "None", [&] { return Swatches(kTimeShadow) == 0; }));

  Run.StopCleanly();
  const std::string history = Run.ReadFile("vz.log");
  EXPECT_EQ(Count(history, "Refreshing main image failed"), 0u) << history;
  EXPECT_EQ(Count(history, "is not a colour"), 0u) << history;
  EXPECT_EQ(Run.SettingsValue("Options", "Shadow Color Text Stamp"), "Maroon");
  EXPECT_EQ(Run.SettingsValue("Options", "Shadow Color Time Stamp"), "None");
}

}  // namespace
