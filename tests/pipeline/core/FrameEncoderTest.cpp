// The one JPEG of each published picture, shared by every consumer that asks for it.
#include "pipeline/core/FrameEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/Bitmap.h"
#include "platform/JpegCodec.h"

namespace {

// Checks that one published picture is compressed once for a given quality and that the result is
// shared. A test fills Frame with a computed pattern, publishes it to Current and asks Encoder for
// its bytes, while Encoded compresses the same bitmap directly as the reference. Encodings() tells
// bytes that were shared from equal bytes made twice.
void FillFrame(TBitmap& Frame, int W, int H, uint8_t Shade) {
  Frame.SetPixelFormat(pf24bit);
  Frame.SetSize(W, H);
  // Only the 3 * W pixel bytes of a row are written, not its padding. Sums wrap at 256: with Shade
  // 3, byte 253 of row 0 is stored as 0.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < 3 * W; ++x) Frame.ScanLine(y)[x] = static_cast<uint8_t>(Shade + x + 3 * y);
}

std::string Encoded(TBitmap& Frame, int Quality) {
  const TJpegStream bytes =
      EncodeJpeg({Frame.ScanLine(0), Frame.Width(), Frame.Height(), Frame.RowStride()}, Quality);
  return std::string(bytes.begin(), bytes.end());
}

struct FrameEncoderTest : ::testing::Test {
  TCurrentFrame Current;
  // Takes Current in its constructor, so it has to be declared after it.
  TFrameEncoder Encoder{Current};
  TBitmap Frame;
};

TEST_F(FrameEncoderTest, EveryConsumerOfOnePictureGetsTheBytesOfOneEncoding) {
  FillFrame(Frame, 37, 21, 10);
  ASSERT_TRUE(Current.Publish(Frame));
  const auto http = Encoder.Jpeg(ckHttp, 80);
  const auto save = Encoder.Jpeg(ckSave, 80);
  const auto upload = Encoder.Jpeg(ckUpload, 80);
  ASSERT_NE(http, nullptr);
  EXPECT_EQ(*http, Encoded(Frame, 80));
  // Compares pointers, not contents: the consumers must hold the very same string.
  EXPECT_EQ(save, http);
  EXPECT_EQ(upload, http);
  EXPECT_EQ(Encoder.Encodings(), 1u);
  EXPECT_FALSE(Current.Held());
}

TEST_F(FrameEncoderTest, ANewPictureOrAnotherQualityIsEncodedAgain) {
  FillFrame(Frame, 16, 8, 0);
  Current.Publish(Frame);
  const auto first = Encoder.Jpeg(ckSave, 80);
  const auto other = Encoder.Jpeg(ckSave, 30);
  EXPECT_EQ(*other, Encoded(Frame, 30));
  FillFrame(Frame, 16, 8, 99);
  Current.Publish(Frame);
  EXPECT_EQ(*Encoder.Jpeg(ckSave, 30), Encoded(Frame, 30));
  // Two qualities of the first picture and one of the second make three.
  EXPECT_EQ(Encoder.Encodings(), 3u);
  // A quality out of range is taken into 1..100, as the picture's own setting takes it.
  EXPECT_EQ(*Encoder.Jpeg(ckHttp, 0), Encoded(Frame, 1));
  EXPECT_EQ(*Encoder.Jpeg(ckHttp, 250), Encoded(Frame, 100));
}

TEST_F(FrameEncoderTest, AnEmptyPictureGivesNoBytesAndCountsAsTaken) {
  bool copied = false;
  EXPECT_EQ(Encoder.Jpeg(ckHttp, 90, copied), nullptr);
  EXPECT_TRUE(copied);
  EXPECT_EQ(Encoder.Encodings(), 0u);
}

// Requests of one picture on many threads wait for the first one's bytes.
TEST_F(FrameEncoderTest, ConcurrentRequestsOfOnePictureEncodeItOnce) {
  FillFrame(Frame, 320, 240, 3);
  Current.Publish(Frame);
  std::vector<std::shared_ptr<const std::string>> got(6);
  std::vector<std::thread> threads;
  // Each thread writes its own element of a vector that is already full size, so no lock is
  // needed; i is captured by value because the loop goes on changing it.
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] { got[i] = Encoder.Jpeg(i % 2 ? ckHttp : ckUpload, 75); });
  for (std::thread& thread : threads) thread.join();
  for (const auto& bytes : got) EXPECT_EQ(bytes, got[0]);
  EXPECT_EQ(Encoder.Encodings(), 1u);
  EXPECT_FALSE(Current.Held());
}

}  // namespace
