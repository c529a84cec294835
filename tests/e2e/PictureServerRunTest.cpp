// The picture server of the running program: protected by a name and password, serving the
// current picture as vz.jpg and the shipped page at its root; the session's end keeps its port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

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

  // The picture is live: a second later the server has a later frame of the pattern.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string later = BodyOf(Curl("-u cam:pw", url + "/vz.jpg"));
  EXPECT_NE(later, body);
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

  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "HTTP Server Port"), port);
}

}  // namespace
