// The album as a returning user meets it: the program opens on the Album page with the entry
// chosen last previewed, and the end of the session keeps the page, the entry and the folder.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AviSequenceWriter.h"
#include "platform/JpegCodec.h"
#include "tests/TestFiles.h"
#include "tests/e2e/ProgramRun.h"

namespace {

// A solid 320 x 240 JPEG; answers the colour (red, green, blue) the decoder gives back, which
// is what the program shows.
std::array<int, 3> PutSolidJpeg(const std::filesystem::path& Path, uint8_t B, uint8_t G,
                                uint8_t R) {
  TPixels24 pixels = TPixels24::Blank(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      pixels.Row(y)[3 * x] = B;
      pixels.Row(y)[3 * x + 1] = G;
      pixels.Row(y)[3 * x + 2] = R;
    }
  const TJpegStream data = EncodeJpeg(pixels.View(), 95);
  WriteFile(Path, std::string(data.begin(), data.end()));
  const TPixels24 shown = DecodeJpeg(data.data(), data.size());
  const uint8_t* centre = shown.Row(120) + 3 * 160;
  return {centre[2], centre[1], centre[0]};
}

void PutMovie(const std::filesystem::path& Path) {
  std::vector<uint8_t> frame(320 * 240 * 3, 0x80);
  TAviSequenceWriter writer(Path.string(), 320, 240, 100000);
  for (int slot = 0; slot < 5; ++slot) writer.WriteFrame(frame.data(), slot);
  writer.Finish();
}

TEST(AlbumRunTest, TheProgramOpensOnTheAlbumWithTheLastEntryPreviewedAndKeepsThem) {
  TXDisplay display;
  TProgramRun run("album");
  run.SetDisplay(&display);
  const auto pictures = run.Folder() / "My Pictures";
  std::filesystem::create_directories(pictures);
  const auto first = PutSolidJpeg(pictures / "first.jpg", 0, 200, 0);
  const auto second = PutSolidJpeg(pictures / "second.jpg", 40, 40, 220);
  PutMovie(pictures / "video01.avi");
  const std::string chosen = (pictures / "second.jpg").string();
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Select driver", "no driver"},
                     {"Options", "TitleActiveButton", "1"},
                     {"Options", "SelectedPathName", chosen}});
  run.Start();
  // The preview shows the chosen picture, scaled down but of one colour.
  ASSERT_TRUE(run.WaitFor("the chosen picture previewed", [&] {
    return display.CountPixels(second[0], second[1], second[2]) > 100 * 70;
  }));
  EXPECT_EQ(display.CountPixels(first[0], first[1], first[2]), 0) << "the other is not shown";
  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "SelectedPathName"), chosen) << run.Output();
  EXPECT_EQ(run.SettingsValue("Options", "AlbumPathName"), pictures.string());
  EXPECT_EQ(run.SettingsValue("Options", "TitleActiveButton"), "1");
}

}  // namespace
