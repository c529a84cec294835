// The picture server of the running program: protected by a name and password, serving the
// current picture as vz.jpg and the shipped page at its root, which a browser shows; the
// session's end keeps its port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TestPatternFit.h"
#include "tests/platform/RawHttp.h"

namespace {

std::string Curl(const std::string& Options, const std::string& Url) {
  std::string out;
  if (FILE* pipe = popen(("curl -s -i --max-time 10 " + Options + " '" + Url + "'").c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string ReadWholeFile(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a headless browser shows of Url in a window of 320 x 240, as a JPEG of high quality so
// that the picture codec of the tests reads it; empty when the browser gave no screenshot.
TPixels24 BrowserScreenshot(const std::filesystem::path& Folder, const std::string& Url) {
  const std::filesystem::path shot = Folder / "browser.png", picture = Folder / "browser.jpg";
  const std::string browser =
      "timeout 60 chromium-headless-shell --no-sandbox --disable-gpu --no-first-run "
      "--disable-background-networking --disable-component-update --hide-scrollbars "
      "--user-data-dir='" +
      (Folder / "browser-profile").string() + "' --window-size=320,240 --screenshot='" +
      shot.string() + "' '" + Url + "'";
  const std::string convert =
      "ffmpeg -v error -y -i '" + shot.string() + "' -q:v 1 '" + picture.string() + "'";
  if (std::system((browser + " >/dev/null 2>&1").c_str()) != 0 || std::system(convert.c_str()) != 0)
    return {};
  const std::string bytes = ReadWholeFile(picture);
  return DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(PictureServerRunTest, ProtectedLivePictureAndThePageAreServed) {
  TProgramRun run("picture-server");
  const std::string port = std::to_string(FreeLoopbackPort());
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Enable HTTP Server", "True"},
                     {"Options", "Picture Server Server Protection", "True"},
                     {"Options", "Picture Server Name Protection", "cam"},
                     {"Options", "Picture Server Password  Protection", "pw"},
                     {"Options", "HTTP Server Port", port},
                     {"Options", "HTTP Temp Address", "http://127.0.0.1:" + port + "/"},
                     {"Options", "Enable text/text stamp", "False"},
                     {"Options", "Enable time/time stamp", "False"},
                     {"Options", "Show VadOze icon in system tray", "False"}});
  run.Start();
  const std::string url = "http://127.0.0.1:" + port;
  std::string first;
  ASSERT_TRUE(run.WaitFor("a picture from the server", [&] {
    first = Curl("-u cam:pw", url + "/vz.jpg");
    return StatusOf(first) == 200 && HeaderOf(first, "Content-Type") == "image/jpeg";
  }));
  EXPECT_EQ(HeaderOf(first, "Server"), "VadOze");
  const std::string body = BodyOf(first);
  const TPixels24 picture = DecodeJpeg(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  ASSERT_EQ(picture.Width, 320);
  ASSERT_EQ(picture.Height, 240);
  const TPatternFit fit = FitTestPattern(picture);
  EXPECT_LT(fit.MeanDifference, kJpegTolerance);

  // The picture is live: the server comes to have a later frame of the pattern.
  std::string later;
  ASSERT_TRUE(run.WaitFor("a later picture from the server", [&] {
    later = BodyOf(Curl("-u cam:pw", url + "/vz.jpg"));
    return !later.empty() && later != body;
  }));
  const TPixels24 laterPicture =
      DecodeJpeg(reinterpret_cast<const uint8_t*>(later.data()), later.size());
  const TPatternFit laterFit = FitTestPattern(laterPicture);
  EXPECT_LT(laterFit.MeanDifference, kJpegTolerance);
  EXPECT_NE(laterFit.Frame, fit.Frame);

  const std::string refused = Curl("", url + "/vz.jpg");
  EXPECT_EQ(StatusOf(refused), 401);
  EXPECT_EQ(HeaderOf(refused, "WWW-Authenticate"), "Basic realm=\"Quellor VadOze\"");

  const std::string page = BodyOf(Curl("-u cam:pw", url + "/"));
  EXPECT_NE(page.find("src=\"vz.jpg\" width=\"320\" height=\"240\""), std::string::npos) << page;
  EXPECT_EQ(StatusOf(Curl("-u cam:pw", url + "/vzCam.jar")), 404);

  // A browser given the name and password shows the live picture at the page's top left.
  const TPixels24 shown = BrowserScreenshot(run.Folder(), "http://cam:pw@127.0.0.1:" + port + "/");
  ASSERT_EQ(shown.Width, 320) << "no screenshot from the browser";
  ASSERT_EQ(shown.Height, 240);
  EXPECT_LT(FitTestPattern(shown).MeanDifference, kJpegTolerance);

  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "HTTP Server Port"), port);
}

}  // namespace
