// Editing option rows in the running program as a user does, with the mouse and the keyboard
// on a desktop: the keys an editor uses stay with it, the target-folder picker takes an
// existing folder, and a group opened while a row is edited gives no heading the typing.
// Rows are found on the screen: the edited row by a marker typed into its value, the group
// boxes by their look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/GreyJpeg.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/platform/MailPeerScript.h"
#include "tests/platform/PythonPeer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstGrey = 37;
constexpr int kLastGrey = 74;

std::string Read(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program on a desktop with a window manager, its picture from a folder of two greys
// (first kFirstGrey, then kLastGrey), standing still so that only a key moves it.
class OptionEditingRunTest : public ::testing::Test {
 protected:
  OptionEditingRunTest() : Run(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    Run.SetDisplay(&Display);
  }

  void Start(std::vector<TSetting> Rows) {
    EXPECT_TRUE(Run.WaitFor("the window manager", [&] { return WindowManagerReady(Display); }));
    const fs::path pictures = Root() / "pictures";
    fs::create_directories(pictures);
    WriteGreyJpeg(pictures / "a.jpg", 320, 240, kFirstGrey);
    WriteGreyJpeg(pictures / "b.jpg", 320, 240, kLastGrey);
    Rows.insert(Rows.begin(), {{"Options", "Show VadOze icon in system tray", "False"},
                               {"Options", "Select driver", "no driver"},
                               {"Options", "Video Source", "Hard disk directory"},
                               {"Options", "Hard disk directory Name", pictures.string()},
                               {"Options", "ImageCycleChecked", "False"},
                               {"Options", "Enable text/text stamp", "False"},
                               {"Options", "Enable time/time stamp", "False"}});
    Run.WriteSettings(Rows);
    Run.Start();
  }

  fs::path Root() const { return Run.Folder().parent_path(); }

  // The marked row's value on the screen; empty when it is not shown (or shown selected).
  TScreenBox Marker() const { return MarkerOnScreen(TScreenShot(Display)); }
  bool WaitForMarker(const std::string& What, TScreenBox& Box,
                     std::chrono::seconds Bound = TProgramRun::DefaultWait) {
    return Run.WaitFor(
        What, [&] { return !(Box = Marker()).Empty(); }, Bound);
  }
  bool WaitForNoMarker(const std::string& What) {
    return Run.WaitFor(What, [&] { return Marker().Empty(); });
  }
  bool Shows(int Grey) const { return !GreyOnScreen(Display, Grey).Empty(); }

  bool Click(int X, int Y) {
    return Display.XDoTool({"mousemove", std::to_string(X), std::to_string(Y), "click", "1"});
  }
  bool Keys(const std::vector<std::string>& Names) {
    std::vector<std::string> command = {"key", "--delay", "50"};
    command.insert(command.end(), Names.begin(), Names.end());
    return Display.XDoTool(command);
  }
  bool Type(const std::string& Text) { return Display.XDoTool({"type", "--delay", "50", Text}); }

  TXDisplay Display;
  TDisplayClient WindowManager{Display, {"openbox"}};
  TProgramRun Run;
};

TEST_F(OptionEditingRunTest, CtrlAInATextRowSelectsItsTextAndSendsNoMail) {
  const fs::path mailbox = Root() / "mailbox";
  fs::create_directories(mailbox);
  TPythonPeer server(kSmtpServer, {mailbox.string()});
  Start({{"Options", "SMTP Server Server", "127.0.0.1"},
         {"Options", "SMTP Server Port", std::to_string(server.Port)},
         {"Options", "Email Settings Your Email", "cam@example.com"},
         {"Options", "HTTP Server -Expanded", "true"},
         {"Options", "HTTP Server Send Email -Expanded", "true"},
         {"Options", "HTTP Server Send Email To", "ann@example.com"},
         {"Options", "HTTP Server Send Email Subject", kRowMarker}});
  TScreenBox row;
  ASSERT_TRUE(WaitForMarker("the subject row", row, TProgramRun::StartBound));
  ASSERT_TRUE(Click(row.CentreX(), row.CentreY()));
  ASSERT_TRUE(WaitForNoMarker("the editor, its text selected"));
  ASSERT_TRUE(Keys({"End"}));
  ASSERT_TRUE(WaitForMarker("the text unselected", row));
  ASSERT_TRUE(Keys({"ctrl+a"}));
  ASSERT_TRUE(WaitForNoMarker("the text selected by Ctrl+A"));
  ASSERT_TRUE(Type("x"));
  // Out of the editor Ctrl+A is the window's again: it mails the subject just typed.
  ASSERT_TRUE(Keys({"Return", "ctrl+a"}));
  ASSERT_TRUE(Run.WaitFor("the mail", [&] { return fs::exists(mailbox / "mail1" / "headers"); }));
  Run.StopCleanly();
  const std::string headers = Read(mailbox / "mail1" / "headers");
  EXPECT_NE(headers.find("Subject: x\n"), std::string::npos) << headers;
  EXPECT_FALSE(fs::exists(mailbox / "mail2"));
  EXPECT_EQ(Run.SettingsValue("Options", "HTTP Server Send Email Subject"), "x");
}

TEST_F(OptionEditingRunTest, HomeInATextRowMovesTheCaretAndLeavesTheFolderPicture) {
  Start({{"Options", "HTTP Server -Expanded", "true"},
         {"Options", "HTTP Server Send Email -Expanded", "true"},
         {"Options", "HTTP Server Send Email Subject", kRowMarker}});
  TScreenBox row;
  ASSERT_TRUE(WaitForMarker("the subject row", row, TProgramRun::StartBound));
  ASSERT_TRUE(Run.WaitFor("the first picture", [&] { return Shows(kFirstGrey); }));
  ASSERT_TRUE(Run.PressKeys({"End"}));
  ASSERT_TRUE(Run.WaitFor("the last picture", [&] { return Shows(kLastGrey); }));
  ASSERT_TRUE(Click(row.CentreX(), row.CentreY()));
  ASSERT_TRUE(WaitForNoMarker("the editor, its text selected"));
  ASSERT_TRUE(Keys({"Home"}));
  ASSERT_TRUE(WaitForMarker("the text unselected by Home", row));
  EXPECT_TRUE(Shows(kLastGrey));
  EXPECT_FALSE(Shows(kFirstGrey));
  ASSERT_TRUE(Type("x"));
  // Out of the editor Home is the window's again: the first picture.
  ASSERT_TRUE(Keys({"Return", "Home"}));
  EXPECT_TRUE(Run.WaitFor("the first picture again", [&] { return Shows(kFirstGrey); }));
  Run.StopCleanly();
  EXPECT_EQ(Run.SettingsValue("Options", "HTTP Server Send Email Subject"),
            std::string("x") + kRowMarker);
}

// The button beside a dialog row's value: the first pixel of the button face right of it.
int DialogButtonX(const TScreenShot& Shot, const TScreenBox& Value) {
  for (int x = Value.Right + 1; x < Shot.Width; ++x)
    if (Shot.Is(x, Value.CentreY(), 212, 208, 200)) return x + 6;
  return -1;
}

TEST_F(OptionEditingRunTest, TheFolderDialogChoosesAnExistingFolderForThePictureTarget) {
  const fs::path existing = Root() / "shots";
  fs::create_directories(existing / "older");
  Start(
      {{"Options", "Picture -Expanded", "true"}, {"Options", "Picture Target Folder", kRowMarker}});
  TScreenBox row;
  ASSERT_TRUE(WaitForMarker("the target folder row", row, TProgramRun::StartBound));
  const int button = DialogButtonX(TScreenShot(Display), row);
  ASSERT_GT(button, 0);
  ASSERT_TRUE(Click(row.CentreX(), row.CentreY()));
  ASSERT_TRUE(Click(button, row.CentreY()));
  const auto dialogShown = [&] {
    return !XDoToolOutput(Display, "search --onlyvisible --name '^Select Directory$'").empty();
  };
  ASSERT_TRUE(Run.WaitFor("the folder dialog", dialogShown));
  // Its folder box has the focus; an existing folder typed there and Enter choose it.
  ASSERT_TRUE(Type(existing.string()));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(Run.WaitFor("the dialog to close", [&] { return !dialogShown(); }));
  ASSERT_TRUE(WaitForNoMarker("the folder in the row"));
  Run.StopCleanly();
  EXPECT_EQ(Run.SettingsValue("Options", "Picture Target Folder"), existing.string());
}

// Every settings line whose value holds Text, as "key=value".
std::vector<std::string> LinesHolding(const std::string& Settings, const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Settings);
  for (std::string line; std::getline(in, line);)
    if (line.find('=') != std::string::npos &&
        line.substr(line.find('=')).find(Text) != std::string::npos)
      lines.push_back(line);
  return lines;
}

TEST_F(OptionEditingRunTest, AGroupOpenedWhileARowIsEditedKeepsTheEditAndGivesNoHeadingTheTyping) {
  Start({{"Options", "Video Device -Expanded", "true"},
         {"Options", "Video Source -Expanded", "true"},
         {"Options", "Vadoze Relay -Expanded", "true"},
         {"Options", "Relay Authentication -Expanded", "true"},
         {"Options", "Relay Authentication Name", kRowMarker}});
  TScreenBox row;
  ASSERT_TRUE(WaitForMarker("the relay name row", row, TProgramRun::StartBound));
  // The first closed group from the top: "Vadoze or frame grabber", above the relay rows.
  const std::vector<TToggleBox> boxes = ToggleBoxesOnScreen(TScreenShot(Display));
  const auto closed =
      std::find_if(boxes.begin(), boxes.end(), [](const TToggleBox& Box) { return !Box.Open; });
  ASSERT_NE(closed, boxes.end());
  ASSERT_LT(closed->Y, row.Top);
  ASSERT_TRUE(Click(row.CentreX(), row.CentreY()));
  ASSERT_TRUE(WaitForNoMarker("the editor, its text selected"));
  ASSERT_TRUE(Type("ab"));
  const auto groupShows = [&](bool Open) {
    const std::vector<TToggleBox> now = ToggleBoxesOnScreen(TScreenShot(Display));
    return std::any_of(now.begin(), now.end(), [&](const TToggleBox& Box) {
      return Box.Open == Open && Box.X == closed->X && Box.Y == closed->Y;
    });
  };
  ASSERT_TRUE(Click(closed->X, closed->Y));
  ASSERT_TRUE(Run.WaitFor("the group to open", [&] { return groupShows(true); }));
  ASSERT_TRUE(Type("ZZZ"));
  ASSERT_TRUE(Keys({"Return"}));
  // Closed again, the group shows that the keys before the click were taken.
  ASSERT_TRUE(Click(closed->X, closed->Y));
  ASSERT_TRUE(Run.WaitFor("the group to close", [&] { return groupShows(false); }));
  Run.StopCleanly();
  // The edit before the click is kept; what was typed after it went into the edited row or
  // nowhere: no heading, no other row took it.
  const std::string name = Run.SettingsValue("Options", "Relay Authentication Name");
  EXPECT_TRUE(name == "ab" || name == "abZZZ") << name;
  for (const std::string& line : LinesHolding(Run.ReadFile("vz.ini"), "ZZZ"))
    EXPECT_EQ(line, "Relay Authentication Name=abZZZ");
}

}  // namespace
