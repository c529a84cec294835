/*
 * Tests which window is redrawn when a panel is invalidated. A transparent panel shows what lies
 * behind it, so its Invalidate marks the parent, while an opaque one marks itself and paints its
 * own face and bevel. The redraw tests settle first and then look at what is pending on the form
 * or the panel.
 */
#include <gtest/gtest.h>

#include "controls/fcCommon.h"
#include "controls/fcTransparentPanel.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

namespace {

class TransparentPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 200, 120);
    Panel = new TfcCustomTransparentPanel(Form);
    Panel->SetBounds(10, 10, 100, 60);
    Panel->SetParent(Form);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }
  static void Settle() { TestInput::WaitUntilIdle(); }

  TForm* Form = nullptr;
  TfcCustomTransparentPanel* Panel = nullptr;
};

TEST_F(TransparentPanelTest, ATransparentPanelRenewsItsParentInsteadOfItself) {
  EXPECT_TRUE(Panel->Transparent());
  Settle();
  // Clearing what is pending makes sure that the update found next comes from Invalidate alone.
  // The panel at 10, 10 with a size of 100 by 60 gives the rectangle 10, 10, 110, 70.
  Form->ValidateRect(nullptr);
  Panel->Invalidate();
  EXPECT_EQ(Form->UpdateRect(), Rect(10, 10, 110, 70));
  Panel->SetTransparent(false);
  Settle();
  Form->ValidateRect(nullptr);
  Panel->Invalidate();
  EXPECT_FALSE(Form->UpdatePending());
  EXPECT_TRUE(Panel->UpdatePending());
}

TEST_F(TransparentPanelTest, TransparencyIsPublished) {
  EXPECT_EQ(fcGetOrdProp(Panel, "Transparent"), 1);
  fcSetOrdProp(Panel, "Transparent", 0);
  EXPECT_FALSE(Panel->Transparent());
}

TEST_F(TransparentPanelTest, WhileLoadingTheSwitchIsOnlyStored) {
  Panel->BeginLoading();
  Settle();
  Form->ValidateRect(nullptr);
  Panel->SetTransparent(false);
  EXPECT_FALSE(Panel->Transparent());
  EXPECT_FALSE(Form->UpdatePending());
  Panel->EndLoading();
}

TEST_F(TransparentPanelTest, AnOpaquePanelPaintsItsFaceAndBevel) {
  Panel->SetTransparent(false);
  Panel->SetColor(clLime);
  Settle();
  EXPECT_EQ(TestInput::Grab(Panel)->Canvas()->Pixels(50, 30), clLime);
  EXPECT_EQ(TestInput::Grab(Panel)->Canvas()->Pixels(0, 0), ColorToRGB(clBtnHighlight));
}

}  // namespace
