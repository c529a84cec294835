/*
 * Checks the memory layout of bitmaps, their conversion between pixel formats, saving and loading
 * through streams, and drawing with a transparent colour. Rows are read directly through ScanLine
 * and compared with what the canvas drew, since both work on the same pixels. The loading tests
 * start from a small file that the bitmap class itself wrote, damage chosen header fields, and
 * expect one kind of exception with the target left as it was. Headers with huge sizes must also
 * fail without much time or memory being used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "tests/ResourceUse.h"

namespace {

TEST(BitmapTest, TwentyFourBitRowsArePaddedAndSharedWithTheCanvas) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(5, 2);
  // Five pixels of 3 bytes make 15, rounded up to a multiple of 4 gives 16. The positive distance
  // between rows also shows that row 0 comes first in memory.
  EXPECT_EQ(bitmap.RowStride(), 16);
  EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), 16);
  bitmap.Canvas()->SetPixels(4, 1, RGB(1, 2, 3));
  // Pixel 4 starts at byte 4 * 3 = 12, and its bytes are stored blue, green, red, so RGB(1, 2, 3)
  // reads back as 3, 2, 1.
  const uint8_t* p = bitmap.ScanLine(1) + 12;
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphicOperation);
}

TEST(BitmapTest, EightBitBitmapSurvivesAStreamRoundTripWithTableAndIndexes) {
  TBitmap original;
  original.SetPixelFormat(pf8bit);
  original.SetSize(7, 3);  // 7 index bytes and 1 padding byte per row
  std::vector<TRGBQuad> table(256);
  // The three channels follow different rules, so swapped channels would show. The cast wraps i *
  // 7 at 256: entry 40 gives 280, stored as 24.
  for (int i = 0; i < 256; ++i)
    table[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7),
                0};
  EXPECT_EQ(original.SetColorTable(0, table), 256);
  // The largest value is 6 * 37 + 2 * 11 = 244, so nothing wraps and all 21 indexes differ.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) original.ScanLine(y)[x] = static_cast<uint8_t>(x * 37 + y * 11);

  TMemoryStream stream;
  original.SaveToStream(&stream);
  // Saving leaves the position at the end, so loading needs it set back to the start.
  stream.SetPosition(0);
  TBitmap copy;
  copy.LoadFromStream(&stream);

  EXPECT_EQ(copy.PixelFormat(), pf8bit);
  EXPECT_EQ(copy.Width(), 7);
  EXPECT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.ColorTable(), table);
  // Compares the 7 index bytes only; the padding byte carries no picture data.
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::memcmp(copy.ScanLine(y), original.ScanLine(y), 7), 0) << "row " << y;
  // Loading has to stop exactly at the end of the image, so that data stored behind it in a stream
  // could be read next.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(BitmapTest, AnyFormatConvertsToTwentyFourBitRows) {
  for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf32bit, pf24bit}) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    // Drawn before the format changes, so the pixel goes through two conversions: into the format
    // under test, then into 24-bit rows.
    bitmap.Canvas()->SetPixels(2, 1, clRed);
    bitmap.SetPixelFormat(format);
    uint8_t rows[2][12];
    // Three pixels fill 9 of the 12 bytes in a row. The marker value shows whether the last 3 were
    // written.
    std::memset(rows, 0x55, sizeof rows);
    bitmap.ReadPixels24(&rows[0][0], 12);
    EXPECT_EQ(rows[0][0], 0xFF) << format;  // white stays white
    EXPECT_EQ(rows[0][9], 0x55) << "padding untouched";
    // Red need not survive in two colours, so the one-bit format is checked for white only. Byte 6
    // is the blue and byte 8 the red of pixel 2.
    if (format != pf1bit) {
      EXPECT_EQ(rows[1][6], 0) << format;
      EXPECT_EQ(rows[1][8], 0xFF) << format;
    }
  }
}

// A valid 2x2 24-bit file, then damaged in a stated way.
std::vector<uint8_t> BitmapFile(const std::function<void(std::vector<uint8_t>&)>& Damage) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 2);
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  std::vector<uint8_t> bytes = stream.Bytes();
  Damage(bytes);
  return bytes;
}

// Writes V with its lowest byte first, as bitmap files store numbers: 7 becomes 7, 0, 0, 0. Bytes
// is not extended, so At + 3 must lie inside it.
void Put32(std::vector<uint8_t>& Bytes, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) Bytes[At + i] = static_cast<uint8_t>(V >> (8 * i));
}

TEST(BitmapTest, CorruptStreamsRaiseInvalidGraphicAndLeaveTheBitmapAlone) {
  // The offsets are those of the file format: pixel start at 10, header size at 14, width at 18,
  // height at 22, planes at 26, bit count at 28 and compression at 30. Each case breaks one thing,
  // so a failure points to one check.
  const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"wrong magic", [](auto& b) { b[0] = 'X'; }},
      {"truncated header", [](auto& b) { b.resize(20); }},
      {"truncated pixels", [](auto& b) { b.resize(b.size() - 3); }},
      {"header size", [](auto& b) { Put32(b, 14, 7); }},
      {"bit count 7", [](auto& b) { b[28] = 7; }},
      {"two planes", [](auto& b) { b[26] = 2; }},
      {"compression", [](auto& b) { Put32(b, 30, 9); }},
      {"huge width", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }},
      {"pixels before header", [](auto& b) { Put32(b, 10, 20); }},
  };
  for (const auto& [name, damage] : cases) {
    const std::vector<uint8_t> bytes = BitmapFile(damage);
    TMemoryStream stream;
    // The empty case writes nothing, because an empty vector's data() may be null.
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TBitmap target;
    // The size differs from the file's 2 by 2, so a load that changed the target before failing
    // would be noticed.
    target.SetSize(4, 5);
    try {
      target.LoadFromStream(&stream);
      ADD_FAILURE() << name << ": no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << name;
    }
    EXPECT_EQ(target.Width(), 4) << name;
    EXPECT_EQ(target.Height(), 5) << name;
  }
}

// 54-byte files whose headers claim sizes the file cannot hold: each is refused at once,
// before its claim is reserved.
TEST(BitmapTest, HostileHeadersAreRefusedBeforeTheirSizeIsReserved) {
  // Cutting the file to 54 bytes leaves the 14-byte and 40-byte headers and no pixels at all.
  // Negative heights keep their bit pattern through the cast: -0x40000000 is written as
  // 0xC0000000.
  auto header = [](int32_t Width, int32_t Height, uint16_t BitCount) {
    return BitmapFile([=](auto& b) {
      b.resize(54);
      Put32(b, 18, static_cast<uint32_t>(Width));
      Put32(b, 22, static_cast<uint32_t>(Height));
      b[28] = static_cast<uint8_t>(BitCount);
    });
  };
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"zero width, height 2147483647", header(0, 0x7FFFFFFF, 24)},
      {"zero height, width 1000000", header(1000000, 0, 24)},
      {"16384 x 16383 at 32 bits (1 GB)", header(16384, 16383, 32)},
      {"height -1073741824", header(1, -0x40000000, 24)},
      {"height -2147483648", header(1, INT32_MIN, 24)},
      {"2147418112 x 2147483393, whose byte count overflows", header(0x7FFF0000, 0x7FFFFF01, 24)},
  };
  for (const auto& [name, bytes] : cases) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TBitmap target;
    // Only the load is measured; building the file and the stream stays outside.
    const TResourceUse use = MeasureResourceUse(
        [&] { EXPECT_THROW(target.LoadFromStream(&stream), EInvalidGraphic) << name; });
    EXPECT_LT(use.CpuSeconds, 0.05) << name;
    // 16 MB is far below the claims: 16384 * 16383 * 4 bytes is about 1 GB, so reserving even that
    // one would break the limit.
    EXPECT_LT(use.PeakGrowthBytes, 16 << 20) << name;
    EXPECT_TRUE(target.Empty()) << name;
  }
}

TEST(BitmapTest, TransparentDrawLeavesOutTheKeyColour) {
  TBitmap source;
  source.SetSize(2, 1);
  source.Canvas()->SetPixels(0, 0, clRed);
  source.Canvas()->SetPixels(1, 0, clBlue);
  source.SetTransparent(true);
  source.SetTransparentColor(clRed);
  TBitmap target;
  target.SetSize(4, 2);
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(Rect(0, 0, 4, 2));
  // Each source pixel covers a 2 by 2 block. The red one is the key, so columns 0 and 1 keep the
  // lime fill, and columns 2 and 3 turn blue.
  target.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &source);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clLime);
  EXPECT_EQ(target.Canvas()->Pixels(2, 0), clBlue);
  EXPECT_EQ(target.Canvas()->Pixels(3, 1), clBlue);
}

}  // namespace
