// The watermark blend: the arithmetic, the placement and clipping, row padding, and a new
// watermark loaded while a blend runs.
#include <gtest/gtest.h>

#include <thread>

#include "framework/Thread.h"
#include "pipeline/core/WatermarkBlend.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

// A watermark whose pixel (x, y from the top) has all three bytes Value(x, y).
template <class F>
TWatermarkImage MakeMark(int W, int H, F Value, int Alpha = -1) {
  auto pixels = std::make_shared<std::vector<uint8_t>>(W * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) (*pixels)[((H - 1 - y) * W + x) * 3 + c] = Value(x, y);
  TWatermarkImage mark{W, H, pixels, nullptr, Alpha >= 0};
  if (Alpha >= 0) mark.Alpha = std::make_shared<std::vector<uint8_t>>(W * H, Alpha);
  return mark;
}

uint8_t Expected(uint8_t W, uint8_t F, float A) {
  return static_cast<uint8_t>(static_cast<float>(W) * A + (1.0f - A) * static_cast<float>(F));
}

// Every (watermark byte, frame byte) pair: the watermark's column is its byte, the frame's
// row is its byte.
TEST(CompositorBlendTest, EveryBytePairBlendsAsTruncatedSinglePrecision) {
  struct Case {
    int Alpha;  // -1: the opacity below
    float A;
  };
  const Case cases[] = {{-1, 0.7f},
                        {0, 0.0f},
                        {1, 1 * (1.0f / 255.0f)},
                        {127, 127 * (1.0f / 255.0f)},
                        {255, 255 * (1.0f / 255.0f)}};
  for (const Case& c : cases) {
    TBitmap frame;
    frame.SetPixelFormat(pf24bit);
    frame.SetSize(256, 256);
    for (int y = 0; y < 256; ++y) std::fill_n(frame.ScanLine(y), 3 * 256, y);
    BlendWatermark(frame,
                   MakeMark(
                       256, 256, [](int x, int) { return x; }, c.Alpha),
                   0, 0, 0.7f, {});
    for (int f = 0; f < 256; ++f)
      for (int w = 0; w < 256; ++w)
        ASSERT_EQ(frame.ScanLine(f)[3 * w + 1], Expected(w, f, c.A))
            << "alpha " << c.Alpha << " w " << w << " f " << f;
  }
}

TEST(CompositorBlendTest, AWatermarkLargerThanTheFrameIsClippedOnAllSides) {
  TBitmap frame;
  FillBitmap(frame, 5, 5, {0, 0, 0});
  BlendWatermark(frame, MakeMark(10, 10, [](int x, int y) { return 10 * y + x; }), -3, -2, 1.0f,
                 {});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(frame, x, y)[0], 10 * (y + 2) + (x + 3));
}

TEST(CompositorBlendTest, AFrameWithPaddedRowsIsBlendedWithoutShear) {
  TBitmap frame;
  FillBitmap(frame, 101, 3, {0, 0, 0});  // 303 bytes a row, one byte of padding
  BlendWatermark(frame, MakeMark(101, 3, [](int x, int y) { return x + y; }), 0, 0, 1.0f, {});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 101; ++x) ASSERT_EQ(PixelAt(frame, x, y)[2], x + y) << x << "," << y;
}

// A 4 x 2 watermark of byte 200 over a grey frame of byte 100 at placement (0, 0).
class CompositorStampTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    CaptionsOff();
    FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {100, 100, 100});
    SetCheck("Enable picture stamp", true);
    SetCheck("Enable picture transparency", true);
    SetOption("Picture transperarency", "70");
    SetOption("Picture vertical placement", "0");
    SetOption("Picture horisontal placement", "0");
    Form->FWatermark->SetSize(4, 2);
    Form->FWatermarkPixels = MakeMark(4, 2, [](int, int) { return 200; }).Pixels;
  }
};

TEST_F(CompositorStampTest, SeventyPercentOfByte200OverByte100Gives170AtTheTopEdge) {
  Form->RefreshImageMain(false);
  EXPECT_EQ(PixelAt(Current(), 0, 0), (TBgr{170, 170, 170}));
  EXPECT_EQ(PixelAt(Current(), 3, 1), (TBgr{170, 170, 170}));
  EXPECT_EQ(PixelAt(Current(), 0, 2), (TBgr{100, 100, 100}));
  EXPECT_EQ(PixelAt(Current(), 4, 0), (TBgr{100, 100, 100}));
}

TEST_F(CompositorStampTest, AWatermarkLoadedDuringTheBlendChangesNeitherTheFrameNorTheBuffers) {
  // Eight rows, so that the blend goes on after the load that runs behind its first row.
  Form->FWatermark->SetSize(4, 8);
  Form->FWatermarkPixels = MakeMark(4, 8, [](int, int) { return 200; }).Pixels;
  bool loaded = false;
  std::thread([&] {
    TThread::Queue(nullptr, [&] {
      // What a load does: new buffers of another size in place of the old, which go away.
      Form->FWatermark->SetSize(2, 2);
      Form->FWatermarkPixels = std::make_shared<std::vector<uint8_t>>(2 * 2 * 3, 0);
      Form->FWatermarkAlpha.reset();
      loaded = true;
    });
  }).join();
  Form->RefreshImageMain(false);
  ASSERT_TRUE(loaded);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(PixelAt(Current(), 3, y), (TBgr{170, 170, 170})) << y;
  EXPECT_EQ(PixelAt(Current(), 0, 8), (TBgr{100, 100, 100}));
}

}  // namespace
