// The option rows of the running program: a caption of thousands of characters in sight of
// the options does not hold up the end of the session.

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"

namespace {

// Every group closed: the rows of the tree's first level, in order.
const std::vector<std::string> kGroups = {"Video Device",      "Preferences", "Text Caption",
                                          "Time Caption",      "Watermark",   "FTP Upload",
                                          "HTTP Server",       "Picture",     "Image Effects",
                                          "Send Photo Vadoze", "Gamer View",  "Full Screen"};

// The settings that close every group but Open. A driver chosen before (none) keeps the first
// run's driver search from rearranging the groups.
std::vector<TSetting> GroupsClosedBut(const std::string& Open) {
  std::vector<TSetting> rows = {{"Options", "Show VadOze icon in system tray", "False"},
                                {"Options", "Select driver", "no driver"}};
  for (const std::string& group : kGroups)
    rows.push_back({"Options", group + " -Expanded", group == Open ? "true" : "false"});
  return rows;
}

// A caption of thousands of characters in sight used to make every editor's end repaint and
// measure it once per character while the window was freed: three thousand took half a
// minute. Ten times as many would take far longer than the bound of the session's end that
// way; measured a few dozen times, it takes about as long as a short one.
TEST(LongCaptionExitTest, ALongCaptionInSightDoesNotDelayTheExit) {
  TProgramRun run("long-caption");
  std::vector<TSetting> settings = GroupsClosedBut("Text Caption");
  settings.push_back({"Options", "Text/Text", std::string(30000, 'W')});
  run.WriteSettings(settings);
  run.Start();
  ::kill(run.Pid(), SIGTERM);
  EXPECT_NE(run.WaitForEnd(TProgramRun::StopBound), -1) << run.Output();
}

}  // namespace
