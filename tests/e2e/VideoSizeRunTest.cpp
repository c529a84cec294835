// The video size picked in its option row, as a user picks it: the served picture and a
// saved one take the new size at once, without a restart.
#include <gtest/gtest.h>

#include <string>

#include "platform/JpegCodec.h"
#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/platform/RawHttp.h"

namespace {

// The picture the server gives; empty before the first frame.
TPixels24 ServedPicture(int Port) {
  const std::string answer = RawGet(Port, "/vz.jpg");
  const std::string body = BodyOf(answer);
  if (StatusOf(answer) != 200 || body.empty()) return {};
  try {
    return DecodeJpeg(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  } catch (const std::exception&) {
    return {};
  }
}

TEST(VideoSizeRunTest, TheSizePickedInItsRowIsTheSizeOfTheServedAndSavedPictures) {
  TXDisplay display;
  TDisplayClient windowManager(display, {"openbox"});
  TProgramRun run("video-size");
  run.SetDisplay(&display);
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const int port = FreeLoopbackPort();
  run.WriteSettings(
      {{"Options", "Show VadOze icon in system tray", "False"},
       {"Options", "Select driver", "Test Pattern 1.0"},
       {"Options", "Enable HTTP Server", "True"},
       {"Options", "HTTP Server Port", std::to_string(port)},
       {"Options", "HTTP Temp Address", "http://127.0.0.1:" + std::to_string(port) + "/"},
       {"Options", "Enable Save number", "True"},
       // The "Video Device" group open with its source rows closed: the size row is the
       // third of the tree.
       {"Options", "Video Device -Expanded", "true"},
       {"Options", "Video Source -Expanded", "false"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "a served picture", [&] { return ServedPicture(port).Width == 320; },
      TProgramRun::StartBound));

  // The size row's value at the window's design layout; its list opened from the keyboard
  // once the row's editor has the keys, and "640 x 480" two entries below "320 x 240".
  ASSERT_TRUE(ClickMainWindow(display, 196, 182));
  ASSERT_TRUE(
      display.XDoTool({"key", "--delay", "100", "alt+Down", "F4", "Down", "Down", "Return"}));
  ASSERT_TRUE(run.WaitFor("a served picture of the new size", [&] {
    const TPixels24 picture = ServedPicture(port);
    return picture.Width == 640 && picture.Height == 480;
  }));
  ASSERT_TRUE(run.PressKeys({"ctrl+i"}));
  ASSERT_TRUE(run.WaitForFile("My Pictures/vz0001.jpg"));
  run.StopCleanly();
  const std::string saved = run.ReadFile("My Pictures/vz0001.jpg");
  const TPixels24 picture =
      DecodeJpeg(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  EXPECT_EQ(picture.Width, 640);
  EXPECT_EQ(picture.Height, 480);
  EXPECT_EQ(run.SettingsValue("Options", "Video Window Size"), "640 x 480");
}

}  // namespace
