// The live picture turned a quarter by the rotation effect keeps its proportions on the
// screen: a square in the middle of the frame is shown as a square, not squeezed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kSquare[3] = {201, 13, 77};  // red, green, blue: seen nowhere else

void PutLittleEndian(std::vector<char>& Bytes, uint32_t Value, int Size) {
  for (int i = 0; i < Size; ++i) Bytes.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

// A 320 x 240 grey BMP with an 80 x 80 square of kSquare in its middle.
void WriteSquarePicture(const fs::path& File) {
  const int width = 320, height = 240, row = width * 3;
  std::vector<char> bytes = {'B', 'M'};
  PutLittleEndian(bytes, 54 + row * height, 4);
  PutLittleEndian(bytes, 0, 4);
  PutLittleEndian(bytes, 54, 4);
  for (uint32_t field : {40u, 320u, 240u}) PutLittleEndian(bytes, field, 4);
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, 24, 2);
  for (int i = 0; i < 6; ++i) PutLittleEndian(bytes, 0, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool square = x >= 120 && x < 200 && y >= 80 && y < 160;
      for (int c = 2; c >= 0; --c) bytes.push_back(static_cast<char>(square ? kSquare[c] : 128));
    }
  std::ofstream(File, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(TurnedPictureRunTest, ALiveFrameTurnedAQuarterShowsItsSquareAsASquare) {
  TXDisplay display;
  TProgramRun run("turned-picture");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const fs::path folder = run.Folder() / ".." / "pictures";
  fs::create_directories(folder);
  WriteSquarePicture(folder / "square.bmp");
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Video Source", "Hard disk directory"},
                     {"Options", "Hard disk directory Name", fs::canonical(folder).string()},
                     {"Options", "Hard disk directory Format", "bmp"},
                     {"Options", "Enable text/text stamp", "False"},
                     {"Options", "Enable text/time stamp", "False"},
                     {"Options", "Enable time/time stamp", "False"},
                     {"Options", "Enable time/text stamp", "False"},
                     {"Options", "Enable Image Effects", "True"},
                     {"Options", "Image Effects Rotation", "True"},
                     {"Options", "Rotation Angle", "90"}});
  run.Start();
  // The square turned about the middle is 80 x 80 pixels; squeezed it was 80 x 60.
  int shown = -1;
  EXPECT_TRUE(run.WaitFor(
      "the turned square on the screen",
      [&] { return (shown = display.CountPixels(kSquare[0], kSquare[1], kSquare[2])) == 80 * 80; },
      TProgramRun::StartBound))
      << shown << " pixels of the square";
  run.StopCleanly();
}

}  // namespace
