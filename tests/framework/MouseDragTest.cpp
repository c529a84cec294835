/*
 * Drives a drag from one panel to another with simulated mouse input and compares the order of the
 * drag events with an expected string. The fixture's handlers append to Log, Events joins the
 * entries with commas, and each test then compares the whole sequence, so an extra or misplaced
 * event fails it. Coordinates go to Source throughout, as it is the control that was pressed, even
 * while the pointer is over Target. The tests cover a drop that is accepted, refused or has no
 * handler, a cancelled drag, and a target freed halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/DragObject.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"

namespace {

// A panel that drags automatically and one beside it that may take the drop; both write
// their drag events into the log.
class MouseDragTest : public ::testing::Test {
 protected:
  // The handlers are in place before the form shows. The wait comes before any input, and the
  // clock is moved on so that a test's first press stands apart from what came before.
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(50, 50, 300, 200);
    Source = AddPanel(10);
    Target = AddPanel(150);
    Source->SetDragMode(dmAutomatic);
    Source->OnStartDrag = [this](TObject*, TDragObject*&) { Log.push_back("start"); };
    // The position is logged just for an end on Target, so a plain "end" means that the drag
    // finished without a target that took it.
    Source->OnEndDrag = [this](TObject*, TObject* At, int X, int Y) {
      Log.push_back(At == Target ? "end on target " + std::to_string(X) + "," + std::to_string(Y)
                                 : "end");
    };
    Target->OnDragDrop = [this](TObject*, TObject* From, int X, int Y) {
      Log.push_back(From == Source ? "drop" : "drop from elsewhere");
    };
    Form->Show();
    TestInput::WaitUntilShown(Form);
    TestInput::AdvanceTime(1000);
  }
  // Both panels have the form as owner, so they are not deleted here; a test may still free one
  // earlier, as the last test does with Target.
  void TearDown() override { delete Form; }

  TPanel* AddPanel(int Left) {
    auto* panel = new TPanel(Form);
    panel->SetBounds(Left, 10, 100, 100);
    panel->SetParent(Form);
    return panel;
  }
  // Moves the pressed mouse to a point of the target, in source coordinates.
  void MoveOverTarget(int X, int Y) {
    // The point goes through screen coordinates because the two panels share no client origin:
    // 30,40 on Target is 170,40 on Source, as Target lies 140 pixels further right.
    TPoint p = Source->ScreenToClient(Target->ClientToScreen({X, Y}));
    TestInput::MouseMove(Source, p.X, p.Y, {ssLeft});
  }
  std::string Events() const {
    std::string s;
    for (const std::string& e : Log) s += (s.empty() ? "" : ", ") + e;
    return s;
  }

  TForm* Form = nullptr;
  TPanel* Source = nullptr;
  TPanel* Target = nullptr;
  std::vector<std::string> Log;
};

TEST_F(MouseDragTest, TheDropGoesToATargetThatAccepts) {
  struct TCase {
    const char* Name;
    bool HasHandler;
    bool Accepts;
    const char* Expected;
    TCursor CursorOver;
  };
  for (TCase c :
       {TCase{"accepts", true, true, "start, enter, move, drop, end on target 30,40", crDrag},
        {"refuses", true, false, "start, enter, move, leave, end", crNoDrop},
        {"no handler", false, false, "start, end", crNoDrop}}) {
    SCOPED_TRACE(c.Name);
    Log.clear();
    // Removes the handler of the previous case, which the "no handler" case would otherwise still
    // have.
    Target->OnDragOver = nullptr;
    if (c.HasHandler)
      Target->OnDragOver = [this, c](TObject*, TObject* From, int, int, TDragState State,
                                     bool& Accept) {
        Log.push_back(State == dsDragEnter ? "enter" : State == dsDragLeave ? "leave" : "move");
        Accept = c.Accepts && From == Source;
      };
    TestInput::MousePress(Source, mbLeft, 20, 20);
    EXPECT_TRUE(Source->Dragging());
    // Three pixels each way from the press at 20,20 leave the drag pending: Dragging is already
    // true, but no drag-over event has been sent.
    TestInput::MouseMove(Source, 23, 23, {ssLeft});
    EXPECT_EQ(Events(), "start") << "below the threshold the drag waits";
    MoveOverTarget(30, 40);
    EXPECT_EQ(Screen->Cursor(), c.CursorOver);
    TPoint p = Source->ScreenToClient(Target->ClientToScreen({30, 40}));
    TestInput::MouseRelease(Source, mbLeft, p.X, p.Y);
    EXPECT_EQ(Events(), c.Expected);
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    TestInput::AdvanceTime(1000);
  }
}

TEST_F(MouseDragTest, EscapeOrTheRightButtonCancels) {
  Target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {};
  // Both ways of cancelling must give a plain "end" although the pointer is over Target at that
  // moment.
  for (bool escape : {true, false}) {
    Log.clear();
    Source->BeginDrag(true);
    MoveOverTarget(30, 40);
    if (escape)
      Source->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    else
      TestInput::MousePress(Source, mbRight, 5, 5);
    EXPECT_EQ(Events(), "start, end");
    EXPECT_FALSE(Source->Dragging());
    TestInput::MouseRelease(Source, mbRight, 5, 5);
  }
}

TEST_F(MouseDragTest, FreeingTheTargetDuringTheDragForgetsIt) {
  Target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {};
  Source->BeginDrag(true);
  MoveOverTarget(30, 40);
  // The drag has Target as its current target here. The following move and release must work
  // without it, and OnEndDrag must not be handed the freed panel, or the log would read "end on
  // target".
  delete Target;
  TestInput::MouseMove(Source, 20, 20, {ssLeft});
  TestInput::MouseRelease(Source, mbLeft, 20, 20);
  EXPECT_EQ(Events(), "start, end");
}

}  // namespace
