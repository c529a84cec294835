// The image effects in the running program: with the live picture shown grey, the saved
// pictures keep their colours, and the session's end keeps both effect groups' rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"

namespace {

TEST(ImageEffectsRunTest, SavedPicturesKeepTheirColoursAndBothGroupsAreKept) {
  TProgramRun run("image-effects");
  const std::vector<TSetting> effects = {
      {"Options", "Enable Image Effects", "True"},
      {"Options", "Image Effects Gray Scale", "True"},
      {"Image", "Enable Image Effects", "True"},
      {"Image", "Image Effects Sponge", "True"},
      {"Image", "Sponge Value", "7"},
      {"Image", "Alpha Blend Amount", "33"},
      {"Image", "Image Effects Color", "Red"},
  };
  std::vector<TSetting> settings = {{"Options", "Select driver", "Test Pattern 1.0"},
                                    {"Options", "Enable Picture", "True"},
                                    {"Options", "Picture Value", "1"},
                                    {"Options", "Picture Period", "seconds"},
                                    {"Options", "Show VadOze icon in system tray", "False"}};
  settings.insert(settings.end(), effects.begin(), effects.end());
  run.WriteSettings(settings);
  run.Start();
  ASSERT_TRUE(run.WaitForFile("My Pictures/vz.jpg"));
  // A second save, so that the picture read is a whole one.
  std::filesystem::remove(run.Folder() / "My Pictures" / "vz.jpg");
  ASSERT_TRUE(run.WaitForFile("My Pictures/vz.jpg"));
  run.StopCleanly();

  const std::string saved = run.ReadFile("My Pictures/vz.jpg");
  const TPixels24 picture =
      DecodeJpeg(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  ASSERT_EQ(picture.Width, 320);
  ASSERT_EQ(picture.Height, 240);
  // The test pattern's channels run apart across the picture; a grey picture would have
  // them equal everywhere.
  int coloured = 0, samples = 0;
  for (int y = 8; y < 240; y += 16)
    for (int x = 0; x < 320; x += 16, ++samples) {
      const uint8_t* p = picture.Row(y) + 3 * x;
      coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40;
    }
  EXPECT_GT(coloured, samples / 2) << coloured << " of " << samples;
  for (const TSetting& row : effects)
    EXPECT_EQ(run.SettingsValue(row.Section, row.Key), row.Value) << row.Section << " " << row.Key;
}

}  // namespace
