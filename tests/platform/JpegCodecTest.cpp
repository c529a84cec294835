#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "framework/Exceptions.h"
#include "platform/JpegCodec.h"
#include "tests/ResourceUse.h"

namespace {

// Four flat quarters (blue, green, red, grey) so that channel order and placement both show,
// on an odd width so that rows carry padding.
TPixels24 Quarters(int W, int H) {
  TPixels24 picture = TPixels24::Blank(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = picture.Row(y) + x * 3;
      const int quarter = (y >= H / 2) * 2 + (x >= W / 2);
      const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
      p[0] = colours[quarter][0];
      p[1] = colours[quarter][1];
      p[2] = colours[quarter][2];
    }
  return picture;
}

TPixels24 Noise(int W, int H) {
  TPixels24 picture = TPixels24::Blank(W, H);
  uint32_t state = 12345;
  for (auto& b : picture.Bytes) {
    state = state * 1103515245 + 12345;
    b = static_cast<uint8_t>(state >> 16);
  }
  return picture;
}

// The blue, green and red bytes at (X, Y).
std::array<int, 3> At(const TPixels24& P, int X, int Y) {
  const uint8_t* p = P.Row(Y) + X * 3;
  return {p[0], p[1], p[2]};
}

void ExpectNear(std::array<int, 3> Actual, std::array<int, 3> Expected) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(Actual[c], Expected[c], 6) << "channel " << c;
}

// A grey JPEG made with the library directly, as another program would write one.
std::vector<uint8_t> GreyJpeg(int W, int H, uint8_t Level, bool Arithmetic = false) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = W;
  info.image_height = H;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  info.arith_code = Arithmetic;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(W, Level);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> result(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return result;
}

// The same stream with its frame header announcing another size.
std::vector<uint8_t> Announcing(const TJpegStream& Stream, int W, int H) {
  std::vector<uint8_t> Jpeg(Stream.begin(), Stream.end());
  for (size_t i = 0; i + 8 < Jpeg.size(); ++i)
    if (Jpeg[i] == 0xFF && Jpeg[i + 1] == 0xC0) {
      Jpeg[i + 5] = static_cast<uint8_t>(H >> 8);
      Jpeg[i + 6] = static_cast<uint8_t>(H);
      Jpeg[i + 7] = static_cast<uint8_t>(W >> 8);
      Jpeg[i + 8] = static_cast<uint8_t>(W);
      break;
    }
  return Jpeg;
}

template <class TBytes>
std::string DecodeError(const TBytes& Jpeg, int64_t MaxPixels) {
  try {
    DecodeJpeg(Jpeg.data(), Jpeg.size(), MaxPixels);
  } catch (const EJPEG& e) {
    return e.Message;
  }
  return "";
}

}  // namespace

TEST(JpegCodecTest, RoundTripKeepsSizeColoursAndPlacementOnAPaddedWidth) {
  const TPixels24 picture = Quarters(37, 22);
  const TJpegStream jpeg = EncodeJpeg(picture.View(), 100);
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);

  const TPixels24 back = DecodeJpeg(jpeg.data(), jpeg.size());
  ASSERT_EQ(back.Width, 37);
  ASSERT_EQ(back.Height, 22);
  EXPECT_EQ(back.Stride, 112);  // 37 * 3 = 111, padded to 112
  ExpectNear(At(back, 4, 4), {255, 0, 0});
  ExpectNear(At(back, 32, 4), {0, 255, 0});
  ExpectNear(At(back, 4, 18), {0, 0, 255});
  ExpectNear(At(back, 32, 18), {128, 128, 128});
}

TEST(JpegCodecTest, EncodesFromAStrideWiderThanTheRows) {
  // A view into the left half of a wider picture: only Width pixels of each row count.
  TPixels24 wide = Quarters(64, 16);
  const TPixels24View left{wide.Bytes.data(), 32, 16, wide.Stride};
  const TJpegStream jpeg = EncodeJpeg(left, 95);
  const TPixels24 back = DecodeJpeg(jpeg.data(), jpeg.size());
  ASSERT_EQ(back.Width, 32);
  ExpectNear(At(back, 28, 2), {255, 0, 0});
}

TEST(JpegCodecTest, ACopyTakesTheRowsOfAnyViewIntoPaddedRowsOfItsOwn) {
  const TPixels24 source = Quarters(37, 6);
  const struct {
    const char* Case;
    TPixels24View View;
    int Width;
    bool BottomUp;
  } table[] = {
      {"the same stride", source.View(), 37, false},
      {"a wider stride", {source.Bytes.data(), 20, 6, source.Stride}, 20, false},
      {"bottom-up", {source.Row(5), 37, 6, -source.Stride}, 37, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Case);
    const TPixels24 copy = TPixels24::Copy(row.View);
    ASSERT_EQ(copy.Width, row.Width);
    ASSERT_EQ(copy.Height, 6);
    ASSERT_EQ(copy.Stride, (row.Width * 3 + 3) & ~3);
    ASSERT_EQ(copy.Bytes.size(), static_cast<size_t>(copy.Stride) * 6);
    for (int y = 0; y < 6; ++y) {
      const uint8_t* from = source.Row(row.BottomUp ? 5 - y : y);
      EXPECT_TRUE(std::equal(from, from + row.Width * 3, copy.Row(y))) << y;
    }
  }
  EXPECT_TRUE(TPixels24::Copy({}).Empty());
}

TEST(JpegCodecTest, LowerQualityGivesASmallerStreamAndQualityIsTakenIntoRange) {
  const TPixels24 picture = Noise(64, 48);
  const size_t high = EncodeJpeg(picture.View(), 95).size();
  const size_t low = EncodeJpeg(picture.View(), 10).size();
  EXPECT_LT(low * 2, high);
  EXPECT_EQ(EncodeJpeg(picture.View(), 0), EncodeJpeg(picture.View(), 1));
  EXPECT_EQ(EncodeJpeg(picture.View(), 250), EncodeJpeg(picture.View(), 100));
}

// Encodings one after another share a kept output buffer: a stream that outgrows it, then a
// small one, then the large one again each come out whole and as the first time.
TEST(JpegCodecTest, EncodingsOneAfterAnotherEachGiveTheirOwnWholeStream) {
  const TPixels24 noise = Noise(400, 300), small = Quarters(16, 8);
  const TJpegStream large = EncodeJpeg(noise.View(), 100);
  ASSERT_GT(large.size(), size_t{400} * 300 / 8);
  const TJpegStream little = EncodeJpeg(small.View(), 90);
  EXPECT_EQ(DecodeJpeg(little.data(), little.size()).Width, 16);
  EXPECT_EQ(EncodeJpeg(noise.View(), 100), large);
  EXPECT_EQ(EncodeJpeg(small.View(), 90), little);
  EXPECT_EQ(DecodeJpeg(large.data(), large.size()).Width, 400);
}

// Threads encoding at once each take a kept buffer of their own, whichever thread made it, and
// a buffer made ahead of time for a size changes no stream.
TEST(JpegCodecTest, EncodingsOnSeveralThreadsAtOnceEachGiveTheirOwnWholeStream) {
  const TPixels24 noise = Noise(400, 300), small = Quarters(16, 8);
  const TJpegStream large = EncodeJpeg(noise.View(), 100);
  const TJpegStream little = EncodeJpeg(small.View(), 90);
  std::thread([] { PrepareJpegEncoding(640, 480); }).join();
  EXPECT_EQ(EncodeJpeg(noise.View(), 100), large);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 12; ++i) {
        const bool big = (i + t) % 2 == 0;
        if (EncodeJpeg(big ? noise.View() : small.View(), big ? 100 : 90) != (big ? large : little))
          ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// A freed stream's memory serves the next encodings: streams still held keep their bytes while
// more are made and freed than the encoder keeps buffers for.
TEST(JpegCodecTest, StreamsHeldWhileOthersAreMadeAndFreedKeepTheirBytes) {
  std::vector<TPixels24> pictures;
  std::vector<TJpegStream> held;
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(Noise(64 + 24 * i, 48));
    held.push_back(EncodeJpeg(pictures.back().View(), 90));
  }
  const std::vector<TJpegStream> copies = held;
  for (int i = 0; i < 12; i += 2) held[i] = TJpegStream();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(EncodeJpeg(pictures[i].View(), 90), copies[i]) << i;
  for (int i = 1; i < 12; i += 2) EXPECT_EQ(held[i], copies[i]) << i;
}

TEST(JpegCodecTest, AGreyPictureDecodesIntoEqualChannels) {
  const std::vector<uint8_t> jpeg = GreyJpeg(20, 10, 77);
  const TPixels24 back = DecodeJpeg(jpeg.data(), jpeg.size());
  ASSERT_EQ(back.Width, 20);
  ExpectNear(At(back, 10, 5), {77, 77, 77});
}

TEST(JpegCodecTest, EncodingAnEmptyPictureRaises) {
  EXPECT_THROW(EncodeJpeg(TPixels24View{}, 90), EJPEG);
}

TEST(JpegCodecTest, DamagedStreamsRaiseAClearErrorInsteadOfAPicture) {
  const TJpegStream good = EncodeJpeg(Noise(64, 64).View(), 90);

  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> noHeader(good.begin() + 2, good.end());
  std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
  std::vector<uint8_t> huge = Announcing(good, 65000, 65000);

  const struct {
    const char* Name;
    const std::vector<uint8_t>& Data;
  } cases[] = {{"truncated", truncated},
               {"no start marker", noHeader},
               {"text", text},
               {"header only", headerOnly},
               {"huge", huge}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      DecodeJpeg(c.Data.data(), c.Data.size());
      ADD_FAILURE() << "no error";
    } catch (const EJPEG& e) {
      EXPECT_NE(e.Message.find("JPEG"), std::string::npos) << e.Message;
    }
  }
  EXPECT_THROW(DecodeJpeg(nullptr, 0), EJPEG);
}

TEST(JpegCodecTest, TheErrorNamesWhatTheLibraryFound) {
  const TJpegStream good = EncodeJpeg(Noise(64, 64).View(), 90);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  try {
    DecodeJpeg(truncated.data(), truncated.size());
    FAIL();
  } catch (const EJPEG& e) {
    EXPECT_NE(e.Message.find("Premature end of JPEG file"), std::string::npos) << e.Message;
  }
}

// A few hundred bytes announcing 11585 x 11585 pixels (just under the general cap) once
// cost half a gigabyte before they failed as truncated.
TEST(JpegCodecTest, AStreamFarTooShortForItsSizeIsRefusedBeforeThePictureIsReserved) {
  const std::vector<uint8_t> hostile =
      Announcing(EncodeJpeg(Noise(16, 16).View(), 90), 11585, 11585);
  std::string error;
  const TResourceUse use =
      MeasureResourceUse([&] { error = DecodeError(hostile, kMaxJpegPixels); });
  EXPECT_NE(error.find("11585 x 11585 pixels do not fit in"), std::string::npos) << error;
  EXPECT_LT(use.CpuSeconds, 0.05);
  EXPECT_LT(use.PeakGrowthBytes, 16 << 20);
}

TEST(JpegCodecTest, ACallersPixelCapRefusesLargerPicturesFromTheHeader) {
  const TJpegStream small = EncodeJpeg(Noise(64, 48).View(), 90);
  const int64_t videoCap = int64_t{8192} * 8192;
  EXPECT_EQ(DecodeError(small, 64 * 48), "");
  EXPECT_NE(DecodeError(small, 64 * 48 - 1).find("64 x 48 pixels is too large"), std::string::npos);
  EXPECT_NE(DecodeError(Announcing(small, 8193, 8192), videoCap).find("is too large"),
            std::string::npos);
  EXPECT_NE(DecodeError(Announcing(small, 8192, 8192), videoCap).find("do not fit"),
            std::string::npos);
}

// Arithmetic coding packs a flat picture of any size into a few bytes, so no length shows
// a hostile size claim; such streams are refused.
TEST(JpegCodecTest, ArithmeticCodedStreamsAreRefused) {
  EXPECT_EQ(DecodeError(GreyJpeg(16, 16, 90), kMaxJpegPixels), "");
  EXPECT_NE(DecodeError(GreyJpeg(16, 16, 90, true), kMaxJpegPixels).find("arithmetic coding"),
            std::string::npos);
}

// A picture larger than the bound comes out as large as the bound allows with its own
// proportions, its quarters where they were; one inside the bound keeps its size.
TEST(JpegCodecTest, ADecodeToFitKeepsTheProportionsAndThePlacesOfTheColours) {
  struct TCase {
    int Width, Height, FitWidth, FitHeight, ExpectedWidth, ExpectedHeight;
  };
  const TCase cases[] = {
      {1024, 768, 320, 240, 320, 240},  // the library's quarter scale exactly
      {1000, 500, 320, 240, 320, 160},  // the width fills the bound
      {600, 900, 320, 240, 160, 240},   // the height does
      {352, 288, 320, 240, 293, 240},   // just over: decoded whole, then averaged down
      {2001, 7, 320, 240, 320, 1},      // a side never goes below one pixel
      {176, 144, 320, 240, 176, 144},   // inside: as it is
      {400, 300, 0, 0, 400, 300},       // no bound
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    const TJpegStream jpeg = EncodeJpeg(Quarters(c.Width, c.Height).View(), 95);
    const TPixels24 fitted = DecodeJpegToFit(jpeg.data(), jpeg.size(), c.FitWidth, c.FitHeight);
    ASSERT_EQ(fitted.Width, c.ExpectedWidth);
    ASSERT_EQ(fitted.Height, c.ExpectedHeight);
    if (fitted.Height < 8) continue;
    const int w = fitted.Width, h = fitted.Height;
    ExpectNear(At(fitted, w / 4, h / 4), {255, 0, 0});
    ExpectNear(At(fitted, 3 * w / 4, h / 4), {0, 255, 0});
    ExpectNear(At(fitted, w / 4, 3 * h / 4), {0, 0, 255});
    ExpectNear(At(fitted, 3 * w / 4, 3 * h / 4), {128, 128, 128});
  }
}

// The largest picture a relay peer may serve, fitted into the video size, is never held
// whole: the library decodes it at an eighth of its size.
TEST(JpegCodecTest, ADecodeToFitOfAHugePictureNeverReservesItWhole) {
  const TJpegStream jpeg = EncodeJpeg(Quarters(4096, 4096).View(), 80);
  const TResourceUse use = MeasureResourceUse([&] {
    const TPixels24 fitted = DecodeJpegToFit(jpeg.data(), jpeg.size(), 320, 240);
    EXPECT_EQ(fitted.Width, 240);
    EXPECT_EQ(fitted.Height, 240);
  });
  EXPECT_LT(use.PeakGrowthBytes, 16 * 1024 * 1024);  // the whole picture takes 48 MB
  EXPECT_THROW(DecodeJpegToFit(jpeg.data(), jpeg.size(), 320, 240, int64_t{4096} * 4096 - 1),
               EJPEG);
}
