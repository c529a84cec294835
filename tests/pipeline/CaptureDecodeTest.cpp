// Frames of the capture driver decoded into the raw frame bitmap through the frame file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Stream.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/CaptureWindow.h"
#include "tests/platform/CaptureFrames.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// Checks how a captured frame turns into a bitmap. One plain test covers the row size and header
// arithmetic; the others use a fixture that builds the main window, connects the test pattern
// driver and prepares the decoder. Each grab then reaches DecodeCapturedFrame through the frame
// callback, which stores the result in Decoded, and the bitmap is compared with the pattern pixel
// by pixel.
uint32_t LE32(const uint8_t* At) {
  // The top byte is cast before its shift: as an int, a value of 128 or more shifted by 24 would
  // run into the sign bit.
  return At[0] | At[1] << 8 | At[2] << 16 | static_cast<uint32_t>(At[3]) << 24;
}

TEST(CaptureHeaderTest, RowBytesAndHeaderSizes) {
  struct TCase {
    int Bits, RowBytes;
  };
  // Rows are rounded up to a multiple of four bytes: 72 bits are 9 bytes and give 12, 2424 bits
  // are 303 bytes and give 304, while 160 bits are 20 bytes and stay.
  for (const TCase c : {TCase{24, 4}, TCase{72, 12}, TCase{160, 20}, TCase{2424, 304}})
    EXPECT_EQ(TFormRozaz::DibRowBytes(c.Bits), c.RowBytes) << c.Bits;

  TBitmapInfoHeader header;
  // Filled with 7 beforehand, so the zeros expected below show that the call clears the fields it
  // has no value for.
  header.biClrUsed = header.biXPelsPerMeter = 7;
  TFormRozaz::FillBitmapInfoHeader(header, 101, 3, 24);
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 101);
  EXPECT_EQ(header.biHeight, 3);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, BI_RGB);
  // 101 pixels of 24 bits take 304 bytes with padding, times 3 rows.
  EXPECT_EQ(header.biSizeImage, 912u);
  EXPECT_EQ(header.biClrUsed, 0u);
  EXPECT_EQ(header.biXPelsPerMeter, 0);
}

class CaptureDecodeTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("vadoze-decode-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    CreateMainWindow();
    Form = FormRozaz;
    Form->FSettingsFolder = Folder.string() + "/";
    Form->InspectorOptions->FindItemByTagString("Log File")
        ->SetEditText((Folder / "vz.log").string());
    Form->DoCreate();
    // Set before the driver connects, so that no grabbed frame is missing from Decoded.
    Window->SetCallbackFrame([this](TCaptureWindow*, TVideoHeader* H) {
      Decoded.push_back(Form->DecodeCapturedFrame(*H));
    });
    ASSERT_TRUE(Window->DriverConnect(TestPatternIndex()));
    Form->FCaptureWnd = Window;
    Form->FDriverConnected = true;
    // Comes last, once the form has its window and counts as connected.
    Form->PrepareFrameDecoder();
  }
  void TearDown() override {
    Form->FCaptureWnd = nullptr;
    Form->FDriverConnected = false;
    FreeMainWindow();
    fs::remove_all(Folder);
  }

  // Frame counts from 0, so the first grab is compared with frame 0. Three bytes a pixel are
  // compared and row padding is left out.
  int BitmapMismatches(uint32_t Frame) {
    TBitmap& bitmap = *Form->FCaptureBitmap;
    int wrong = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) {
        const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
        const auto expected = TTestPatternDriver::Pixel(x, y, bitmap.Width(), Frame);
        wrong += !std::equal(expected.begin(), expected.end(), p);
      }
    return wrong;
  }

  fs::path Folder;
  TFormRozaz* Form = nullptr;
  std::shared_ptr<TCaptureWindow> Window = std::make_shared<TCaptureWindow>();
  std::vector<bool> Decoded;
};

TEST_F(CaptureDecodeTest, FrameFileHoldsTheHeaderAheadOfThePixels) {
  ASSERT_EQ(Form->FFramePixels, 54u);
  EXPECT_EQ(Form->FDecodeMode, 1);
  EXPECT_FALSE(Form->FUseDecoder);
  // Rows of 960 bytes need no padding: 54 + 230400 = 230454 bytes.
  ASSERT_EQ(Form->FFrameStream->Size(), 54 + 320 * 3 * 240);
  const uint8_t* file = Form->FFrameStream->Memory();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file), 2), "BM");
  EXPECT_EQ(LE32(file + 2), 54u + Form->FOutFormat.biSizeImage);
  EXPECT_EQ(LE32(file + 6), 0u);
  EXPECT_EQ(LE32(file + 10), 54u);
  EXPECT_EQ(std::memcmp(file + 14, &Form->FOutFormat, 40), 0);
  EXPECT_EQ(Form->FOutFormat.biWidth, 320);
  EXPECT_EQ(Form->FOutFormat.biHeight, 240);
  EXPECT_EQ(Form->FOutFormat.biBitCount, 24);
}

TEST_F(CaptureDecodeTest, GrabbedFramesBecomeTheRawFrameBitmap) {
  ASSERT_TRUE(GrabFrame(*Window));
  ASSERT_TRUE(GrabFrame(*Window));
  EXPECT_EQ(Decoded, (std::vector<bool>{true, true}));
  ASSERT_EQ(Form->FCaptureBitmap->Width(), 320);
  ASSERT_EQ(Form->FCaptureBitmap->Height(), 240);
  EXPECT_EQ(BitmapMismatches(1), 0);
}

TEST_F(CaptureDecodeTest, ShortFrameIsDroppedAndTheLastFrameStays) {
  ASSERT_TRUE(GrabFrame(*Window));
  std::vector<uint8_t> tiny(10, 0xAB);
  // Three ways to fall short: too few bytes, no data at all, and a count one below the picture
  // size.
  TVideoHeader shortFrames[] = {{tiny.data(), 10, 10, 0},
                                {nullptr, 0, 0, 0},
                                {tiny.data(), 10, Form->FOutFormat.biSizeImage - 1, 0}};
  for (TVideoHeader& h : shortFrames) {
    EXPECT_FALSE(Form->DecodeCapturedFrame(h));
    Form->OnCaptureFrame(Window.get(), &h);
  }
  EXPECT_EQ(BitmapMismatches(0), 0);
}

TEST_F(CaptureDecodeTest, NothingIsDecodedWithoutAPreparedSetUp) {
  // A pixel offset of 0 stands for no set-up: the grab itself still succeeds, but decoding returns
  // false.
  Form->FFramePixels = 0;
  ASSERT_TRUE(GrabFrame(*Window));
  EXPECT_EQ(Decoded, std::vector<bool>{false});
}

}  // namespace
