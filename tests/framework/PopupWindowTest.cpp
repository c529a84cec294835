/*
 * Checks a control whose window is a popup on the screen although another control is its parent.
 * The fixture builds a form, a focusable control on it and a popup panel under that control,
 * hidden until a test calls ShowWindow on it. The tests then follow where its bounds lie, who gets
 * clicks and focus, and what FindControlAtScreen returns as it is shown, hidden or laid over its
 * form.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// A control whose window pops up over the screen while a control of the form stays its
// parent, as a drop-down list does.
class TPopupPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Presses = 0;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomControl::CreateParams(Params);
    // The base call fills in the child style first; it has to be cleared, as a window is either a
    // child or a popup.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
  }
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(ClientRect());
  }
  void MouseDown(TMouseButton, TShiftState, int, int) override { ++Presses; }
};

class PopupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 200, 120);
    Owner = new TCustomControl(Form);
    Owner->SetBounds(10, 10, 80, 24);
    Owner->SetParent(Form);
    Owner->SetTabStop(true);
    Popup = new TPopupPanel(Owner);
    // Hidden before it gets a parent, so showing the form does not bring it up as well.
    Popup->SetVisible(false);
    Popup->SetParent(Owner);
    Popup->SetBounds(400, 300, 60, 40);
    Form->Show();
    Owner->SetFocus();
  }
  // The form owns Owner and Owner owns Popup, so this one delete frees all three.
  void TearDown() override { delete Form; }

  TForm* Form = nullptr;
  TCustomControl* Owner = nullptr;
  TPopupPanel* Popup = nullptr;
};

TEST_F(PopupWindowTest, BoundsOfAPopupAreScreenCoordinates) {
  // With child coordinates the form at 60 and the parent at 10 would be added; a popup's 400 stays
  // 400.
  EXPECT_EQ(Popup->ClientOrigin().X, 400);
  EXPECT_EQ(Popup->ClientOrigin().Y, 300);
  EXPECT_EQ(Popup->ClientToScreen({5, 6}).X, 405);
}

TEST_F(PopupWindowTest, ShownOnDemandItTakesClicksButNotTheFocus) {
  EXPECT_FALSE(Popup->Showing());
  // Shows the window without going through the Visible property, which therefore stays false while
  // Showing turns true.
  Popup->ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_TRUE(Popup->Showing());
  EXPECT_FALSE(Popup->Visible());
  auto pixels = TestInput::Grab(Popup);
  EXPECT_EQ(pixels->Canvas()->Pixels(30, 20), ColorToRGB(clRed));

  TestInput::MouseClick(Popup, 30, 20);
  EXPECT_EQ(Popup->Presses, 1);
  EXPECT_TRUE(Owner->Focused());
  // (430, 320) is the popup's corner at (400, 300) plus the clicked point (30, 20).
  EXPECT_EQ(FindControlAtScreen({430, 320}), Popup);
}

TEST_F(PopupWindowTest, HiddenAgainItIsNoLongerUnderThePointer) {
  Popup->ShowWindow(SW_SHOWNOACTIVATE);
  Popup->ShowWindow(SW_HIDE);
  EXPECT_FALSE(Popup->Showing());
  EXPECT_NE(FindControlAtScreen({430, 320}), Popup);
}

TEST_F(PopupWindowTest, HidingTheParentHidesAShownPopup) {
  Popup->ShowWindow(SW_SHOWNOACTIVATE);
  Owner->SetVisible(false);
  EXPECT_FALSE(Popup->Showing());
  EXPECT_NE(FindControlAtScreen({430, 320}), Popup);
}

}  // namespace

namespace {

TEST_F(PopupWindowTest, APopupOverItsFormIsTheOneUnderThePointer) {
  // Lies within the form's 60..260 by 40..160, so form and popup both cover the point asked for
  // and the popup has to win.
  Popup->SetBounds(75, 80, 60, 40);
  Popup->ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(FindControlAtScreen({80, 90}), Popup);
  TestInput::MouseClick(Popup, 5, 5);
  EXPECT_EQ(Popup->Presses, 1);
}

}  // namespace
