#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/SysUtils.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/InputHold.h"

namespace {

class InputHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 240, 100);
    Edit = new TCustomEdit(Form);
    Edit->SetBounds(10, 10, 150, Edit->Height());
    Edit->SetParent(Form);
    Edit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { KeysDown.push_back(Key); };
    Edit->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++Clicks; };
    Form->Show();
    Edit->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

 public:
  // A key typed on the keyboard: its press and release wait in the window system's queue.
  void Typed(int QtKey, const QString& Text) {
    QWidget* window = WidgetOf(Form->Window());
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, QtKey, {}, Text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, QtKey, {}, Text));
  }
  void Posted(uint16_t Key) {
    PostMessage(Edit, WM_KEYDOWN, Key, 0);
    PostMessage(Edit, WM_KEYUP, Key, 0);
  }

  TForm* Form = nullptr;
  TCustomEdit* Edit = nullptr;
  std::vector<uint16_t> KeysDown;
  int Clicks = 0;
};

// Counts its paints.
class TPaintCounter : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Paints = 0;

 protected:
  void Paint() override { ++Paints; }
};

// Keys typed or posted while a long operation polls reach the edit afterwards, in their order;
// only the Esc press is taken by the poll.
TEST_F(InputHoldTest, OnlyEscIsTakenAndOtherKeysReachTheirControlAfterwards) {
  struct TCase {
    const char* What;
    std::function<void(InputHoldTest&)> Queue;
    bool Escape;
  };
  const std::vector<TCase> cases = {
      {"no Esc",
       [](InputHoldTest& T) {
         T.Typed(Qt::Key_A, "a");
         T.Posted('B');
         T.Typed(Qt::Key_C, "c");
       },
       false},
      {"a typed Esc",
       [](InputHoldTest& T) {
         T.Typed(Qt::Key_A, "a");
         T.Typed(Qt::Key_Escape, "\x1b");
         T.Typed(Qt::Key_B, "b");
         T.Posted('C');
       },
       true},
      {"a posted Esc",
       [](InputHoldTest& T) {
         T.Posted('A');
         T.Posted(VK_ESCAPE);
         T.Typed(Qt::Key_B, "b");
         T.Typed(Qt::Key_C, "c");
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Edit->SetText("");
    KeysDown.clear();
    c.Queue(*this);
    EXPECT_EQ(pollEscapePressed(), c.Escape);
    EXPECT_EQ(Edit->Text(), "") << "held back during the poll";
    EXPECT_TRUE(TestInput::WaitUntil([this] { return Edit->Text().size() == 3; }));
    EXPECT_EQ(AnsiLowerCase(Edit->Text()), "abc");
    EXPECT_EQ(std::count(KeysDown.begin(), KeysDown.end(), VK_ESCAPE), 0);
  }
  EXPECT_FALSE(pollEscapePressed()) << "nothing pending";
}

// A long operation that processes messages except input keeps timers and paints going, while
// keys, clicks and the close button wait for its end and then arrive in their order.
TEST_F(InputHoldTest, ProcessingExceptInputLeavesTheUsersInputForAfterwards) {
  auto* box = new TPaintCounter(Form);
  box->SetBounds(10, 50, 40, 20);
  box->SetParent(Form);
  int closes = 0;
  Form->OnClose = [&closes](TObject*, TCloseAction& Action) {
    ++closes;
    Action = caNone;
  };
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  TTimer timer(nullptr);
  timer.SetInterval(1);
  int ticks = 0;
  timer.OnTimer = [&ticks](TObject*) { ++ticks; };
  const int paints = box->Paints;

  Typed(Qt::Key_A, "a");
  TestInput::QueueMouseClick(Edit, 5, 5);
  Posted('B');
  TestInput::QueueKeyPress(Edit, 'C');
  QCoreApplication::postEvent(WidgetOf(Form->Window()), new QCloseEvent);
  box->Invalidate();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((ticks == 0 || box->Paints == paints) && std::chrono::steady_clock::now() < deadline)
    Application->ProcessMessagesExceptInput();
  EXPECT_GT(ticks, 0);
  EXPECT_GT(box->Paints, paints);
  EXPECT_EQ(Edit->Text(), "");
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(closes, 0);

  EXPECT_TRUE(
      TestInput::WaitUntil([&] { return Edit->Text().size() == 3 && Clicks == 1 && closes == 1; }));
  EXPECT_EQ(AnsiLowerCase(Edit->Text()), "abc");
}

// Holds that end in another order than they began (a modal form's, begun by an OK clicked
// during an Esc poll, ends after the poll's) each hold until they end, and leave keys to reach
// their control afterwards, in their order.
TEST_F(InputHoldTest, HoldsEndingInEitherOrderHoldUntilTheyEndAndThenLetKeysThrough) {
  for (const bool firstEndsFirst : {true, false}) {
    SCOPED_TRACE(firstEndsFirst ? "the first ends first" : "the last ends first");
    Edit->SetText("");
    auto first = std::make_unique<TInputHoldScope>(true);
    auto second = std::make_unique<TInputHoldScope>(true);
    Posted('A');
    Typed(Qt::Key_B, "b");
    (firstEndsFirst ? first : second).reset();
    Posted('C');
    Typed(Qt::Key_D, "d");
    EXPECT_TRUE(TestInput::WaitUntilIdle(10000));
    EXPECT_EQ(Edit->Text(), "") << "held while one hold lives";
    first.reset();
    second.reset();
    Posted('E');
    EXPECT_TRUE(TestInput::WaitUntil([this] { return Edit->Text().size() == 5; }, 10000));
    EXPECT_EQ(AnsiLowerCase(Edit->Text()), "abcde");
  }
}

}  // namespace
