/*
 * Checks how the input focus moves between controls, and in which order messages and events report
 * it. Tracer controls write their window focus messages and their enter and exit events into one
 * log shared through the fixture, so a single list shows the order across controls. Tests build
 * their controls first, show the form, set a starting focus and usually clear the log before the
 * step under test. Focus moves through SetFocus, Tab keys, the form's active control or a dialog
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

using TLog = std::vector<std::string>;

// A windowed control that writes its focus messages into a shared log.
class TFocusTracer : public TCustomControl {
 public:
  TFocusTracer(TComponent* AOwner, std::string Name, TLog& Log)
      : TCustomControl(AOwner), FName(std::move(Name)), FLog(Log) {
    SetTabStop(true);
    OnEnter = [this](TObject*) { Add("enter"); };
    OnExit = [this](TObject*) { Add("exit"); };
  }

 protected:
  void WMSetFocus(TMessage& Message) override {
    // Logged before the inherited handler runs, so this entry precedes anything that handler sets
    // off.
    Add("setfocus");
    TCustomControl::WMSetFocus(Message);
  }
  void WMKillFocus(TMessage& Message) override {
    Add("killfocus");
    TCustomControl::WMKillFocus(Message);
  }

 private:
  void Add(const std::string& What) { FLog.push_back(FName + " " + What); }
  std::string FName;
  // A reference to the fixture's log, which must outlive the control. TearDown deletes the form
  // while the log still exists.
  TLog& FLog;
};

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 300, 160);
  }
  void TearDown() override { delete Form; }

  TFocusTracer* Add(const std::string& Name, TWinControl* Parent, int Left, int Top = 10) {
    // The form owns the tracer whatever its parent is, so a tracer placed in a panel is still
    // freed with the form.
    auto* tracer = new TFocusTracer(Form, Name, Log);
    tracer->SetBounds(Left, Top, 60, 40);
    tracer->SetParent(Parent);
    return tracer;
  }
  void ShowForm() {
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }

  TForm* Form = nullptr;
  TLog Log;
};

TEST_F(FocusTest, MovingTheFocusLosesAndGainsTheWindowFocusThenExitsAndEnters) {
  TFocusTracer* panelA = Add("PA", Form, 0);
  TFocusTracer* panelB = Add("PB", Form, 100);
  panelA->SetTabStop(false);
  panelB->SetTabStop(false);
  TFocusTracer* a = Add("A", panelA, 5, 5);
  TFocusTracer* b = Add("B", panelB, 5, 5);
  ShowForm();
  a->SetFocus();
  // Drops the entries from showing the form and setting the first focus.
  Log.clear();

  b->SetFocus();
  // The window focus changes hands first. Then the exits run from the inner control outwards and
  // the enters from the outer one inwards, stopping below the common parent.
  EXPECT_EQ(Log, (TLog{"A killfocus", "B setfocus", "A exit", "PA exit", "PB enter", "B enter"}));
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(Form->ActiveControl(), b);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(FocusTest, FocusMovingBetweenTwoChildrenFiresNothingOnTheirParent) {
  TFocusTracer* panel = Add("P", Form, 0);
  TFocusTracer* a = Add("A", panel, 0, 0);
  TFocusTracer* b = Add("B", panel, 0, 20);
  ShowForm();
  a->SetFocus();
  Log.clear();

  b->SetFocus();
  // The panel holds both the old and the new control, so it is neither left nor entered.
  EXPECT_EQ(Log, (TLog{"A killfocus", "B setfocus", "A exit", "B enter"}));
}

TEST_F(FocusTest, AnExitHandlerThatTakesTheFocusBackKeepsItWithoutEnteringTheOther) {
  TFocusTracer* a = Add("A", Form, 0);
  TFocusTracer* b = Add("B", Form, 100);
  ShowForm();
  a->SetFocus();
  int refusals = 0;
  // Replaces the tracer's own exit handler, so it has to write the log entry itself.
  a->OnExit = [&](TObject*) {
    Log.push_back("A exit");
    // Only the first exit takes the focus back, which keeps a repeated exit from bouncing the
    // focus forever.
    if (refusals++ == 0) a->SetFocus();
  };
  Log.clear();

  b->SetFocus();
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(Form->ActiveControl(), a);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "B enter"), 0);
  EXPECT_EQ(refusals, 1);
  // B got the window focus for a moment but was never entered, so it has no exit entry either. A
  // is entered again because its exit had already been reported.
  EXPECT_EQ(Log,
            (TLog{"A killfocus", "B setfocus", "A exit", "B killfocus", "A setfocus", "A enter"}));
}

TEST_F(FocusTest, TabVisitsTheTabStopsInTabOrderAndShiftTabGoesBack) {
  TFocusTracer* a = Add("A", Form, 0);
  TFocusTracer* b = Add("B", Form, 70);
  TFocusTracer* c = Add("C", Form, 140);
  TFocusTracer* skipped = Add("S", Form, 210);
  skipped->SetTabStop(false);
  // Moving C to the front pushes the others back: A goes from 0 to 1 and B from 1 to 2.
  c->SetTabOrder(0);
  EXPECT_EQ(c->TabOrder(), 0);
  EXPECT_EQ(a->TabOrder(), 1);
  ShowForm();
  c->SetFocus();

  std::vector<TWinControl*> visited;
  for (int i = 0; i < 4; ++i) {
    TestInput::KeyPress(Form, VK_TAB);
    visited.push_back(GetFocus());
  }
  // Starting from C the order is A, B, C and round again. S is passed over because it is no tab
  // stop.
  EXPECT_EQ(visited, (std::vector<TWinControl*>{a, b, c, a}));
  TestInput::KeyPress(Form, VK_TAB, {ssShift});
  EXPECT_EQ(GetFocus(), c);
}

TEST_F(FocusTest, TabSkipsControlsThatCannotTakeTheFocus) {
  TFocusTracer* a = Add("A", Form, 0);
  TFocusTracer* hidden = Add("H", Form, 70);
  TFocusTracer* disabled = Add("D", Form, 140);
  TFocusTracer* panel = Add("P", Form, 210);
  TFocusTracer* inside = Add("I", panel, 0, 0);
  hidden->SetVisible(false);
  disabled->SetEnabled(false);
  panel->SetTabStop(false);
  ShowForm();
  a->SetFocus();

  TestInput::KeyPress(Form, VK_TAB);
  // The panel itself is no tab stop, but Tab still looks inside it and finds the child.
  EXPECT_EQ(GetFocus(), inside);
  EXPECT_FALSE(hidden->CanFocus());
  EXPECT_FALSE(disabled->CanFocus());
  // A disabled parent is enough to bar its children, although the child itself stays enabled.
  panel->SetEnabled(false);
  EXPECT_FALSE(inside->CanFocus());
}

TEST_F(FocusTest, AControlThatCannotTakeTheFocusRefusesSetFocus) {
  TFocusTracer* a = Add("A", Form, 0);
  a->SetEnabled(false);
  ShowForm();
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  // Has neither owner nor parent, so there is no form to focus it in, and the test must delete it
  // itself.
  auto* loose = new TFocusTracer(nullptr, "L", Log);
  EXPECT_THROW(loose->SetFocus(), EInvalidOperation);
  delete loose;
  TFocusTracer* b = Add("B", Form, 100);
  // Hiding the form makes a control refuse the focus that is otherwise visible and enabled.
  Form->Hide();
  EXPECT_THROW(b->SetFocus(), EInvalidOperation);
}

TEST_F(FocusTest, DisablingTheFocusedControlHandsTheFocusToTheForm) {
  TFocusTracer* a = Add("A", Form, 0);
  ShowForm();
  a->SetFocus();
  Log.clear();
  a->SetEnabled(false);
  // The window focus falls back to the form, while its active control becomes empty.
  EXPECT_EQ(GetFocus(), Form);
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  EXPECT_EQ(Log, (TLog{"A killfocus", "A exit"}));
}

TEST_F(FocusTest, FreeingTheFocusedControlLeavesNoFocusBehind) {
  TFocusTracer* panel = Add("P", Form, 0);
  panel->SetTabStop(false);
  TFocusTracer* a = Add("A", panel, 0, 0);
  TFocusTracer* b = Add("B", Form, 100);
  ShowForm();
  a->SetFocus();
  // Deletes the focused control along with its parent, so "a" must not be used from here on.
  delete panel;
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  Log.clear();
  // With no control focused, Tab still works through the form and goes to the first control that
  // can take the focus.
  TestInput::KeyPress(Form, VK_TAB);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(Log, (TLog{"B setfocus", "B enter"}));
}

TEST_F(FocusTest, AnActivatedFormFocusesItsFirstTabStop) {
  Add("A", Form, 0)->SetTabStop(false);
  TFocusTracer* b = Add("B", Form, 100);
  ShowForm();
  // Waits because the activation that sets the focus may arrive after the form is shown.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return b->Focused(); }));
  EXPECT_EQ(Form->ActiveControl(), b);
}

TEST_F(FocusTest, SettingTheActiveControlOfTheFocusedFormMovesTheFocus) {
  TFocusTracer* a = Add("A", Form, 0);
  TFocusTracer* b = Add("B", Form, 100);
  ShowForm();
  a->SetFocus();
  Form->SetActiveControl(b);
  EXPECT_TRUE(b->Focused());
  auto* other = new TForm(nullptr);
  TFocusTracer* foreign = Add("F", other, 0);
  // A control that sits on another form cannot become this form's active control.
  EXPECT_THROW(Form->SetActiveControl(foreign), EInvalidOperation);
  delete other;
}

TEST_F(FocusTest, NextDialogControlMovesTheFocusForwardOrBack) {
  TFocusTracer* a = Add("A", Form, 0);
  TFocusTracer* b = Add("B", Form, 100);
  ShowForm();
  a->SetFocus();
  // With a last argument of 0 the first one gives the direction: 0 moves forward and 1 moves back.
  Form->Perform(WM_NEXTDLGCTL, 0, 0);
  EXPECT_TRUE(b->Focused());
  Form->Perform(WM_NEXTDLGCTL, 1, 0);
  EXPECT_TRUE(a->Focused());
  // With a last argument of 1 the first one is the control to focus, whatever its place in the tab
  // order.
  Form->Perform(WM_NEXTDLGCTL, reinterpret_cast<intptr_t>(b), 1);
  EXPECT_TRUE(b->Focused());
}

}  // namespace
