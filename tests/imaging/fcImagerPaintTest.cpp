#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/Form.h"
#include "framework/TestInput.h"
#include "imaging/fcImager.h"

namespace {

// A white form with an 80 x 60 imager at (10, 10) showing a 40 x 20 picture whose left half
// is red and right half blue.
class FcImagerPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 120, 90);
    Form->SetColor(clWhite);
    Imager = new TfcImager(Form);
    Imager->SetBounds(10, 10, 80, 60);
    Imager->SetParent(Form);
    SetHalves();
  }
  void TearDown() override { delete Form; }

  void SetHalves() {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(40, 20);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(Rect(0, 0, 20, 20));
    picture.Canvas()->Brush()->SetColor(clBlue);
    picture.Canvas()->FillRect(Rect(20, 0, 40, 20));
    Imager->SetPicture(&picture);
  }

  std::unique_ptr<TBitmap> Shown() {
    Form->Show();
    TestInput::WaitUntilShown(Form);
    return TestInput::Grab(Form);
  }

  TForm* Form = nullptr;
  TfcImager* Imager = nullptr;
};

struct Probe {
  int X, Y;
  TColor Expected;
};

struct StyleCase {
  TfcImagerDrawStyle Style;
  bool PreProcess;
  std::vector<Probe> Probes;  // in form coordinates
};

TEST_F(FcImagerPaintTest, EachDrawStyleShowsThePictureWhereItsRulesPutIt) {
  const StyleCase cases[] = {
      // At its own size at the top-left.
      {dsNormal,
       true,
       {{10, 10, clRed},
        {29, 29, clRed},
        {30, 10, clBlue},
        {49, 29, clBlue},
        {50, 10, clWhite},
        {10, 30, clWhite}}},
      // Centred: (80 / 2 - 40 / 2, 60 / 2 - 20 / 2) = (20, 20) inside the imager.
      {dsCenter,
       true,
       {{30, 30, clRed},
        {69, 49, clBlue},
        {29, 30, clWhite},
        {30, 29, clWhite},
        {70, 49, clWhite},
        {69, 50, clWhite}}},
      // Over the whole control.
      {dsStretch,
       true,
       {{10, 10, clRed}, {49, 69, clRed}, {50, 10, clBlue}, {89, 69, clBlue}, {90, 40, clWhite}}},
      // Repeated from the top-left.
      {dsTile,
       true,
       {{10, 10, clRed},
        {30, 10, clBlue},
        {50, 10, clRed},
        {70, 30, clBlue},
        {50, 30, clRed},
        {89, 69, clBlue},
        {90, 69, clWhite}}},
      // As wide as the control, 2:1, at the top.
      {dsProportional,
       true,
       {{10, 10, clRed},
        {49, 49, clRed},
        {50, 10, clBlue},
        {89, 49, clBlue},
        {10, 50, clWhite},
        {89, 50, clWhite}}},
      // The same, centred vertically: 10 pixels free above and below.
      {dsProportionalCenter,
       true,
       {{10, 19, clWhite}, {10, 20, clRed}, {89, 59, clBlue}, {10, 60, clWhite}}},
      // Without PreProcess the work bitmap has the control's size and fills it.
      {dsProportional, false, {{10, 69, clRed}, {89, 69, clBlue}, {89, 10, clBlue}}},
  };
  for (const StyleCase& c : cases) {
    Imager->SetPreProcess(c.PreProcess);
    Imager->SetDrawStyle(c.Style);
    auto pixels = Shown();
    for (const Probe& p : c.Probes)
      EXPECT_EQ(pixels->Canvas()->Pixels(p.X, p.Y), p.Expected)
          << "style " << c.Style << " preprocess " << c.PreProcess << " at " << p.X << "," << p.Y;
  }
}

// An emptied picture leaves the imager's place to its parent in every style, also where the
// work bitmap has the control's size: nothing of the last picture stays on the screen.
TEST_F(FcImagerPaintTest, AnEmptiedPictureShowsNothingInAnyStyle) {
  for (const bool preProcess : {true, false})
    for (const TfcImagerDrawStyle style :
         {dsNormal, dsCenter, dsStretch, dsTile, dsProportional, dsProportionalCenter}) {
      Imager->SetPreProcess(preProcess);
      Imager->SetDrawStyle(style);
      const std::pair<int, int> probes[] = {{10, 10}, {29, 19}, {49, 39}, {89, 69}};
      SetHalves();
      auto pixels = Shown();
      ASSERT_TRUE(std::any_of(
          std::begin(probes), std::end(probes),
          [&](const auto& At) { return pixels->Canvas()->Pixels(At.first, At.second) != clWhite; }))
          << "style " << style << " preprocess " << preProcess;
      Imager->SetPicture(nullptr);
      pixels = Shown();
      for (const auto& [x, y] : probes)
        EXPECT_EQ(pixels->Canvas()->Pixels(x, y), clWhite)
            << "style " << style << " preprocess " << preProcess << " at " << x << "," << y;
    }
}

TEST_F(FcImagerPaintTest, APictureLargerThanTheControlIsShownByItsCentre) {
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(120, 60);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 120, 60));
  picture.Canvas()->Brush()->SetColor(clLime);
  picture.Canvas()->FillRect(Rect(20, 0, 100, 60));
  Imager->SetPicture(&picture);
  Imager->SetDrawStyle(dsCenter);
  auto pixels = Shown();
  // The imager shows columns 20..99 of the picture: lime from edge to edge, nothing spills.
  EXPECT_EQ(pixels->Canvas()->Pixels(10, 40), clLime);
  EXPECT_EQ(pixels->Canvas()->Pixels(89, 40), clLime);
  EXPECT_EQ(pixels->Canvas()->Pixels(9, 40), clWhite);
  EXPECT_EQ(pixels->Canvas()->Pixels(90, 40), clWhite);
}

TEST_F(FcImagerPaintTest, ANewPictureIsShownAfterThePendingPaint) {
  Imager->SetDrawStyle(dsStretch);
  Shown();
  TBitmap green;
  green.SetPixelFormat(pf24bit);
  green.SetSize(4, 4);
  green.Canvas()->Brush()->SetColor(clLime);
  green.Canvas()->FillRect(Rect(0, 0, 4, 4));
  Imager->SetPicture(&green);
  Imager->UpdateImage();
  auto pixels = Shown();
  EXPECT_EQ(pixels->Canvas()->Pixels(10, 10), clLime);
  EXPECT_EQ(pixels->Canvas()->Pixels(89, 69), clLime);
}

TEST_F(FcImagerPaintTest, APictureReadWhileLoadingIsSizedAndShownByTheFirstPaint) {
  auto* loaded = new TfcImager(Form);
  loaded->SetParent(Form);
  loaded->SetBounds(95, 10, 20, 20);
  loaded->BeginLoading();
  TBitmap lime;
  lime.SetPixelFormat(pf24bit);
  lime.SetSize(20, 20);
  lime.Canvas()->Brush()->SetColor(clLime);
  lime.Canvas()->FillRect(Rect(0, 0, 20, 20));
  loaded->SetPicture(&lime);
  loaded->EndLoading();
  EXPECT_TRUE(loaded->WorkBitmap()->Empty());
  Shown();
  EXPECT_FALSE(loaded->WorkBitmap()->Empty());
  EXPECT_EQ(Shown()->Canvas()->Pixels(100, 15), clLime);
}

}  // namespace
