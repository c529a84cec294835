// The screen grabber of the "Desktop" source: clipping to the screen and the test picture.
#include "platform/ScreenGrab.h"

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Bitmap.h"

namespace {

// The pixel at (X, Y) as blue, green, red.
std::array<uint8_t, 3> At(TBitmap& Bitmap, int X, int Y) {
  const uint8_t* p = Bitmap.ScanLine(Y) + 3 * X;
  return {p[0], p[1], p[2]};
}

class ScreenGrabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Screen.SetPixelFormat(pf24bit);
    Screen.SetSize(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        uint8_t* p = Screen.ScanLine(y) + 3 * x;
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 200;
      }
    TScreenGrab::SetTestScreen(&Screen);
  }
  void TearDown() override { TScreenGrab::SetTestScreen(nullptr); }

  TBitmap Screen;
  TScreenGrab Grab;
};

TEST_F(ScreenGrabTest, ReportsTheTestPictureAsTheScreen) {
  EXPECT_EQ(Grab.Width(), 40);
  EXPECT_EQ(Grab.Height(), 30);
  TBitmap copy;
  Grab.CopyRect(5, 7, 11, 3, copy);  // 11 pixels: rows padded by 3 bytes
  ASSERT_EQ(copy.Width(), 11);
  ASSERT_EQ(copy.Height(), 3);
  EXPECT_EQ(At(copy, 0, 0), (std::array<uint8_t, 3>{5, 7, 200}));
  EXPECT_EQ(At(copy, 10, 2), (std::array<uint8_t, 3>{15, 9, 200}));
}

TEST_F(ScreenGrabTest, CopiesOnlyThePartOnTheScreenAndLeavesTheRestBlack) {
  struct Case {
    int X, Y, W, H;
    int OnX, OnY;    // a pixel of the copy that lies on the screen
    int OffX, OffY;  // one that does not
  };
  const Case cases[] = {
      {30, 20, 20, 20, 9, 9, 10, 10},  // past the right and bottom edges
      {-5, -4, 10, 10, 5, 4, 4, 3},    // starting left of and above the screen
  };
  for (const Case& c : cases) {
    TBitmap copy;
    Grab.CopyRect(c.X, c.Y, c.W, c.H, copy);
    ASSERT_EQ(copy.Width(), c.W);
    EXPECT_EQ(At(copy, c.OnX, c.OnY),
              (std::array<uint8_t, 3>{static_cast<uint8_t>(c.X + c.OnX),
                                      static_cast<uint8_t>(c.Y + c.OnY), 200}));
    EXPECT_EQ(At(copy, c.OffX, c.OffY), (std::array<uint8_t, 3>{0, 0, 0}));
  }
}

TEST_F(ScreenGrabTest, ASideOfZeroOrLessGivesAnEmptyPicture) {
  TBitmap copy;
  Grab.CopyRect(0, 0, 0, 10, copy);
  EXPECT_TRUE(copy.Empty());
  Grab.CopyRect(0, 0, 10, -1, copy);
  EXPECT_TRUE(copy.Empty());
}

TEST_F(ScreenGrabTest, TheOffscreenScreenIsBlackAtItsOwnSize) {
  TScreenGrab::SetTestScreen(nullptr);
  ASSERT_GT(Grab.Width(), 0);
  ASSERT_GT(Grab.Height(), 0);
  TBitmap copy;
  Grab.CopyRect(0, 0, 16, 16, copy);
  EXPECT_EQ(At(copy, 8, 8), (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace
