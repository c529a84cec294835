/*
 * Drags splitters with a simulated mouse and checks the widths of the panels beside them and the
 * reports of OnMoved. The order of creation and the starting positions decide how the aligned
 * controls line up. Mouse positions are relative to the bar, which itself moves during a drag, so
 * the release points are corrected for the distance it has gone.
 */
#include <gtest/gtest.h>

#include "framework/Form.h"
#include "framework/Panel.h"
#include "framework/Splitter.h"
#include "framework/TestInput.h"

namespace {

// The main window's arrangement: a panel on the left, the splitter, a client panel.
class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 400, 200);
    Left = AddPanel(alLeft, 150);
    Bar = new TSplitter(Form);
    Bar->SetWidth(9);
    // Starting at 200, beyond the panel's width of 150, makes alignment put the bar to the right
    // of the panel, where it ends up at 150.
    Bar->SetLeft(200);
    Bar->SetParent(Form);
    // Keeps the panel's width at the moment of the report, so both the number of reports and the
    // final width can be checked.
    Bar->OnMoved = [this](TObject*) { Moves.push_back(Left->Width()); };
    Client = AddPanel(alClient, 0);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }
  TPanel* AddPanel(TAlign Align, int Width) {
    auto* panel = new TPanel(Form);
    panel->SetWidth(Width);
    panel->SetAlign(Align);
    panel->SetParent(Form);
    return panel;
  }

  TForm* Form = nullptr;
  TPanel* Left = nullptr;
  TSplitter* Bar = nullptr;
  TPanel* Client = nullptr;
  std::vector<int> Moves;
};

TEST_F(SplitterTest, DraggingResizesTheNeighbourAndReportsOnceAtTheRelease) {
  ASSERT_EQ(Bar->Left(), 150) << "aligned right of the panel";
  TestInput::MousePress(Bar, mbLeft, 4, 50);
  // The bar was gripped at 4, so 34 means 30 to the right and the panel grows from 150 to 180.
  TestInput::MouseMove(Bar, 34, 50);
  EXPECT_EQ(Left->Width(), 180) << "the neighbour follows the mouse";
  EXPECT_EQ(Bar->Left(), 180);
  EXPECT_TRUE(Moves.empty());
  TestInput::MouseRelease(Bar, mbLeft, 4 + 10, 50);  // the bar has moved with the mouse
  EXPECT_EQ(Left->Width(), 190);
  // The client panel begins after the panel of 190 and the bar of 9.
  EXPECT_EQ(Client->Left(), 199);
  EXPECT_EQ(Moves, std::vector<int>{190});
}

TEST_F(SplitterTest, MinSizeHoldsOnBothSides) {
  Bar->SetMinSize(1);
  TestInput::MousePress(Bar, mbLeft, 4, 50);
  TestInput::MouseMove(Bar, -300, 50);
  EXPECT_EQ(Left->Width(), 1) << "the options panel may shrink to a sliver";
  // The bar has gone from 150 to 1, so the same point on the screen is now 149 further right as
  // seen from the bar.
  TestInput::MouseRelease(Bar, mbLeft, -300 + 149, 50);
  EXPECT_EQ(Left->Width(), 1);

  Bar->SetMinSize(30);
  // The room shared by the two panels, without the bar itself.
  int room = Form->ClientWidth() - Bar->Width();
  TestInput::MousePress(Bar, mbLeft, 4, 50);
  TestInput::MouseMove(Bar, 1000, 50);
  TestInput::MouseRelease(Bar, mbLeft, 1000 - (Bar->Left() - 1), 50);
  EXPECT_EQ(Left->Width(), room - 30) << "the client side keeps MinSize";
  EXPECT_EQ(Moves.size(), 2u);
}

TEST_F(SplitterTest, AClickWithoutMovingReportsNothing) {
  TestInput::MouseClick(Bar, 4, 50);
  EXPECT_EQ(Left->Width(), 150);
  EXPECT_TRUE(Moves.empty());
}

TEST_F(SplitterTest, ARightAlignedSplitterResizesTheControlToItsRight) {
  auto* right = AddPanel(alRight, 100);
  auto* bar = new TSplitter(Form);
  bar->SetAlign(alRight);
  // A position left of the panel's edge makes right alignment put the bar on the panel's left
  // side.
  bar->SetLeft(right->Left() - 5);
  bar->SetParent(Form);
  ASSERT_EQ(bar->Left() + bar->Width(), right->Left());
  int rightEdge = right->Left() + right->Width();
  TestInput::MousePress(bar, mbLeft, 1, 50);
  // Going from 1 to -19 is 20 to the left, which widens the panel from 100 to 120 while its right
  // edge stays.
  TestInput::MouseMove(bar, -19, 50);
  EXPECT_EQ(right->Width(), 120);
  EXPECT_EQ(right->Left() + right->Width(), rightEdge);
  TestInput::MouseRelease(bar, mbLeft, 1, 50);
}

}  // namespace
