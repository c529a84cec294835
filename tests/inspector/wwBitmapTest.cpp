/*
 * Exercises the inspector library's bitmap with tiny images whose pixel values can be worked out
 * by hand. The shared fixtures fill a bitmap and read it back as a flat, row-by-row list, so a
 * test compares a whole picture at once. The local graphic converts to one picture and draws
 * another, which shows the path an assignment took. The imaging library's TfcBitmap is the
 * contrast where the two classes differ.
 */
#include <gtest/gtest.h>

#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "inspector/wwBitmap.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

// A graphic that converts itself into a framework bitmap as a red and a green pixel, but
// draws itself as a blue fill: it tells conversion and drawing apart.
class TConvertingGraphic : public TGraphic {
  FW_CLASS(TConvertingGraphic, TGraphic)
 public:
  TGraphic* NewInstance() const override { return new TConvertingGraphic; }
  bool Empty() const override { return false; }
  int Width() const override { return 2; }
  int Height() const override { return 1; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void Draw(TCanvas* ACanvas, const TRect& Rect) override {
    ACanvas->Brush()->SetColor(clBlue);
    ACanvas->FillRect(Rect);
  }
  void LoadFromStream(TStream*) override {}
  void SaveToStream(TStream*) override {}

 protected:
  // A destination that is not a TBitmap goes to the base class. The size is set before the pixels,
  // which have no place to go until then.
  void AssignTo(TPersistent* Dest) override {
    auto* bitmap = dynamic_cast<TBitmap*>(Dest);
    if (!bitmap) return TGraphic::AssignTo(Dest);
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(2, 1);
    bitmap->Canvas()->SetPixels(0, 0, clRed);
    bitmap->Canvas()->SetPixels(1, 0, clLime);
  }
};

TfcPixel ShiftedPixel(TfcPixel Pixel, int R, int G, int B) {
  TwwBitmap bitmap;
  FillPixels(bitmap, 1, 1, {Pixel});
  bitmap.ApplyColorShift(R, G, B);
  return bitmap.RowTable()[0][0];
}

// The result is the byte plus half the component minus 128, held to 0..255. Component 255 halves
// to 127, so byte 255 gives 254 and byte 0 gives -1, held at 0. For 600 the half, 300, is itself
// held at 255 first, so byte 100 becomes 227.
TEST(wwBitmapTest, ColorShiftAddsHalfTheComponentLess128) {
  struct Case {
    int Component;
    uint8_t Byte;
    uint8_t Expected;
  };
  for (const Case& c : {Case{255, 255, 254}, Case{255, 0, 0}, Case{0, 200, 72}, Case{0, 100, 0},
                        Case{128, 200, 136}, Case{129, 200, 136},
                        // Components outside a byte are halved, then held to 0..255.
                        Case{600, 100, 227}, Case{-10, 200, 72}}) {
    const TfcPixel same{c.Byte, c.Byte, c.Byte};
    EXPECT_EQ(ShiftedPixel(same, c.Component, c.Component, c.Component),
              (TfcPixel{c.Expected, c.Expected, c.Expected}))
        << "component " << c.Component << ", byte " << int(c.Byte);
  }
}

TEST(wwBitmapTest, ColorShiftTakesRedGreenBlueAndSparesTheTransparentColour) {
  // Arguments are red, green, blue; pixels are blue, green, red.
  EXPECT_EQ(ShiftedPixel(TfcPixel{100, 100, 100}, 255, 128, 0), (TfcPixel{0, 36, 99}));

  TwwBitmap bitmap;
  // The middle pixel is one step off the transparent red, so it shifts (254 - 128 = 126) while its
  // neighbours match exactly and stay.
  FillPixels(bitmap, 3, 1, {fcRGB(255, 0, 0), fcRGB(254, 0, 0), fcRGB(255, 0, 0)});
  MarkPadding(bitmap);
  bitmap.TransparentColor = clRed;
  bitmap.ApplyColorShift(0, 0, 0);
  EXPECT_EQ(ReadPixels(bitmap),
            (std::vector<TfcPixel>{fcRGB(255, 0, 0), fcRGB(126, 0, 0), fcRGB(255, 0, 0)}));
  EXPECT_TRUE(PaddingIntact(bitmap));
}

TEST(wwBitmapTest, AGraphicIsTakenThroughTheFrameworkBitmapsConversion) {
  TConvertingGraphic graphic;
  TwwBitmap ww;
  ww.Assign(&graphic);
  EXPECT_EQ(ReadPixels(ww), (std::vector<TfcPixel>{fcRGB(255, 0, 0), fcRGB(0, 255, 0)}));

  // The imaging library's bitmap draws the graphic instead.
  TfcBitmap fc;
  fc.Assign(&graphic);
  EXPECT_EQ(ReadPixels(fc), (std::vector<TfcPixel>{fcRGB(0, 0, 255), fcRGB(0, 0, 255)}));
}

TEST(wwBitmapTest, AGraphicTheFrameworkCannotConvertRaisesAndKeepsThePicture) {
  TSolidGraphic graphic(2, 2, clRed);
  TwwBitmap bitmap;
  FillGrey(bitmap, 2, 1, {10, 20});
  EXPECT_THROW(bitmap.Assign(&graphic), EConvertError);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{10, 20}));
}

// Whether the call compiles is the question here, so a wrong answer stops the build instead of
// failing a test.
template <typename T>
concept HasAlphaBlend = requires(T& Bitmap, TfcBitmap* Blend) {
  Bitmap.ApplyAlphaBlend(Blend, 128, true);
};
static_assert(HasAlphaBlend<TfcBitmap>);
static_assert(!HasAlphaBlend<TwwBitmap>, "the library's bitmap has no alpha blend");

TEST(wwBitmapTest, SharesTheStoreAndEffectsAndCopiesAsItsOwnClass) {
  TwwBitmap bitmap;
  FillGrey(bitmap, 5, 2, {0, 50, 100, 150, 200, 1, 2, 3, 4, 5});
  // Five pixels of 3 bytes make 15, rounded up to a multiple of 4.
  EXPECT_EQ(bitmap.RowStride(), 16);
  bitmap.ApplyFlip(true);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{200, 150, 100, 50, 0, 5, 4, 3, 2, 1}));

  // A picture holds a copy of the same class, with the same pixels.
  TPicture picture;
  picture.SetGraphic(&bitmap);
  auto* held = dynamic_cast<TwwBitmap*>(picture.Graphic());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(ReadGrey(*held), ReadGrey(bitmap));
  EXPECT_TRUE(held->InheritsFrom("TwwBitmap"));
}

}  // namespace
