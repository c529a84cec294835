// The waits of the tests themselves: on what the queue holds and on a window being shown,
// never on a clock.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"

namespace {

class TestInputWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 240, 100);
    Edit = new TCustomEdit(Form);
    Edit->SetBounds(10, 10, 150, Edit->Height());
    Edit->SetParent(Form);
  }
  // Edit was created with Form as its owner, so it is not deleted separately.
  void TearDown() override { delete Form; }

  TForm* Form = nullptr;
  TCustomEdit* Edit = nullptr;
};

TEST_F(TestInputWaitTest, AShownWindowIsWaitedForAndAHiddenOneIsNot) {
  // The form has not been shown yet, so the wait must end at its limit with false.
  EXPECT_FALSE(TestInput::WaitUntilShown(Form, 200));
  Form->Show();
  EXPECT_TRUE(TestInput::WaitUntilShown(Form));
  EXPECT_TRUE(TestInput::WaitUntilShown(Edit)) << "a control waits for its window";
}

TEST_F(TestInputWaitTest, IdleComesAfterThePostedMessagesAndWhatTheyPostedInTurn) {
  Form->Show();
  Edit->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  std::vector<uint16_t> keys;
  Edit->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
    keys.push_back(Key);
    // One posted key grows into five, each posted while the one before is being handled, so a wait
    // that only drained the messages present at its start would miss some.
    if (Key < 'E') PostMessage(Edit, WM_KEYDOWN, Key + 1, 0);
  };
  PostMessage(Edit, WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(TestInput::WaitUntilIdle());
  EXPECT_EQ(keys, (std::vector<uint16_t>{'A', 'B', 'C', 'D', 'E'}));
}

TEST_F(TestInputWaitTest, ATimerTickingOnDoesNotHoldIdleUpButAQueueThatNeverEmptiesDoes) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetInterval(1);
  // Waiting for a first tick proves that the timer really runs before idleness is tested against
  // it.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return ticks > 0; }));
  EXPECT_TRUE(TestInput::WaitUntilIdle());
  timer.SetEnabled(false);

  Form->Show();
  Edit->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  Edit->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
    // Each key posts itself again, so there is always another message to come and the wait can
    // only give up.
    PostMessage(Edit, WM_KEYDOWN, Key, 0);
  };
  PostMessage(Edit, WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(TestInput::WaitUntilIdle(200));
  // Without the handler the last posted key is consumed and posts no successor, so the queue can
  // empty.
  Edit->OnKeyDown = nullptr;
  EXPECT_TRUE(TestInput::WaitUntilIdle());
}

}  // namespace
