/*
 * Checks the hint that the application shows for the control under the pointer: when it appears,
 * what ends it, what keeps it away and which window class draws it. The tests move a simulated
 * pointer over two boxes on a form and watch the one application-wide hint window, which is null
 * while no hint shows. Pauses are shortened so that hints come quickly, and the fixture puts them
 * back because the application object is shared by the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Application.h"
#include "framework/ApplicationHint.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/HintWindow.h"
#include "framework/TestInput.h"

namespace {

class TBox : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
};

class ApplicationHintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 240, 160);
    Hinted = Box(10, "Save|Saves the picture", true);
    Plain = Box(120, "Not shown", false);
    Form->Show();
    // The pointer reaches the form only once it is on the screen.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    // Parks the pointer below both boxes, which end at y 70, so that each test begins by entering
    // a box.
    TestInput::MouseMove(Form, 200, 140);
    Application->HintPause = 20;
    // Long enough that a hint does not time out in the middle of a test.
    Application->HintHidePause = 5000;
  }
  void TearDown() override {
    delete Form;
    Application->HintPause = 500;
    Application->HintHidePause = 2500;
  }
  // ShowHint is separate from the text: the plain box has a hint but must not show it.
  TBox* Box(int Left, const std::string& Hint, bool ShowHint) {
    auto* box = new TBox(Form);
    box->SetBounds(Left, 10, 100, 60);
    box->SetHint(Hint);
    box->SetShowHint(ShowHint);
    box->SetParent(Form);
    return box;
  }
  // Waits for the window and its text together, so a hint left from another control does not
  // count.
  static bool Shows(const std::string& Text) {
    return TestInput::WaitUntil(
        [&] { return ApplicationHintWindow() && ApplicationHintWindow()->Caption() == Text; });
  }
  // Nothing shows while events are processed for a while.
  static bool StaysHidden() {
    // Gives a hint 150 ms to appear, well over the pause of 20, and stops early if one does.
    TestInput::WaitUntil([] { return ApplicationHintWindow() != nullptr; }, 150);
    return ApplicationHintWindow() == nullptr;
  }

  TForm* Form = nullptr;
  TBox* Hinted = nullptr;
  TBox* Plain = nullptr;
};

TEST_F(ApplicationHintTest, TheShortHintShowsBelowThePointerUntilThePointerLeavesOrPresses) {
  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("Save"));
  const TPoint pointer = Hinted->ClientToScreen(Point(5, 8));
  EXPECT_EQ(ApplicationHintWindow()->Left(), pointer.X);
  EXPECT_GT(ApplicationHintWindow()->Top(), pointer.Y);
  TestInput::MouseMove(Hinted, 30, 20);
  EXPECT_NE(ApplicationHintWindow(), nullptr) << "moving within the control keeps the hint";

  TestInput::MouseMove(Plain, 5, 8);
  // Checked without waiting: the move itself takes the hint away.
  EXPECT_EQ(ApplicationHintWindow(), nullptr);
  EXPECT_TRUE(StaysHidden()) << "a control without ShowHint shows none";

  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("Save"));
  TestInput::MousePress(Hinted, mbLeft, 5, 8);
  EXPECT_EQ(ApplicationHintWindow(), nullptr);
  TestInput::MouseRelease(Hinted, mbLeft, 5, 8);
  TestInput::MouseMove(Hinted, 6, 9);
  EXPECT_TRUE(StaysHidden()) << "after a press, not again until the pointer left";
  // Leaving the box lifts the block that the press set, so entering it again hints as before.
  TestInput::MouseMove(Form, 200, 140);
  TestInput::MouseMove(Hinted, 5, 8);
  EXPECT_TRUE(Shows("Save"));
}

TEST_F(ApplicationHintTest, AHintGoesAfterTheHidePause) {
  Application->HintHidePause = 30;
  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("Save"));
  EXPECT_TRUE(TestInput::WaitUntil([] { return ApplicationHintWindow() == nullptr; }));
  // A hint that timed out does not come back for a move within the same control.
  TestInput::MouseMove(Hinted, 6, 9);
  EXPECT_TRUE(StaysHidden());
}

// A control that hints at the part of it under the pointer, as an option list does.
TEST_F(ApplicationHintTest, CancellingAndChangingTheHintInAMoveHandlerShowsTheNewTextAtOnce) {
  Application->HintPause = 1;
  // At y 8 the text is "upper", at y 40 "lower". Returning when the text is unchanged matters,
  // since otherwise each move within one half would cancel the hint.
  Hinted->OnMouseMove = [this](TObject*, TShiftState, int, int Y) {
    const std::string text = Y < 30 ? "upper" : "lower";
    if (text == Hinted->Hint()) return;
    Application->CancelHint();
    Hinted->SetHint(text);
  };
  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("upper"));
  TestInput::MouseMove(Hinted, 5, 40);
  EXPECT_TRUE(Shows("lower"));
  Application->CancelHint();
  EXPECT_EQ(ApplicationHintWindow(), nullptr);
}

TEST_F(ApplicationHintTest, FreeingTheHintedControlEndsItsHint) {
  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("Save"));
  delete Hinted;
  // The hint must be gone as soon as the control is, as its text and place came from it.
  EXPECT_EQ(ApplicationHintWindow(), nullptr);
  EXPECT_TRUE(StaysHidden());
}

TEST_F(ApplicationHintTest, AModalFormEndsTheHintAndKeepsTheFormsBehindItFromHinting) {
  TForm* dialog = new TForm(nullptr);
  // Beside the first form, which ends at x 280, so the pointer can reach either.
  dialog->SetBounds(320, 30, 200, 120);
  auto* onDialog = new TBox(dialog);
  onDialog->SetBounds(10, 10, 100, 60);
  onDialog->SetHint("OK");
  onDialog->SetShowHint(true);
  onDialog->SetParent(dialog);
  // Each flag starts at the value that fails, so the test cannot pass if the answerer is never
  // called.
  bool hintWhenAsked = true;
  bool behindStaysHidden = false;
  bool dialogHints = false;
  // Runs inside ShowModal, while the dialog blocks the other form. It only collects results, which
  // are checked once the dialog is gone.
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest&) {
    hintWhenAsked = ApplicationHintWindow() != nullptr;
    // The pointer reaches the modal form only once the window manager put it on the screen.
    EXPECT_TRUE(TestInput::WaitUntilShown(dialog));
    TestInput::MouseMove(Hinted, 6, 9);
    behindStaysHidden = StaysHidden();
    TestInput::MouseMove(onDialog, 5, 8);
    dialogHints = Shows("OK");
    return mrOk;
  });
  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("Save"));
  dialog->ShowModal();
  // The answerer refers to local variables here, so it is replaced before they go.
  SetDialogAnswerer(previous);
  delete dialog;
  EXPECT_FALSE(hintWhenAsked) << "the hint goes when the modal form opens";
  EXPECT_TRUE(behindStaysHidden) << "no hint for a form the modal form blocks";
  EXPECT_TRUE(dialogHints) << "the modal form's own controls hint as usual";
}

// A hint window that says it is one of its own.
class TMarkedHintWindow : public THintWindow {
  // Gives the class the name that the test reads back through ClassName.
  FW_CLASS(TMarkedHintWindow, THintWindow)
 public:
  using THintWindow::THintWindow;
};

TEST_F(ApplicationHintTest, TheNextHintIsShownByAWindowOfTheClassSetLast) {
  const THintWindowClass standard = ApplicationHintWindowClass();
  SetApplicationHintWindowClass(HintWindowClassOf<TMarkedHintWindow>());
  TestInput::MouseMove(Hinted, 5, 8);
  ASSERT_TRUE(Shows("Save"));
  EXPECT_EQ(ApplicationHintWindow()->ClassName(), "TMarkedHintWindow");
  SetApplicationHintWindowClass(standard);
  // The hint on the screen keeps its window, so it has to end before the standard class is used
  // again.
  Application->CancelHint();
  TestInput::MouseMove(Hinted, 6, 9);
  ASSERT_TRUE(Shows("Save"));
  EXPECT_EQ(ApplicationHintWindow()->ClassName(), "THintWindow");
}

}  // namespace
