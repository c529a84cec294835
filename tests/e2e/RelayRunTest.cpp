// The relay between two running copies: B shows A's live picture, taken from A's protected
// picture server; while A is away B shows its error picture, with one line in its history for
// the whole outage, and A's picture again once A is back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Base64.h"
#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/platform/RawHttp.h"

namespace {

// The picture of vz.jpg, or an empty one.
TPixels24 Picture(int Port, const std::string& Login = "") {
  const std::string answer =
      RawGet(Port, "/vz.jpg", Login.empty() ? "" : "Authorization: Basic " + Login + "\r\n");
  if (StatusOf(answer) != 200) return {};
  const std::string body = BodyOf(answer);
  try {
    return DecodeJpeg(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  } catch (...) {
    return {};
  }
}

// The mean difference of the pattern's red channel (x xor y, the same in every frame) below
// the frame counter's strip.
double RedDifference(const TPixels24& A, const TPixels24& B) {
  double sum = 0;
  int count = 0;
  for (int y = 16; y < A.Height; ++y)
    for (int x = 0; x < A.Width; ++x, ++count)
      sum += std::abs(A.Row(y)[3 * x + 2] - B.Row(y)[3 * x + 2]);
  return sum / count;
}

int Count(const std::string& Text, const std::string& What) {
  int count = 0;
  for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + 1)) ++count;
  return count;
}

std::vector<TSetting> CommonSettings(const std::string& Port) {
  return {{"Options", "Enable HTTP Server", "True"},
          {"Options", "HTTP Server Port", Port},
          {"Options", "HTTP Temp Address", "http://127.0.0.1:" + Port + "/"},
          {"Options", "Enable text/text stamp", "False"},
          {"Options", "Enable time/time stamp", "False"},
          {"Options", "Show VadOze icon in system tray", "False"}};
}

TEST(RelayRunTest, TheSecondCopyShowsTheFirstCopysPictureAndOutlivesItsOutage) {
  const std::string portA = std::to_string(FreeLoopbackPort()),
                    portB = std::to_string(FreeLoopbackPort());
  TProgramRun a("relay-a");
  std::vector<TSetting> settingsA = CommonSettings(portA);
  settingsA.insert(settingsA.end(), {{"Options", "Select driver", "Test Pattern 1.0"},
                                     {"Options", "Video Window Size", "352 x 288"},
                                     {"Options", "Picture Server Server Protection", "True"},
                                     {"Options", "Picture Server Name Protection", "my cam"},
                                     {"Options", "Picture Server Password  Protection", "a=b"}});
  a.WriteSettings(settingsA);
  TProgramRun b("relay-b");
  std::vector<TSetting> settingsB = CommonSettings(portB);
  settingsB.insert(settingsB.end(),
                   {{"Options", "Video Source", "Vadoze Relay"},
                    {"Options", "Vadoze Relay IP Address", "http://127.0.0.1:" + portA},
                    {"Options", "Relay Authentication", "True"},
                    {"Options", "Relay Authentication Name", "my cam"},
                    {"Options", "Relay Authentication Password", "a=b"},
                    {"Options", "Video Window Size", "352 x 288"}});
  b.WriteSettings(settingsB);
  a.Start();
  const std::string loginA = EncodeBase64("my cam:a=b");
  // B's first fetch finds A serving.
  ASSERT_TRUE(
      a.WaitFor("A's picture", [&] { return Picture(std::stoi(portA), loginA).Width == 352; }));
  b.Start();
  const auto showsA = [&] {
    const TPixels24 relayed = Picture(std::stoi(portB));
    const TPixels24 original = Picture(std::stoi(portA), loginA);
    return relayed.Width == 352 && relayed.Height == 288 && original.Width == 352 &&
           original.Height == 288 && RedDifference(relayed, original) < 8;
  };
  ASSERT_TRUE(b.WaitFor("A's picture relayed by B", showsA));
  // Lines before the outage are not its own (see below).
  const int before = Count(b.ReadFile("vz.log"), "Relay peer failed: ");

  a.StopCleanly();
  const auto showsError = [&] {
    const TPixels24 relayed = Picture(std::stoi(portB));
    // The error picture: 320 x 240 and dark in its corner.
    return relayed.Width == 320 && relayed.Height == 240 && relayed.Row(5)[15] < 64;
  };
  ASSERT_TRUE(b.WaitFor("the error picture at B", showsError));
  // Many ticks of the outage pass, and write one line.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(Count(b.ReadFile("vz.log"), "Relay peer failed: "), before + 1) << b.Output();
  // Counted while A is away, before its next start can add anything of its own.
  a.Start();
  ASSERT_TRUE(b.WaitFor("A's picture relayed by B again", showsA));
  b.StopCleanly();
  a.StopCleanly();
}

}  // namespace
