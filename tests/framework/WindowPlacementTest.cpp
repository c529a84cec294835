/*
 * Checks where windows lie on the screen and which control is found under the pointer, for popups
 * and for children of a bordered control. The popup cases share a fixture with a form, a focusable
 * Owner on it and a popup whose parent is Owner. Each shows the popup through ShowWindow, apart
 * from the one that only reads its coordinates. Positions are then confirmed by clicks, by grabbed
 * pixels or by FindControlAtScreen.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Edit.h"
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
    // The base class fills Params first; only then can the child style be swapped for the popup
    // style without being overwritten.
    TCustomControl::CreateParams(Params);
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
    // Hidden before it gets a parent, so that showing the form does not bring the popup up with
    // it.
    Popup->SetVisible(false);
    Popup->SetParent(Owner);
    Popup->SetBounds(400, 300, 60, 40);
    Form->Show();
    Owner->SetFocus();
  }
  // Form owns Owner, which in turn owns Popup, so neither is deleted separately.
  void TearDown() override { delete Form; }

  TForm* Form = nullptr;
  TCustomControl* Owner = nullptr;
  TPopupPanel* Popup = nullptr;
};

TEST_F(PopupWindowTest, BoundsOfAPopupAreScreenCoordinates) {
  EXPECT_EQ(Popup->ClientOrigin().X, 400);
  EXPECT_EQ(Popup->ClientOrigin().Y, 300);
  // A popup's left edge is already a screen position: 400 plus 5 gives 405, with nothing added for
  // the form or Owner.
  EXPECT_EQ(Popup->ClientToScreen({5, 6}).X, 405);
}

TEST_F(PopupWindowTest, ShownOnDemandItTakesClicksButNotTheFocus) {
  EXPECT_FALSE(Popup->Showing());
  Popup->ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_TRUE(Popup->Showing());
  // ShowWindow shows the window without touching the Visible property, so Showing and Visible
  // differ here.
  EXPECT_FALSE(Popup->Visible());
  auto pixels = TestInput::Grab(Popup);
  EXPECT_EQ(pixels->Canvas()->Pixels(30, 20), ColorToRGB(clRed));

  TestInput::MouseClick(Popup, 30, 20);
  EXPECT_EQ(Popup->Presses, 1);
  EXPECT_TRUE(Owner->Focused());
  // The popup starts at (400, 300), so this is the point (30, 20) that was just clicked.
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
  // The popup lies outside Owner on the screen but is still its child, and so has to vanish with
  // it.
  Owner->SetVisible(false);
  EXPECT_FALSE(Popup->Showing());
  EXPECT_NE(FindControlAtScreen({430, 320}), Popup);
}

}  // namespace

namespace {

TEST_F(PopupWindowTest, APopupOverItsFormIsTheOneUnderThePointer) {
  // The popup now covers x 75 to 134 and y 80 to 119, within the form's bounds, so the point (80,
  // 90) belongs to both and the popup must win.
  Popup->SetBounds(75, 80, 60, 40);
  Popup->ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(FindControlAtScreen({80, 90}), Popup);
  TestInput::MouseClick(Popup, 5, 5);
  EXPECT_EQ(Popup->Presses, 1);
}

}  // namespace

namespace {

class TColouredPanel : public TCustomControl {
 public:
  TColouredPanel(TComponent* AOwner, TColor Colour) : TCustomControl(AOwner), FColour(Colour) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(FColour);
    Canvas()->FillRect(ClientRect());
  }

 private:
  TColor FColour;
};

// A window on a bordered control lies in that control's client area, as the mouse finds it.
TEST(ChildWindowPlacementTest, AChildWindowOfABorderedControlStartsInsideTheBorder) {
  TForm form(nullptr);
  form.SetBounds(60, 40, 200, 120);
  auto* edit = new TCustomEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 100, 30);
  auto* child = new TColouredPanel(edit, clRed);
  child->SetParent(edit);
  child->SetBounds(0, 0, 20, 10);
  form.Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));  // where the window manager placed it
  // Halving the difference takes the border to be equally wide on the left and the right.
  int border = (edit->Width() - edit->ClientWidth()) / 2;
  ASSERT_GT(border, 0);
  auto pixels = TestInput::Grab(edit);
  EXPECT_NE(pixels->Canvas()->Pixels(0, 0), ColorToRGB(clRed));
  EXPECT_EQ(pixels->Canvas()->Pixels(border, border), ColorToRGB(clRed));
  // The child is 20 by 10, so offsets 19 and 9 are its last pixel, and offset 20 in the next check
  // is already outside.
  EXPECT_EQ(pixels->Canvas()->Pixels(border + 19, border + 9), ColorToRGB(clRed));
  EXPECT_NE(pixels->Canvas()->Pixels(border + 20, border + 5), ColorToRGB(clRed));
  // Client coordinates start inside the border, so (1, 1) falls on the child.
  EXPECT_EQ(FindControlAtScreen(edit->ClientToScreen({1, 1})), child);

  child->SetLeft(30);
  // A fresh grab is needed, as the earlier picture shows the child at its old place.
  pixels = TestInput::Grab(edit);
  EXPECT_EQ(pixels->Canvas()->Pixels(border + 30, border), ColorToRGB(clRed));
}

}  // namespace
