// The current-frame picture shared by the compositor and its readers on other threads.
#include "pipeline/core/CurrentFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "framework/Bitmap.h"

namespace {

// A 24-bit frame whose every byte (padding included) is Serial.
void FillFrame(TBitmap& Frame, int W, int H, uint8_t Serial) {
  Frame.SetPixelFormat(pf24bit);
  Frame.SetSize(W, H);
  for (int y = 0; y < H; ++y) std::fill_n(Frame.ScanLine(y), Frame.RowStride(), Serial);
}

// The serial of a copy, or -1 when its bytes are not all one value.
int SerialOf(TBitmap& Copy) {
  if (Copy.Empty()) return 0;
  const uint8_t first = Copy.ScanLine(0)[0];
  for (int y = 0; y < Copy.Height(); ++y) {
    const uint8_t* row = Copy.ScanLine(y);
    for (int i = 0; i < 3 * Copy.Width(); ++i)
      if (row[i] != first) return -1;
  }
  return first;
}

TEST(CurrentFrameTest, PublishSwapsStoresAndLeavesAHeldPictureAlone) {
  TCurrentFrame current;
  TBitmap frame;
  FillFrame(frame, 101, 7, 1);
  EXPECT_TRUE(current.Publish(frame));
  FillFrame(frame, 101, 7, 2);
  {
    TFrameHold hold(current, ckSave);
    EXPECT_TRUE(current.FrameInUseSave());
    EXPECT_FALSE(current.Publish(frame));
    TBitmap copy;
    copy.Assign(const_cast<TBitmap*>(&hold.Picture()));
    EXPECT_EQ(SerialOf(copy), 1);
  }
  EXPECT_FALSE(current.Held());
  EXPECT_TRUE(current.Publish(frame));
  TBitmap copy;
  copy.Assign(const_cast<TBitmap*>(&current.Picture()));
  EXPECT_EQ(SerialOf(copy), 2);
  EXPECT_EQ(copy.Width(), 101);
}

TEST(CurrentFrameTest, ASecondHttpHoldKeepsThePictureAfterTheFirstIsReleased) {
  TCurrentFrame current;
  TBitmap frame;
  FillFrame(frame, 8, 8, 5);
  current.Publish(frame);
  FillFrame(frame, 8, 8, 6);
  current.Hold(ckHttp);
  current.Hold(ckHttp);
  EXPECT_EQ(current.FrameInUseHttp(), 2);
  current.Release(ckHttp);
  EXPECT_EQ(current.FrameInUseHttp(), 1);
  EXPECT_FALSE(current.Publish(frame));
  current.Clear();
  EXPECT_FALSE(current.Picture().Empty());
  current.Release(ckHttp);
  EXPECT_TRUE(current.Publish(frame));
  current.Clear();
  EXPECT_TRUE(current.Picture().Empty());
}

// Four readers copy the picture while the writer publishes 2000 frames; a copy that mixes two
// frames, or a picture replaced under a hold, shows as a serial that changes. Each reader copies
// once for each frame published, so the readers never hold the writer off for long (endless
// copying starves it on a small machine).
TEST(CurrentFrameTest, ReadersOnOtherThreadsNeverSeeAMixedOrReplacedFrame) {
  constexpr int Frames = 2000;
  TCurrentFrame current;
  std::atomic<bool> done{false};
  std::atomic<int> published{0}, mixed{0}, replacedUnderHold{0};
  auto reader = [&](TFrameConsumer Kind) {
    TBitmap copy;
    for (int seen = 0; !done;) {
      if (published == seen) {
        std::this_thread::yield();
        continue;
      }
      seen = published;
      TFrameHold hold(current, Kind);
      auto& picture = const_cast<TBitmap&>(hold.Picture());
      const int before = picture.Empty() ? 0 : picture.ScanLine(0)[0];
      copy.Assign(&picture);
      // Held a while, as a consumer encoding or sending the picture does, so that the writer's
      // next frame meets the hold.
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      const int serial = SerialOf(copy);
      if (serial < 0) ++mixed;
      if (serial != before || (!picture.Empty() && picture.ScanLine(0)[0] != before))
        ++replacedUnderHold;
    }
  };
  std::vector<std::thread> readers;
  for (TFrameConsumer kind : {ckUpload, ckSave, ckHttp, ckHttp}) readers.emplace_back(reader, kind);
  TBitmap frame;
  for (int serial = 1; serial <= Frames; ++serial) {
    FillFrame(frame, 64, 48, static_cast<uint8_t>(serial % 255 + 1));
    while (!current.Publish(frame)) std::this_thread::yield();
    ++published;
  }
  done = true;
  for (auto& thread : readers) thread.join();
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(replacedUnderHold, 0);
  EXPECT_EQ(const_cast<TBitmap&>(current.Picture()).ScanLine(0)[0], Frames % 255 + 1);
  EXPECT_FALSE(current.Held());
}

}  // namespace
