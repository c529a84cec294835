// Dial-up at start-up in the running program: an entry the phone book does not hold is
// reported, and the program goes on serving and ends cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/platform/RawHttp.h"

namespace {

TEST(DialUpRunTest, AStartUpDialOfAMissingEntryIsReportedAndTheProgramGoesOn) {
  TProgramRun run("dial-up");
  const int port = FreeLoopbackPort();
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Auto Dial-Up", "True"},
                     {"Options", "Connect After Start", "True"},
                     {"Options", "Connection List", "vadoze-e2e-no-such-entry"},
                     {"Options", "Enable HTTP Server", "True"},
                     {"Options", "HTTP Server Port", std::to_string(port)},
                     {"Options", "Show VadOze icon in system tray", "False"}});
  run.Start();
  EXPECT_TRUE(run.WaitFor("the dial's error in the history", [&] {
    return run.ReadFile("vz.log").find("  The phone-book entry does not exist.\r\n") !=
           std::string::npos;
  }));
  EXPECT_TRUE(run.WaitFor("a picture from the server", [&] {
    const std::string answer = RawGet(port, "/vz.jpg");
    return StatusOf(answer) == 200 && HeaderOf(answer, "Content-Type") == "image/jpeg";
  }));
  run.StopCleanly();
}

}  // namespace
