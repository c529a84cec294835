/*
 * Checks how the viewer page's address is built, taken apart and used, and when the HTTP server
 * restarts. The tests set options, call the row handlers or actions directly, and then look at the
 * form's fields, the served page, the clipboard or the recorded shell call. Two global hooks
 * replace the host address look-up and the opening of a browser. Restarts are counted by wrapping
 * the handler of acActivate, which still calls the real one.
 */
#include <gtest/gtest.h>

#include "framework/Clipboard.h"
#include "framework/Shell.h"
#include "inspector/wwDBComboBox.h"
#include "platform/LocalHost.h"
#include "tests/pipeline/HttpServerFixture.h"

namespace {

// Gives the tests the address list's combo box and removes the hooks they set. The hooks are
// global and may refer to a test's local variables, so they are cleared before the base fixture is
// torn down.
class ViewerPageTest : public HttpServerTest {
 protected:
  void TearDown() override {
    HostAddressesHook = {};
    ShellExecuteHook = {};
    HttpServerTest::TearDown();
  }
  TwwDBComboBox* Combo() {
    return dynamic_cast<TwwDBComboBox*>(Form->FindComponent("wwDBComboBoxIPAddresses"));
  }
};

}  // namespace

// Item 0 of the list is "Default", which the handler turns into the local host name. The blank
// typed after the port is dropped: "8080 " ends as ":8080/". The enabled timer shows that a
// follow-up is pending.
TEST_F(ViewerPageTest, DefaultHostAndATypedPortMakeTheAddress) {
  Form->FillIPAddressList();
  Combo()->SetItemIndex(0);
  SetOption("HTTP Server Port", "8080 ");
  Form->InspectorOptionsItems7Items2ItemChanged(nullptr, nullptr, "0");
  EXPECT_EQ(Form->Options().Text("HTTP Temp Address"), "http://" + Form->FLocalHostName + ":8080/");
  EXPECT_NE(Form->FLocalHostName, "0");
  EXPECT_TRUE(Module->TimerDelayPicture->Enabled());
}

// Two edits in quick succession must lead to one restart, as both fall into the same delay.
TEST_F(ViewerPageTest, TwoQuickPortEditsRebuildAndRestartOnce) {
  int restarts = 0;
  // A copy of the real handler; the wrapper counts the call and passes it on, so the server really
  // restarts.
  const TNotifyEvent activate = Module->acActivate->OnExecute;
  Module->acActivate->OnExecute = [&](TObject* Sender) {
    ++restarts;
    activate(Sender);
  };
  SetOption("HTTP Server Port", "0");
  Form->InspectorOptionsItems7Items2ItemChanged(nullptr, nullptr, "0");
  Form->InspectorOptionsItems7Items2ItemChanged(nullptr, nullptr, "0");
  EXPECT_TRUE(TestInput::WaitUntil([&] { return restarts > 0; }));
  // The condition is never true, so this waits its full time and gives a second, unwanted restart
  // the chance to show up.
  TestInput::WaitUntil([] { return false; }, 700);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(Module->TimerDelayPicture->Enabled());
}

// Before start-up has finished the size changes of its apply-all leave the server alone; start-up
// starts it itself. Afterwards a size change restarts it once, for the new page.
TEST_F(ViewerPageTest, ASizeChangeRestartsAnEnabledServerOnceStartUpHasFinished) {
  // Each row starts the server, changes the size to "352 x 288" by the action or by the row's
  // handler, and counts the restarts. Only the rows with FStarted set expect one.
  const struct {
    bool Started;
    bool Action;  // through the size action, else the row's handler
    int Restarts;
  } table[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}, {true, true, 1}};
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.Started ? "started" : "starting") +
                 (row.Action ? ", action" : ", handler"));
    ASSERT_NE(Start(), 0);
    int restarts = 0;
    const TNotifyEvent activate = Module->acActivate->OnExecute;
    Module->acActivate->OnExecute = [&](TObject* Sender) {
      ++restarts;
      activate(Sender);
    };
    Form->FStarted = row.Started;
    // Set first so that the action, which moves to the next size in the list, ends on the same
    // size as the handler's branch.
    SetOption("Video Window Size", "320 x 240");
    if (row.Action) {
      Module->ActionVideoWindowSize->Execute();  // to "352 x 288"
    } else {
      SetOption("Video Window Size", "352 x 288");
      Form->InspectorOptionsItems0Items5ItemChanged(nullptr, nullptr, "0");
    }
    // The wrapper refers to this row's restarts counter, so the real handler goes back before the
    // counter goes out of scope.
    Module->acActivate->OnExecute = activate;
    EXPECT_EQ(restarts, row.Restarts);
    ASSERT_TRUE(Module->HTTPServer->Active());
    // The page must show the new size in all four rows, including the two without a restart.
    EXPECT_NE(BodyOf(Get("/")).find("width=352 height=288"), std::string::npos) << Get("/");
  }
}

// Eight addresses are offered and six are taken: with "Default" in front that makes 7 items, and
// item 6 is the sixth address.
TEST_F(ViewerPageTest, TheListShowsDefaultAndTheFirstSixAddresses) {
  HostAddressesHook = [](const std::string&) {
    return std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4",
                                    "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8"};
  };
  Form->FillIPAddressList();
  ASSERT_EQ(Combo()->Items()->Count(), 7);
  EXPECT_EQ(Combo()->Items()->Strings(0), "Default");
  EXPECT_EQ(Combo()->Items()->Strings(6), "10.0.0.6");
  // A failing look-up leaves the list as it was.
  HostAddressesHook = [](const std::string&) { return std::nullopt; };
  Form->FillIPAddressList();
  EXPECT_EQ(Combo()->Items()->Count(), 7);
}

TEST_F(ViewerPageTest, TheAddressSplitsIntoHostAndPort) {
  const struct {
    const char* Address;
    const char* Host;
    const char* Port;
  } table[] = {
      {"http://host:8080/", "host", "8080"},
      {"http://host:8080", "host", "8080"},  // typed without the final "/"
      {"http://other/", "other", "8080"},    // the port stays
      {"ftp://x:1/", "other", "8080"},       // nothing changes
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Address);
    SetOption("HTTP Temp Address", row.Address);
    Form->BuildViewerPage();
    EXPECT_EQ(Form->FServerHost, row.Host);
    EXPECT_EQ(Form->FServerPort, row.Port);
  }
  // The word "Default" as host is replaced by the local host name here too.
  SetOption("HTTP Temp Address", "http://Default:1/");
  Form->BuildViewerPage();
  EXPECT_EQ(Form->FServerHost, Form->FLocalHostName);
}

// ActionHTTPServer repeats the last choice kept in its Tag: 0 opens the browser. Copying sets the
// Tag to 1 and running the browser sets it back to 0.
TEST_F(ViewerPageTest, BrowserAndClipboardTakeTheAddressAndRememberTheirTag) {
  SetOption("HTTP Temp Address", "http://cam.example:8080/");
  std::string opened;
  // Starts as true so that the check below fails if the hook is never called.
  bool timerDuringOpen = true;
  ShellExecuteHook = [&](const std::string& Verb, const std::string& File) {
    opened = Verb + " " + File;
    // Read while the shell call is running: the preview timer has to be off during the call and on
    // again afterwards.
    timerDuringOpen = DataModule1->TimerPreview->Enabled();
    return true;
  };
  Module->ActionHTTPServer->SetEnabled(true);  // as "Enable HTTP Server" leaves it
  Module->ActionHTTPServer->Tag = 0;
  Module->ActionHTTPServer->Execute();
  EXPECT_EQ(opened, "open http://cam.example:8080/");
  EXPECT_FALSE(timerDuringOpen);
  EXPECT_TRUE(Module->TimerPreview->Enabled());
  EXPECT_FALSE(Form->FPreviewPaused);

  Module->ActionHTTPCopyClipboard->Execute();
  EXPECT_EQ(Clipboard()->AsText(), "http://cam.example:8080/");
  EXPECT_EQ(Module->ActionHTTPServer->Tag, 1);
  Module->ActionRunBrowser->Execute();
  EXPECT_EQ(Module->ActionHTTPServer->Tag, 0);
}
