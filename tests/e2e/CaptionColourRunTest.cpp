// The colour rows in the running program: every form a colour row takes (a name, "None",
// the colour combo's "RGB: r, g, b", "$" and hexadecimal) lets the frames keep coming, and a
// text that is no colour is reported once and drawn in the design colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

size_t Count(const std::string& Text, const std::string& Part) {
  size_t n = 0;
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
  return n;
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
  std::string first;
  ASSERT_TRUE(run.WaitFor("a whole picture", [&] {
    std::filesystem::remove(run.Folder() / picture);
    return run.WaitForFile(picture) && !(first = run.ReadFile(picture)).empty();
  }));
  ASSERT_TRUE(run.WaitFor("a newer frame saved", [&] {
    std::filesystem::remove(run.Folder() / picture);
    if (!run.WaitForFile(picture)) return false;
    const std::string next = run.ReadFile(picture);
    return !next.empty() && next != first;
  }));
  run.StopCleanly();
  const std::string history = run.ReadFile("vz.log");
  EXPECT_EQ(Count(history, "Refreshing main image failed"), 0u) << history;
  EXPECT_EQ(Count(history, "is not a colour"), 1u) << history;
  EXPECT_EQ(run.SettingsValue("Options", "Shadow Color Text Stamp"), "RGB: 255, 255, 255");
  EXPECT_EQ(run.SettingsValue("Image", "Image Effects TintColor"), "RGB: 250, 0, 0");
}

}  // namespace
