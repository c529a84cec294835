/*
 * Moves a track bar by code, mouse and keyboard and compares its position with what is expected.
 * The fixture puts a bar with the range 0 to 100 on a shown form and records each reported
 * position in Seen. Mouse targets come from the bar's own PositionToX and ThumbRect, so the cases
 * don't depend on pixel numbers for its layout.
 */
#include <gtest/gtest.h>

#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/TrackBar.h"

namespace {

// A movie's track bar: page size 1, no ticks, thumb length 10.
class TrackBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 300, 100);
    Bar = new TTrackBar(Form);
    Bar->SetBounds(10, 10, 216, 30);
    Bar->SetParent(Form);
    Bar->SetMax(100);
    Bar->SetPageSize(1);
    Bar->SetThumbLength(10);
    Bar->SetTickStyle(tsNone);
    // Connected after the range and sizes are set, so a change reported during the setup would not
    // land in Seen.
    Bar->OnChange = [this](TObject*) { Seen.push_back(Bar->Position()); };
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  TForm* Form = nullptr;
  TTrackBar* Bar = nullptr;
  std::vector<int> Seen;
};

TEST_F(TrackBarTest, PositionStaysInRangeAndEveryChangeIsReported) {
  Bar->SetPosition(40);
  Bar->SetPosition(40);
  Bar->SetPosition(500);
  // Lowering the maximum pulls the position from 100 down to 60 and reports it; the repeated 40
  // above was reported once.
  Bar->SetMax(60);
  Bar->SetPosition(-3);
  EXPECT_EQ(Seen, (std::vector<int>{40, 100, 60, 0}));
  Bar->SetMax(-5);
  EXPECT_EQ(Bar->Max(), 0) << "never below the minimum";
}

TEST_F(TrackBarTest, DraggingTheThumbFollowsTheMouseAndShowsIt) {
  TRect thumb = Bar->ThumbRect();
  int y = (thumb.Top + thumb.Bottom) / 2;
  // Gripping the thumb at its middle lets the pointer's x match the position it is dragged to.
  TestInput::MousePress(Bar, mbLeft, (thumb.Left + thumb.Right) / 2, y);
  TestInput::MouseMove(Bar, Bar->PositionToX(30), y);
  EXPECT_EQ(Bar->Position(), 30);
  // The release comes at a new place without a move before it, and must still carry the thumb
  // there.
  TestInput::MouseRelease(Bar, mbLeft, Bar->PositionToX(75), y);
  EXPECT_EQ(Bar->Position(), 75);
  EXPECT_EQ(Seen, (std::vector<int>{30, 75}));

  TestInput::WaitUntilIdle();
  auto shot = TestInput::Grab(Bar);
  int x = Bar->PositionToX(75);
  EXPECT_EQ(shot->Canvas()->Pixels(x, y), ColorToRGB(clBtnFace)) << "the thumb's face";
  EXPECT_EQ(shot->Canvas()->Pixels(Bar->PositionToX(20), y), ColorToRGB(clWindow))
      << "the open channel";
}

TEST_F(TrackBarTest, AClickBesideTheThumbMovesAPageTowardIt) {
  Bar->SetPosition(50);
  Bar->SetPageSize(10);
  int y = Bar->ThumbRect().Top + 2;
  // The click lies at 90 but moves one page only, from 50 to 60.
  TestInput::MouseClick(Bar, Bar->PositionToX(90), y);
  EXPECT_EQ(Bar->Position(), 60);
  TestInput::MouseClick(Bar, Bar->PositionToX(5), y);
  EXPECT_EQ(Bar->Position(), 50);
}

TEST_F(TrackBarTest, KeysMoveByLineAndPageAndToTheEnds) {
  Bar->SetPageSize(10);
  Bar->SetFocus();
  struct Case {
    uint16_t Key;
    int Expected;
  };
  // Positions carry over from key to key: 0, 1, 11, 10, 100, 90 and back to 0, so the order of the
  // cases matters.
  for (Case c : {Case{VK_RIGHT, 1}, Case{VK_NEXT, 11}, Case{VK_LEFT, 10}, Case{VK_END, 100},
                 Case{VK_PRIOR, 90}, Case{VK_HOME, 0}}) {
    TestInput::KeyPress(Bar, c.Key);
    EXPECT_EQ(Bar->Position(), c.Expected) << "key " << c.Key;
  }
}

}  // namespace
