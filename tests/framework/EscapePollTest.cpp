/*
 * Checks that polling for Esc during a long operation takes only the Esc press and holds back
 * other keys without losing or reordering them. Each case queues keys from two sources, the window
 * system's events and the framework's posted messages, and then polls once. The edit must still be
 * empty right after the poll and receive the keys once messages are processed again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/SysUtils.h"
#include "framework/TestInput.h"
#include "framework/internal/ControlWindow.h"

namespace {

class EscapePollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 240, 100);
    Edit = new TCustomEdit(Form);
    Edit->SetBounds(10, 10, 150, Edit->Height());
    Edit->SetParent(Form);
    // Records each key press that reaches the edit, so an Esc that slipped through would be seen
    // even though it adds no text.
    Edit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { KeysDown.push_back(Key); };
    Form->Show();
    Edit->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

 public:
  // A key typed on the keyboard: its press and release wait in the window system's queue.
  void Typed(int QtKey, const QString& Text) {
    // The events go to the form's widget, as real typing would, and the focus leads them to the
    // edit. Qt owns and deletes a posted event, so nothing is freed here.
    QWidget* window = WidgetOf(Form->Window());
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, QtKey, {}, Text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, QtKey, {}, Text));
  }
  void Posted(uint16_t Key) {
    // Addressed to the edit directly and carrying only a key code, with no text of its own.
    PostMessage(Edit, WM_KEYDOWN, Key, 0);
    PostMessage(Edit, WM_KEYUP, Key, 0);
  }

  TForm* Form = nullptr;
  TCustomEdit* Edit = nullptr;
  std::vector<uint16_t> KeysDown;
};

// Keys typed or posted while a long operation polls reach the edit afterwards, in their order;
// only the Esc press is taken by the poll.
TEST_F(EscapePollTest, OnlyEscIsTakenAndOtherKeysReachTheirControlAfterwards) {
  struct TCase {
    const char* What;
    // Takes the fixture by reference, which is why its helpers are public: a derived test may not
    // reach protected members through the base type.
    std::function<void(EscapePollTest&)> Queue;
    bool Escape;
  };
  const std::vector<TCase> cases = {
      {"no Esc",
       [](EscapePollTest& T) {
         T.Typed(Qt::Key_A, "a");
         T.Posted('B');
         T.Typed(Qt::Key_C, "c");
       },
       false},
      {"a typed Esc",
       [](EscapePollTest& T) {
         T.Typed(Qt::Key_A, "a");
         T.Typed(Qt::Key_Escape, "\x1b");
         T.Typed(Qt::Key_B, "b");
         T.Posted('C');
       },
       true},
      {"a posted Esc",
       [](EscapePollTest& T) {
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
    // Waiting lets the held keys be delivered, and three characters are due in each case.
    EXPECT_TRUE(TestInput::WaitUntil([this] { return Edit->Text().size() == 3; }, 10000));
    // Case is ignored because posted keys carry key codes while typed ones bring their own
    // lower-case text. The order of the letters is what counts.
    EXPECT_EQ(AnsiLowerCase(Edit->Text()), "abc");
    EXPECT_EQ(std::count(KeysDown.begin(), KeysDown.end(), VK_ESCAPE), 0);
  }
  // Earlier presses were used up, so an Esc is not reported twice.
  EXPECT_FALSE(pollEscapePressed()) << "nothing pending";
}

}  // namespace
