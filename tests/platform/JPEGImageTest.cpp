/*
 * Passes small two-coloured bitmaps through TJPEGImage and judges the result by its saved bytes,
 * its size and a few sampled pixels. HalvesBitmap makes the input, Saved turns an image into bytes
 * that can be compared, and ExpectBlueThenRed checks a decoded or drawn bitmap with room for
 * JPEG's losses. A stream filled by a test is set back to position 0 before it is loaded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "framework/Stream.h"
#include "platform/JPEGImage.h"

namespace {

// A bitmap with a blue left half and a red right half.
std::unique_ptr<TBitmap> HalvesBitmap(int W, int H) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Pixels are stored blue, green, red. With a width of 41 the columns 0 to 19 are blue and 20
      // to 40 red.
      uint8_t* p = bitmap->ScanLine(y) + x * 3;
      p[0] = x < W / 2 ? 255 : 0;
      p[1] = 0;
      p[2] = x < W / 2 ? 0 : 255;
    }
  return bitmap;
}

std::vector<uint8_t> Saved(TJPEGImage& Jpeg) {
  TMemoryStream stream;
  Jpeg.SaveToStream(&stream);
  return stream.Bytes();
}

void ExpectBlueThenRed(TBitmap& Bitmap) {
  ASSERT_EQ(Bitmap.PixelFormat(), pf24bit);
  // Samples the third column from either edge, away from the middle where JPEG blurs the colours
  // into each other; a width of 24 gives columns 2 and 21. The bitmap must be at least 6 wide for
  // these to fall into different halves.
  const uint8_t* left = Bitmap.ScanLine(Bitmap.Height() / 2) + 2 * 3;
  const uint8_t* right = Bitmap.ScanLine(Bitmap.Height() / 2) + (Bitmap.Width() - 3) * 3;
  EXPECT_GT(left[0], 240);
  EXPECT_LT(left[2], 15);
  EXPECT_LT(right[0], 15);
  EXPECT_GT(right[2], 240);
}

}  // namespace

// The order the publishing code uses: take the picture, then set the quality, then save.
TEST(JPEGImageTest, QualitySetAfterTakingTheBitmapDecidesTheSavedStream) {
  auto bitmap = HalvesBitmap(41, 30);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap.get());
  EXPECT_EQ(jpeg.Width(), 41);
  EXPECT_EQ(jpeg.Height(), 30);
  jpeg.SetCompressionQuality(100);
  const std::vector<uint8_t> best = Saved(jpeg);
  jpeg.SetCompressionQuality(5);
  // The second save must follow the new quality and not repeat the stream already made at 100.
  const std::vector<uint8_t> worst = Saved(jpeg);
  EXPECT_LT(worst.size(), best.size());

  TMemoryStream stream;
  stream.WriteBuffer(best.data(), static_cast<int64_t>(best.size()));
  // Writing leaves the position at the end, where a load would find nothing.
  stream.SetPosition(0);
  TJPEGImage loaded;
  loaded.LoadFromStream(&stream);
  TBitmap back;
  back.Assign(&loaded);
  EXPECT_EQ(back.Width(), 41);
  ExpectBlueThenRed(back);
}

TEST(JPEGImageTest, ALoadedStreamIsSavedAgainUnchangedUntilTheQualityChanges) {
  auto bitmap = HalvesBitmap(16, 16);
  TJPEGImage source;
  source.Assign(bitmap.get());
  source.SetCompressionQuality(70);
  const std::vector<uint8_t> original = Saved(source);

  TMemoryStream stream;
  stream.WriteBuffer(original.data(), static_cast<int64_t>(original.size()));
  stream.SetPosition(0);
  TJPEGImage loaded;
  loaded.LoadFromStream(&stream);
  // Encoding again would lose detail, so equal bytes show that the loaded stream itself is passed
  // on.
  EXPECT_EQ(Saved(loaded), original);
  loaded.SetCompressionQuality(20);
  EXPECT_NE(Saved(loaded), original);
}

TEST(JPEGImageTest, ABadStreamRaisesAndLeavesTheImageAsItWas) {
  auto bitmap = HalvesBitmap(8, 6);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap.get());
  const std::vector<uint8_t> before = Saved(jpeg);

  TMemoryStream junk;
  // 13 is the length of the text without its terminating zero.
  junk.WriteBuffer("not a picture", 13);
  junk.SetPosition(0);
  EXPECT_THROW(jpeg.LoadFromStream(&junk), EJPEG);
  EXPECT_EQ(jpeg.Width(), 8);
  // The failed load must leave both the size and the stream of the earlier picture in place.
  EXPECT_EQ(Saved(jpeg), before);

  TMemoryStream empty;
  EXPECT_THROW(jpeg.LoadFromStream(&empty), EJPEG);
}

TEST(JPEGImageTest, AnEmptyImageCannotBeSaved) {
  TJPEGImage jpeg;
  TBitmap empty;
  // Taking a bitmap without pixels is allowed; the error comes with the save.
  jpeg.Assign(&empty);
  EXPECT_TRUE(jpeg.Empty());
  TMemoryStream stream;
  EXPECT_THROW(jpeg.SaveToStream(&stream), EJPEG);
  EXPECT_THROW(jpeg.SetWidth(5), EInvalidGraphicOperation);
}

TEST(JPEGImageTest, APictureFileLoadsAsAJpegImageAndDraws) {
  auto bitmap = HalvesBitmap(24, 12);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap.get());
  // The extension in capitals checks that the choice of the graphic class ignores case.
  const std::string path =
      ::testing::TempDir() + "jpeg_image_" + std::to_string(::getpid()) + ".JPG";
  jpeg.SaveToFile(path);

  TPicture picture;
  picture.LoadFromFile(path);
  // Removed before the first assertion that could end the test, so no file stays behind; the
  // drawing below works from memory.
  std::remove(path.c_str());
  ASSERT_TRUE(IsClassByName(picture.Graphic(), "TJPEGImage"));
  EXPECT_EQ(picture.Width(), 24);

  TBitmap canvas;
  // ExpectBlueThenRed accepts 24-bit bitmaps only.
  canvas.SetPixelFormat(pf24bit);
  canvas.SetSize(24, 12);
  canvas.Canvas()->Draw(0, 0, picture.Graphic());
  ExpectBlueThenRed(canvas);
}
