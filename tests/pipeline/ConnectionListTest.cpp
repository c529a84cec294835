/*
 * Checks how picture requests become rows of a connection list and how a timer pass expires those
 * rows and copies them to the options "Connections Qty" and "Connections IP". A fetch opens and
 * closes a connection, which adds or renews the row of its address. The result is looked at after
 * a pass has run. Time comes from a pipeline clock that the tests set by hand, so thirty seconds
 * of silence take no real time. One test runs fetches on many threads against the passes, to hold
 * the list to one row an address.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "framework/Strings.h"
#include "pipeline/ConnectionList.h"
#include "pipeline/core/PipelineClock.h"
#include "platform/IdHTTPServer.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

// The connection list on a clock the test moves, in seconds from 2003-12-16 21:05:07.
class HttpConnectionListTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    // A day is 1.0 in a TDateTime, hence the division by 86400 to add seconds.
    SetPipelineClock([this] { return EncodeDate(2003, 12, 16) + Seconds / 86400.0; });
  }
  // One fetch of a picture: a connection that opens and closes at once.
  void Fetch(const std::string& IP) {
    TIdPeerThread connection(IP);
    Module->HTTPServerConnect(&connection);
    Module->HTTPServerDisconnect(&connection);
  }
  // Moves the clock first, because the pass judges the age of the rows by it.
  void Pass(double At) {
    Seconds = At;
    Module->TimerHTTPConnectionsTimer(nullptr);
  }
  TStringList* Shown() {
    return Form->InspectorOptions->FindItemByTagString("Connections IP")->PickList()->Items();
  }

  // Atomic because the peers' threads can read it through the clock while the test thread moves
  // it.
  std::atomic<double> Seconds{0};
};

}  // namespace

TEST_F(HttpConnectionListTest, PeersAreShownUntilSilentForThirtySeconds) {
  for (int second = 0; second < 5; ++second) {
    Seconds = second;
    Fetch("10.0.0.1");
    Pass(second + 0.5);
    EXPECT_EQ(Form->FConnections->Count(), 1);
    EXPECT_EQ(Form->Options().Text("Connections Qty"), "1");
    EXPECT_EQ(Form->Options().Text("Connections IP"), "10.0.0.1");
  }
  Seconds = 5;
  Fetch("10.0.0.2");
  Pass(5.5);
  EXPECT_EQ(Shown()->Count(), 2);
  EXPECT_EQ(Shown()->Strings(1), "10.0.0.2");
  EXPECT_EQ(Form->Options().Text("Connections IP"), "10.0.0.1");  // the first one stays
  // The first peer was last seen at second 4, so its row is 29.9 seconds old here and still
  // counts. At 34.1 it is past thirty and goes, while the second peer, seen at 5, stays until
  // 35.1.
  Pass(4 + 29.9);
  EXPECT_EQ(Form->Options().Text("Connections Qty"), "2");
  Pass(4 + 30.1);
  EXPECT_EQ(Form->Options().Text("Connections Qty"), "1");
  EXPECT_EQ(Shown()->Strings(0), "10.0.0.2");
  Pass(5 + 30.1);
  EXPECT_EQ(Form->Options().Text("Connections Qty"), "0");
  EXPECT_EQ(Form->Options().Text("Connections IP"), "");
  EXPECT_EQ(Form->FConnections->Count(), 0);
}

TEST_F(HttpConnectionListTest, AConnectionHeldPastItsRowAddsNothingAtItsEnd) {
  TIdPeerThread held("10.0.0.9");
  Module->HTTPServerConnect(&held);
  // The row expires while its connection is still open. The disconnect that follows must cope with
  // the missing row and not bring it back.
  Pass(31);
  EXPECT_EQ(Form->FConnections->Count(), 0);
  Module->HTTPServerDisconnect(&held);
  EXPECT_EQ(Form->FConnections->Count(), 0);
  EXPECT_EQ(held.Data, nullptr);
}

TEST_F(HttpConnectionListTest, HiddenRowsAreLeftAloneWhileTheListStillExpires) {
  Form->InspectorOptions->FindItemByTagString("Connections IP")->SetVisible(false);
  // A marker value: a pass that wrote to the hidden row would replace the 7 with a count.
  Form->InspectorOptions->FindItemByTagString("Connections Qty")->SetEditText("7");
  Fetch("10.0.0.1");
  Pass(1);
  EXPECT_EQ(Shown()->Count(), 0);
  Pass(31);
  EXPECT_EQ(Form->FConnections->Count(), 0);
  EXPECT_EQ(Form->Options().Text("Connections Qty"), "7");
}

// Request threads add and renew rows while the pass expires them: no address ends with two
// rows, and the shown list agrees with the rows.
TEST_F(HttpConnectionListTest, ConcurrentConnectionsAndPassesKeepOneRowAnAddress) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> peers;
  for (int peer = 0; peer < 16; ++peer)
    peers.emplace_back([this, peer, &stop] {
      // Sixteen threads share eight addresses, so two threads at a time compete to add or renew
      // the same row.
      const std::string ip = "10.0.1." + std::to_string(peer % 8);
      while (!stop) Fetch(ip);
    });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Each pass moves the clock 7 seconds on without waiting, so a row not renewed for five passes
  // is 35 seconds old and expires. Adding and expiring thus keep colliding.
  for (double at = 0; std::chrono::steady_clock::now() < end; at += 7) Pass(at);
  stop = true;
  for (std::thread& peer : peers) peer.join();
  // With the threads joined, one more pass brings the shown list up to date with rows added after
  // the last one.
  Pass(Seconds + 1);
  std::set<std::string> rows;
  for (int i = 0; i < Form->FConnections->Count(); ++i) {
    EXPECT_NE(Form->FConnections->Objects(i), nullptr);
    rows.insert(Form->FConnections->Strings(i));
  }
  // An address whose threads were held up past its row's age may have none left.
  EXPECT_GE(rows.size(), 1u);
  // The set drops duplicates, so equal sizes mean that no address has two rows.
  EXPECT_EQ(static_cast<int>(rows.size()), Form->FConnections->Count());
  std::set<std::string> shown;
  for (int i = 0; i < Shown()->Count(); ++i) shown.insert(Shown()->Strings(i));
  EXPECT_EQ(shown, rows);
  EXPECT_EQ(Form->Options().Text("Connections Qty"), std::to_string(rows.size()));
}
