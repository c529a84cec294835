/*
 * Checks how a picture file becomes a 24-bit bitmap with a separate list of alpha bytes, and how a
 * file that cannot be read is refused. Each test writes its files into a temporary folder that the
 * fixture makes before it and removes after it, loads them through TPictureFile, and compares
 * pixels, alpha or the error raised. Good pictures come from Qt's writers or from WriteGif;
 * damaged ones are cut or patched copies of a good PNG, or plain bytes. A refused load must leave
 * the picture object as it was.
 */
#include "platform/PictureFile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "framework/Bitmap.h"
#include "platform/Base64.h"
#include "tests/ResourceUse.h"
#include "tests/platform/GifFile.h"
#include "tests/platform/MovieFixture.h"

namespace fs = std::filesystem;

namespace {

// A 4 x 2 picture: opaque red, transparent green, half-transparent blue, then opaque white.
QImage TestImage(QImage::Format Format) {
  // The pixels are set in ARGB32, so the final conversion decides what becomes of the alpha:
  // ARGB32 keeps it, RGB32 drops it and leaves each pixel opaque.
  QImage image(4, 2, QImage::Format_ARGB32);
  image.fill(qRgba(255, 255, 255, 255));
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 255, 0, 0));
  image.setPixel(2, 0, qRgba(0, 0, 255, 128));
  return image.convertToFormat(Format);
}

void WriteImage(const fs::path& File, QImage::Format Format, const char* Type) {
  // Type is passed explicitly, so the content follows it and not the file's extension. That lets a
  // test store a PNG under a name such as "png.gif".
  QImageWriter writer(QString::fromStdString(File.string()), Type);
  ASSERT_TRUE(writer.write(TestImage(Format))) << writer.errorString().toStdString();
}

void WriteBytes(const fs::path& File, const std::string& Bytes) {
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // test loads it.
  std::ofstream(File, std::ios::binary) << Bytes;
}

std::array<int, 3> Rgb(TBitmap& Bitmap, int X, int Y) {
  // A row holds blue, green, red in three bytes per pixel, so X = 2 starts at byte 6. The result
  // is turned round to red, green, blue.
  const uint8_t* p = Bitmap.ScanLine(Y) + X * 3;
  return {p[2], p[1], p[0]};
}

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override { FFolder = MakeTempFolder("picturefile"); }
  void TearDown() override { fs::remove_all(FFolder); }
  fs::path FFolder;
};

TEST_F(PictureFileTest, ReadersForEveryFormatAreInstalled) {
  EXPECT_TRUE(TPictureFile::Available());
}

// Make writes the file at the path it is given; HasAlpha is what the loaded picture should report.
struct TGoodCase {
  const char* Name;
  std::function<void(const fs::path&)> Make;
  bool HasAlpha;
};

TEST_F(PictureFileTest, FormatsLoadAs24BitsOverBlackWithTheirAlpha) {
  const std::array<int, 3> red{255, 0, 0}, black{0, 0, 0}, white{255, 255, 255};
  const TGoodCase cases[] = {
      {"alpha.png", [](const fs::path& F) { WriteImage(F, QImage::Format_ARGB32, "png"); }, true},
      {"opaque.png", [](const fs::path& F) { WriteImage(F, QImage::Format_RGB32, "png"); }, false},
      {"picture.tif", [](const fs::path& F) { WriteImage(F, QImage::Format_ARGB32, "tiff"); },
       true},
      {"icon.ico", [](const fs::path& F) { WriteImage(F, QImage::Format_ARGB32, "ico"); }, true},
  };
  for (const TGoodCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Make(FFolder / c.Name);
    TPictureFile picture;
    ASSERT_NO_THROW(picture.LoadFromFile((FFolder / c.Name).string()));
    ASSERT_EQ(picture.Width(), 4);
    ASSERT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Bitmap().PixelFormat(), pf24bit);
    EXPECT_EQ(picture.HasAlpha(), c.HasAlpha);
    // The first and the last pixel differ in colour, so swapped channels or rows in the wrong
    // order would show.
    EXPECT_EQ(Rgb(picture.Bitmap(), 0, 0), red);
    EXPECT_EQ(Rgb(picture.Bitmap(), 3, 1), white);
    // An opaque picture has an empty alpha list, not one filled with 255, so the checks below
    // would index past its end.
    if (!c.HasAlpha) {
      EXPECT_TRUE(picture.Alpha().empty());
      continue;
    }
    // One byte per pixel, row by row from the top: 4 * 2 = 8, and pixel (x, y) is at y * 4 + x, so
    // index 7 is (3, 1).
    ASSERT_EQ(picture.Alpha().size(), 8u);
    EXPECT_EQ(picture.Alpha()[0], 255);
    EXPECT_EQ(picture.Alpha()[1], 0);
    EXPECT_NEAR(picture.Alpha()[2], 128, 1);
    EXPECT_EQ(picture.Alpha()[7], 255);
    // Colours are blended over black. Green with alpha 0 gives 255 * 0 / 255 = 0, and blue with
    // alpha 128 gives about 128; the tolerances leave room for rounding.
    EXPECT_EQ(Rgb(picture.Bitmap(), 1, 0), black);
    const auto half = Rgb(picture.Bitmap(), 2, 0);
    EXPECT_EQ(half[0], 0);
    EXPECT_NEAR(half[2], 128, 2);
  }
}

TEST_F(PictureFileTest, GifWithATransparentColourIsReadWithItsTransparency) {
  for (const char* name : {"picture.gif", "upper.GIF"}) {
    SCOPED_TRACE(name);
    // By the checks below, index 1 is red, index 2 is the transparent colour and index 3 is blue.
    // The second file name shows that the extension's case does not matter.
    WriteGif(FFolder / name, 2, 2, {1, 2, 3, 0});
    TPictureFile picture;
    picture.LoadFromFile((FFolder / name).string());
    ASSERT_EQ(picture.Width(), 2);
    ASSERT_EQ(picture.Height(), 2);
    EXPECT_EQ(Rgb(picture.Bitmap(), 0, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Rgb(picture.Bitmap(), 1, 0), (std::array<int, 3>{0, 0, 0}));  // transparent
    EXPECT_EQ(Rgb(picture.Bitmap(), 0, 1), (std::array<int, 3>{0, 0, 255}));
    ASSERT_TRUE(picture.HasAlpha());
    EXPECT_EQ(picture.Alpha(), (std::vector<uint8_t>{255, 0, 255, 255}));
  }
}

TEST_F(PictureFileTest, UnreadableFilesRaiseAndKeepThePicture) {
  WriteImage(FFolder / "good.png", QImage::Format_ARGB32, "png");
  std::ifstream in(FFolder / "good.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), {});
  WriteBytes(FFolder / "cut.png", png.substr(0, png.size() / 2));
  // The first 8 bytes of a PNG are its signature, so this file is recognised but ends before any
  // header.
  WriteBytes(FFolder / "header.png", png.substr(0, 8));
  WriteBytes(FFolder / "noise.gif", std::string(300, '\x5A'));
  WriteBytes(FFolder / "empty.tif", "");
  // Bytes 16 to 23 of a PNG hold the width and height, high byte first. Both become 0x7fffffff, or
  // 2,147,483,647.
  std::string huge = png.substr(0, 16) + std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8);
  WriteBytes(FFolder / "huge.png", huge + png.substr(24));
  // One object serves the whole loop, so each failed load must leave the size and alpha of
  // good.png in place.
  TPictureFile picture;
  picture.LoadFromFile((FFolder / "good.png").string());
  for (const char* name :
       {"missing.png", "cut.png", "header.png", "noise.gif", "empty.tif", "huge.png"}) {
    SCOPED_TRACE(name);
    const std::string file = (FFolder / name).string();
    try {
      picture.LoadFromFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const EPictureFileError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_TRUE(picture.HasAlpha());
    EXPECT_EQ(picture.Alpha().size(), 8u);
  }
}

// The extension names the format: a content of another one is refused by the reader of the
// named format, so a bitmap named ".png" never reaches a reader without the bitmap's limits.
TEST_F(PictureFileTest, TheExtensionDecidesTheFormatAndAnotherContentIsRefused) {
  WriteGif(FFolder / "gif.png", 2, 2, {1, 2, 3, 0});
  WriteImage(FFolder / "png.gif", QImage::Format_ARGB32, "png");
  WriteImage(FFolder / "png.jpg", QImage::Format_ARGB32, "png");
  WriteImage(FFolder / "png", QImage::Format_ARGB32, "png");
  for (const char* name : {"gif.png", "png.gif", "png.jpg", "png"}) {
    SCOPED_TRACE(name);
    TPictureFile picture;
    EXPECT_THROW(picture.LoadFromFile((FFolder / name).string()), EPictureFileError);
    // Nothing was loaded into this object before, so a refusal leaves its width at 0.
    EXPECT_EQ(picture.Width(), 0);
  }
}

// A 56-byte bitmap that declares 3 x 8,257,543 pixels, under either name.
TEST_F(PictureFileTest, AHostileBitmapUnderAPictureNameIsRefusedCheaply) {
  const std::string bytes =
      *DecodeBase64("Qk1OAAAAAAAAADYAAAAoAAAAAwAAAAcAfgABABgAAAAAABgAAAAAAAAAAAAAAAABACabwOUKL1Q=");
  ASSERT_EQ(bytes.size(), 56u);
  for (const char* name : {"tall.png", "tall.tif", "tall.ico", "tall.gif"}) {
    SCOPED_TRACE(name);
    WriteBytes(FFolder / name, bytes);
    TPictureFile picture;
    const TResourceUse use = MeasureResourceUse(
        [&] { EXPECT_THROW(picture.LoadFromFile((FFolder / name).string()), EPictureFileError); });
    EXPECT_LT(use.CpuSeconds, 0.05);
    // The limit is 16,777,216 bytes. The declared 3 x 8,257,543 pixels come to 24,772,629, so
    // filling even one byte for each would exceed it.
    EXPECT_LT(use.PeakGrowthBytes, 16 << 20);
  }
}

// A header that declares more than the caller's bound is refused before the picture is
// reserved; one within it is read.
TEST_F(PictureFileTest, APictureOverTheCallersBoundIsRefusedFromItsHeader) {
  QImage wide(64, 16, QImage::Format_RGB32);
  wide.fill(Qt::red);
  for (const char* type : {"png", "gif", "tiff", "ico"}) {
    SCOPED_TRACE(type);
    const fs::path file = FFolder / (std::string("wide.") + type);
    // Qt reads GIF files but has no writer for them, so this type is made by WriteGif.
    if (std::string(type) == "gif") {
      WriteGif(file, 64, 16, std::vector<uint8_t>(64 * 16, 1));
    } else {
      QImageWriter writer(QString::fromStdString(file.string()), type);
      ASSERT_TRUE(writer.write(wide));
    }
    TPictureFile picture;
    try {
      // The picture has 64 * 16 = 1024 pixels. A bound of 1023 refuses it and 1024 admits it, so
      // the bound is inclusive; the same object can load after the refusal.
      picture.LoadFromFile(file.string(), 64 * 16 - 1);
      ADD_FAILURE() << "loaded";
    } catch (const EPictureFileError& e) {
      EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    picture.LoadFromFile(file.string(), 64 * 16);
    EXPECT_EQ(picture.Width(), 64);
  }
}

}  // namespace
