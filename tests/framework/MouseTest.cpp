/*
 * Sends simulated mouse input to a form and compares what the controls report, in order, with an
 * expected log. TLogged wraps a windowed or a graphic control and appends its events to the
 * fixture's Log, so entries of several controls interleave in the order they happened. Simulated
 * time decides whether two presses make a double click, so tests advance it between clicks that
 * must stay separate. A test that replaces one of the handlers set by TLogged loses that entry
 * from the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

namespace {

// Writes what happens to it into a shared log, one entry per event.
template <class Base>
class TLogged : public Base {
 public:
  // The log is held by reference and must outlive the control. The handlers are set through this->
  // because Base is a template parameter, whose members are not found by plain name.
  TLogged(TComponent* AOwner, std::string Name, std::vector<std::string>& Log)
      : Base(AOwner), FName(std::move(Name)), FLog(Log) {
    this->OnClick = [this](TObject*) { Add("click"); };
    this->OnDblClick = [this](TObject*) { Add("dblclick"); };
    // The entry is built from the button and shift state: a right press with Shift at 5,6 gives
    // "downR+shift 5,6", the second press of a double click "down+double 5,6".
    this->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
      Add(std::string("down") + (B == mbRight ? "R" : "") +
          (S.Contains(ssDouble) ? "+double" : "") + (S.Contains(ssShift) ? "+shift" : "") + " " +
          Pos(X, Y));
    };
    // Button and shift state are left out, so a right release reads the same as a left one.
    this->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Add("up " + Pos(X, Y));
    };
  }
  bool LogMoves = false;
  // Whether the pointer was inside the client area when the last leave arrived.
  bool LeftWhileInside = false;

 protected:
  // Moves are logged on request, which keeps them out of the expected logs of tests about other
  // events.
  void MouseMove(TShiftState Shift, int X, int Y) override {
    Base::MouseMove(Shift, X, Y);
    if (LogMoves) Add("move " + Pos(X, Y));
  }
  void CMMouseEnter(TMessage& Message) override { Add("enter"); }
  void CMMouseLeave(TMessage& Message) override {
    // Asks for the real pointer position, since the message is not used for it. This tells a leave
    // caused by moving onto a child, with the pointer still inside, from one caused by moving
    // away.
    LeftWhileInside = PtInRect(this->ClientRect(), this->ScreenToClient(GetCursorPos()));
    Add("leave");
  }

 private:
  static std::string Pos(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
  void Add(const std::string& What) { FLog.push_back(FName + " " + What); }
  std::string FName;
  std::vector<std::string>& FLog;
};

using TLoggedWindow = TLogged<TCustomControl>;
using TLoggedGraphic = TLogged<TGraphicControl>;
using TLog = std::vector<std::string>;

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 200, 120);
    Target = new TLoggedWindow(Form, "target", Log);
    Target->SetBounds(10, 10, 60, 40);
    Target->SetParent(Form);
    Form->Show();
    // The pointer reaches the form only once it is on the screen.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    // Parks the pointer on the form away from Target, which spans 10,10 to 70,50, so that a test's
    // first move onto it logs "target enter". The log is cleared last to drop whatever the set-up
    // wrote.
    TestInput::MouseMove(Form, 150, 100);
    TestInput::AdvanceTime(10000);
    Log.clear();
  }
  void TearDown() override { delete Form; }

  // The controls refer to this log; TearDown deletes the form and its controls while the log still
  // exists.
  TLog Log;
  TForm* Form = nullptr;
  TLoggedWindow* Target = nullptr;
};

// The click comes before the up entry, so an OnClick handler runs ahead of OnMouseUp for the same
// release.
TEST_F(MouseTest, PressAndReleaseInsideGiveOneClick) {
  TestInput::MouseClick(Target, 5, 6);
  EXPECT_EQ(Log, (TLog{"target enter", "target down 5,6", "target click", "target up 5,6"}));
}

// Target is 60 wide, so x = 80 is outside it. The press captures the mouse, which is why the move
// and the release still arrive, in Target's own coordinates, after the leave.
TEST_F(MouseTest, ReleaseOutsideGivesNoClickAndStillReachesThePressedControl) {
  Target->LogMoves = true;
  TestInput::MousePress(Target, mbLeft, 5, 6);
  TestInput::MouseMove(Target, 80, 6);
  TestInput::MouseRelease(Target, mbLeft, 80, 6);
  EXPECT_EQ(Log, (TLog{"target enter", "target down 5,6", "target leave", "target move 80,6",
                       "target up 80,6"}));
  EXPECT_FALSE(Target->MouseCapture());
}

// OnDblClick fires on the second press, before its OnMouseDown, and the second release gives no
// further click. After five seconds of simulated time a press at the same spot is an ordinary one
// again; no enter is logged, as the pointer never left.
TEST_F(MouseTest, ADoubleClickGivesDoubleOnTheSecondPressAndOneDblClick) {
  TestInput::MouseDblClick(Target, 5, 6);
  EXPECT_EQ(Log, (TLog{"target enter", "target down 5,6", "target click", "target up 5,6",
                       "target dblclick", "target down+double 5,6", "target up 5,6"}));

  Log.clear();
  TestInput::AdvanceTime(5000);
  TestInput::MouseClick(Target, 5, 6);
  EXPECT_EQ(Log, (TLog{"target down 5,6", "target click", "target up 5,6"}));
}

// A double click whose handler hides its control (a page change) loses its release with the
// hidden window; the next click on another control is that control's, for a windowed and a
// graphic control alike.
TEST_F(MouseTest, TheClickAfterADoubleClickThatHidItsControlActs) {
  for (const bool graphic : {false, true}) {
    SCOPED_TRACE(graphic ? "graphic" : "windowed");
    TControl* hidden = Target;
    TLoggedGraphic* picture = nullptr;
    if (graphic) {
      hidden = picture = new TLoggedGraphic(Form, "picture", Log);
      picture->SetBounds(10, 60, 60, 40);
      picture->SetParent(Form);
    }
    auto* other = new TLoggedWindow(Form, "other", Log);
    other->SetBounds(120, 10, 60, 40);
    other->SetParent(Form);
    // Replaces the logging handler, so the double click itself leaves no entry.
    hidden->OnDblClick = [hidden](TObject*) { hidden->SetVisible(false); };
    TestInput::AdvanceTime(5000);
    TestInput::MouseClick(hidden, 5, 6);
    // The second press follows the click without a time step and so makes the double click that
    // hides the control. Its release is deliberately never sent.
    TestInput::MousePress(hidden, mbLeft, 5, 6);
    // 130,20 on the form lies inside the other control, so its enter entry is written now and
    // removed by the clear below.
    TestInput::MouseMove(Form, 130, 20);
    Log.clear();
    TestInput::MouseClick(other, 5, 6);
    EXPECT_EQ(Log, (TLog{"other down 5,6", "other click", "other up 5,6"}));
    delete other;
    // In the windowed pass picture is null and the delete does nothing; Target, hidden in that
    // pass, is shown again below.
    delete picture;
    Target->SetVisible(true);
  }
}

// Four clicks are expected: one from each of the two separate MouseClick calls, and two from
// MouseDblClick, whose second press counts as a plain click once csDoubleClicks is excluded.
TEST_F(MouseTest, ClicksFarApartOrOnAControlWithoutDoubleClicksStaySingle) {
  TestInput::MouseClick(Target, 5, 6);
  TestInput::AdvanceTime(5000);
  TestInput::MouseClick(Target, 5, 6);
  Target->ControlStyle.Exclude(csDoubleClicks);
  TestInput::AdvanceTime(5000);
  TestInput::MouseDblClick(Target, 5, 6);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "target click"), 4);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "target dblclick"), 0);
}

// A control made where a freed one was, in the same memory as a page built again may get,
// takes its first press as a click: the freed control's last press is not its own.
TEST_F(MouseTest, AControlInTheMemoryOfAFreedOneGetsNoDoubleClickFromItsPress) {
  // A fixed buffer makes sure that both controls get the same address, which the heap would not
  // promise. The control has no owner and is ended by an explicit destructor call, as nothing else
  // may free this memory.
  alignas(TLoggedWindow) unsigned char storage[sizeof(TLoggedWindow)];
  for (const char* name : {"freed", "new"}) {
    auto* control = new (storage) TLoggedWindow(nullptr, name, Log);
    control->SetBounds(10, 60, 60, 40);
    control->SetParent(Form);
    // No time passes between the two rounds, so the second press is close enough in time and place
    // to be taken for a double click if the control were known by its address alone.
    TestInput::MouseClick(control, 5, 6);
    control->~TLoggedWindow();
  }
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "new click"), 1) << ::testing::PrintToString(Log);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "new dblclick"), 0);
}

// The right button gives down and up but no click.
TEST_F(MouseTest, ShiftAndTheRightButtonReachTheShiftState) {
  TestInput::MousePress(Target, mbRight, 5, 6, {ssShift});
  TestInput::MouseRelease(Target, mbRight, 5, 6, {ssShift});
  EXPECT_EQ(Log, (TLog{"target enter", "target downR+shift 5,6", "target up 5,6"}));
}

TEST_F(MouseTest, EnterAndLeaveFireOnceEach) {
  TestInput::MouseMove(Target, 5, 5);
  TestInput::MouseMove(Target, 6, 5);
  TestInput::MouseMove(Target, 30, 20);
  TestInput::MouseMove(Form, 150, 100);
  TestInput::MouseMove(Form, 151, 100);
  EXPECT_EQ(Log, (TLog{"target enter", "target leave"}));
  EXPECT_FALSE(Target->LeftWhileInside);
}

// The move to 5,5 on Target lands on mark, which covers 2,2 to 12,12, so mark gets the enter and
// Target is not entered a second time.
TEST_F(MouseTest, MovingOntoAChildLeavesTheParentWhileThePointerIsInsideIt) {
  auto* child = new TLoggedWindow(Form, "child", Log);
  child->SetBounds(20, 10, 20, 20);
  child->SetParent(Target);
  auto* mark = new TLoggedGraphic(Form, "mark", Log);
  mark->SetBounds(2, 2, 10, 10);
  mark->SetParent(Target);

  TestInput::MouseMove(Target, 45, 5);
  TestInput::MouseMove(child, 5, 5);
  EXPECT_TRUE(Target->LeftWhileInside);
  TestInput::MouseMove(Target, 5, 5);
  TestInput::MouseMove(Form, 150, 100);
  EXPECT_EQ(Log, (TLog{"target enter", "target leave", "child enter", "child leave", "mark enter",
                       "mark leave"}));
}

// The point 30,4 is outside the 10 pixel wide mark but still over Target. Until the release the
// mouse belongs to mark, and Target gets its enter only afterwards.
TEST_F(MouseTest, AGraphicControlGetsItsOwnClicksAndKeepsThePressedMouse) {
  auto* mark = new TLoggedGraphic(Form, "mark", Log);
  mark->SetBounds(2, 2, 10, 10);
  mark->SetParent(Target);
  mark->LogMoves = true;
  TestInput::MouseClick(mark, 3, 4);
  TestInput::AdvanceTime(5000);
  TestInput::MousePress(mark, mbLeft, 3, 4);
  TestInput::MouseMove(mark, 30, 4);
  TestInput::MouseRelease(mark, mbLeft, 30, 4);
  EXPECT_EQ(Log, (TLog{"mark enter", "mark down 3,4", "mark click", "mark up 3,4", "mark down 3,4",
                       "mark leave", "mark move 30,4", "mark up 30,4", "target enter"}));
}

TEST_F(MouseTest, AHandlerThatThrowsIsReportedOnceAndTheNextEventArrives) {
  std::vector<std::string> reports;
  // Takes the place of the error box, which would otherwise wait for a user, and records its text;
  // the previous answerer is put back before the checks.
  auto previous = SetDialogAnswerer([&](const TDialogRequest& r) {
    reports.push_back(r.Text);
    return IDOK;
  });
  int downs = 0;
  Target->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    if (++downs == 1) throw EInvalidOperation("handler failed");
  };
  TestInput::MouseClick(Target, 5, 6);
  TestInput::AdvanceTime(5000);
  TestInput::MouseClick(Target, 5, 6);
  SetDialogAnswerer(previous);
  EXPECT_EQ(reports, (std::vector<std::string>{"handler failed"}));
  EXPECT_EQ(downs, 2);
  // Two clicks were sent but one is counted, as the press whose handler threw leads to no click.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "target click"), 1);
}

// Cancelling sends an up at -1,-1, a point outside the control, and clears csClicked. The real
// release then still logs its up entry but can no longer make a click.
TEST_F(MouseTest, CancelModeReleasesTheCaptureWithoutAClick) {
  TestInput::MousePress(Target, mbLeft, 5, 6);
  EXPECT_TRUE(Target->MouseCapture());
  EXPECT_TRUE(Target->ControlState.Contains(csLButtonDown));
  EXPECT_TRUE(Target->ControlState.Contains(csClicked));
  Target->Perform(WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(Target->MouseCapture());
  EXPECT_FALSE(Target->ControlState.Contains(csLButtonDown));
  EXPECT_FALSE(Target->ControlState.Contains(csClicked));
  TestInput::MouseRelease(Target, mbLeft, 5, 6);
  EXPECT_EQ(Log, (TLog{"target enter", "target down 5,6", "target up -1,-1", "target up 5,6"}));
}

// The pointer is still tracked over a disabled control, hence the enter, while press, release and
// click are withheld.
TEST_F(MouseTest, ADisabledControlGetsNoMouseMessages) {
  Target->SetEnabled(false);
  TestInput::MouseClick(Target, 5, 6);
  EXPECT_EQ(Log, (TLog{"target enter"}));
}

// One notch is 120, so -240 calls OnMouseWheelDown twice, and Handled keeps both turns from the
// form. The upward turn finds no handler on Target and reaches the form once.
TEST_F(MouseTest, TheWheelTurnsNotchByNotchAndUnhandledTurnsGoToTheParent) {
  int downs = 0, formTurns = 0;
  Target->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& Handled) {
    ++downs;
    Handled = true;
  };
  Form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& Handled) {
    ++formTurns;
    Handled = true;
  };
  TestInput::MouseWheel(Target, 5, 6, -240);
  TestInput::MouseWheel(Target, 5, 6, 120);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(formTurns, 1);
}

// The text after the bar is the long hint. OnHint fires once on entering and once on leaving, when
// the hint becomes empty.
TEST_F(MouseTest, TheHintOfTheControlUnderThePointerBecomesTheApplicationsHint) {
  Target->SetHint("Short|The long hint");
  int changes = 0;
  Application->OnHint = [&](TObject*) { ++changes; };
  TestInput::MouseMove(Target, 5, 5);
  EXPECT_EQ(Application->Hint(), "The long hint");
  TestInput::MouseMove(Form, 150, 100);
  EXPECT_EQ(Application->Hint(), "");
  // The handler refers to a local counter, and Application outlives this test, so it must be
  // removed.
  Application->OnHint = nullptr;
  EXPECT_EQ(changes, 2);
}

}  // namespace

// A handler may free the control it handles (a close box freeing its own panel): nothing may
// touch the control afterwards, which AddressSanitizer checks when this suite runs under it.
// A form frees itself with Release instead, which waits until its messages are handled.
TEST_F(MouseTest, AClickHandlerMayFreeItsOwnControl) {
  auto* graphic = new TLoggedGraphic(Form, "graphic", Log);
  graphic->SetBounds(100, 10, 40, 40);
  graphic->SetParent(Form);
  for (TControl* control : {static_cast<TControl*>(Target), static_cast<TControl*>(graphic)}) {
    // Taken before the click, because the control no longer exists after it.
    const TPoint inside = {control->Left() + 5, control->Top() + 6};
    control->OnClick = [control](TObject*) { delete control; };
    TestInput::MouseClick(Form, inside.X, inside.Y);
    // Moves over the spot where the freed control was, which makes the form find the control under
    // the pointer anew.
    TestInput::MouseMove(Form, inside.X + 1, inside.Y);
  }
  EXPECT_EQ(Form->ControlCount(), 0);
  EXPECT_EQ(Form->ComponentCount(), 0);
}
