/*
 * Follows a status message from ShowStatusMessage into the first panel and back out when
 * TimerIconInfo runs out, and checks when WriteErrorLog writes its file. Messages may come from
 * the GUI thread, where they show at once, or from a worker, where they wait for the GUI thread.
 * Log lines are written according to two inspector options, and dropped while no window exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    // The panel belongs to the form, so it is looked up only after the window is made.
    Panel = FormRozaz->fcStatusBar1->Panels()->PanelByName("Panel0");
  }
  void TearDown() override { FreeMainWindow(); }
  // The colours the first panel shows on screen.
  std::set<TColor> PanelColours() {
    std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz->fcStatusBar1);
    TRect part = FormRozaz->fcStatusBar1->GetPartRect(0);
    // Only distinct colours are kept: text adds shades to a blank panel, so a larger count means
    // that something was drawn.
    std::set<TColor> colours;
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x) colours.insert(shot->Canvas()->Pixels(x, y));
    return colours;
  }

  TfcStatusPanel* Panel = nullptr;
};

TEST_F(StatusLineTest, MessageShowsInThePanelUntilTheTimerReturnsItToHints) {
  FormRozaz->Show();
  TestInput::WaitUntilShown(FormRozaz);
  // Taken before any message, as the measure for both the painted and the cleared panel.
  const size_t blankColours = PanelColours().size();

  FormRozaz->ShowStatusMessage("Connected to the server");
  EXPECT_EQ(Panel->Style(), psTextOnly);
  EXPECT_EQ(Panel->Text(), "  Connected to the server");
  EXPECT_GT(PanelColours().size(), blankColours);  // the text is painted
  TTimer* timer = DataModule1->TimerIconInfo;
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 10000u);

  // A second message replaces the first instead of being added to it.
  FormRozaz->ShowStatusMessage("Second");
  EXPECT_EQ(Panel->Text(), "  Second");

  timer->SetInterval(20);  // let the ten seconds pass at once
  // The timer's work is seen through the style; the checks below hold only once it is psHint
  // again.
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Panel->Style() == psHint; }));
  EXPECT_EQ(Panel->Text(), "");
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(PanelColours().size(), blankColours);
}

TEST_F(StatusLineTest, AMessageThatComesAsTheEarlierTenSecondsRunOutStartsASeriesOfItsOwn) {
  TTimer* timer = DataModule1->TimerIconInfo;
  FormRozaz->ShowStatusMessage("Dialling");
  timer->SetInterval(1);
  // The GUI thread is busy with a send while the ten seconds of "Dialling" run out, so their
  // end is still pending when the failure of the send is shown.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  FormRozaz->ShowStatusMessage("Cannot send");
  // Had the pending end of "Dialling" been applied to this message, the panel would be empty, back
  // on psHint and the timer off.
  EXPECT_EQ(Panel->Text(), "  Cannot send");
  EXPECT_EQ(Panel->Style(), psTextOnly);
  EXPECT_TRUE(timer->Enabled());
}

TEST_F(StatusLineTest, MessageFromAWorkerIsShownByTheGuiThread) {
  const std::thread::id gui = std::this_thread::get_id();
  // A default id matches no running thread, so the comparison below also fails if the handler
  // never ran.
  std::thread::id shownOn;
  Panel->OnTextChanged = [&](TObject*, const std::string&) {
    shownOn = std::this_thread::get_id();
  };
  std::thread worker([] { FormRozaz->ShowStatusMessage("Dial-up connected"); });
  // The GUI thread is blocked here, so ShowStatusMessage must return without waiting for it, or
  // the join would never end.
  worker.join();
  EXPECT_NE(Panel->Text(), "  Dial-up connected");  // handed over, not yet shown
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Panel->Text() == "  Dial-up connected"; }));
  EXPECT_EQ(shownOn, gui);
  EXPECT_EQ(Panel->Style(), psTextOnly);
  EXPECT_TRUE(DataModule1->TimerIconInfo->Enabled());
}

TEST_F(StatusLineTest, ErrorLogFollowsTheOptionsAndAcceptsWorkerThreads) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("vadoze-statusline-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path log = folder / "history.log";
  FormRozaz->InspectorOptions->FindItemByTagString("Log File")->SetEditText(log.string());
  TwwInspectorItem* enabled = FormRozaz->InspectorOptions->FindItemByTagString("Error history");

  enabled->SetEditText("False");
  WriteErrorLog("while off");
  EXPECT_FALSE(fs::exists(log));

  enabled->SetEditText("True");
  std::thread worker([] { WriteErrorLog("Capture stream failed"); });
  worker.join();
  // Binary mode keeps the \r\n ending as written. Reading straight after the join shows that the
  // worker's line needs no help from the GUI thread.
  std::ifstream in(log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("  Capture stream failed\r\n"), std::string::npos);
  EXPECT_EQ(text.str().find("while off"), std::string::npos);
  fs::remove_all(folder);
}

// Uses no fixture, so nothing creates a window; after other tests in the same process it relies on
// FormRozaz being null again.
TEST(StatusLineWithoutWindowTest, ErrorLogBeforeTheWindowExistsIsDropped) {
  ASSERT_EQ(FormRozaz, nullptr);
  EXPECT_NO_FATAL_FAILURE(WriteErrorLog("too early"));
}

}  // namespace
