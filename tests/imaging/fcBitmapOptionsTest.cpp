/*
 * Drives the options object that turns a source picture into a target bitmap through a chain of
 * effects, and checks both when the chain runs and what it produces. The fixture points Options at
 * a picture and a target and counts OnChange calls, so a run shows up as one count. A changed
 * effect setting starts the chain by itself, unless the owner is loading or an update level is
 * open; a new blend picture waits for BlendChanged, and ApplyEffects starts the chain directly.
 * The derived fixture compares the chain's pixels with those of the effect methods called straight
 * on a bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Random.h"
#include "imaging/fcBitmapOptions.h"
#include "imaging/fcImager.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

const TfcPixel Red = fcRGB(255, 0, 0), Green = fcRGB(0, 255, 0), Blue = fcRGB(0, 0, 255);
const TfcPixel White = fcRGB(255, 255, 255), Black = fcRGB(0, 0, 0);

// Options wired to a picture and a target as an imager wires its own, with a counter of
// completed chain runs.
class FcBitmapOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options.SourcePicture = &Picture;
    Options.TargetBitmap = &Target;
    Options.OnChange = [this](TObject*) { ++Changes; };
  }

  // Puts a W x H picture of the given pixels in place and sizes the target to TW x TH.
  void Prepare(int W, int H, std::initializer_list<TfcPixel> Pixels, int TW, int TH) {
    // This bitmap ends with the function, so the picture has to hold the pixels on its own after
    // Assign.
    TfcBitmap source;
    FillPixels(source, W, H, Pixels);
    Picture.Assign(&source);
    Target.SetSize(TW, TH);
    // Reset last, so that nothing the preparation sets off is counted by the test.
    Changes = 0;
  }

  // Declared before Options, which takes its address when it is built; members are destroyed in
  // reverse order, so the owner also outlives the options.
  TControl Owner{nullptr};
  TfcBitmapOptions Options{&Owner};
  TPicture Picture;
  TfcBitmap Target;
  int Changes = 0;
};

TEST_F(FcBitmapOptionsTest, EverySettingStartsOff) {
  EXPECT_EQ(Options.Color(), clNone);
  EXPECT_EQ(Options.TintColor(), clNone);
  // Saturation is off at -1 because 0 is a real setting that changes the picture.
  EXPECT_EQ(Options.Saturation(), -1);
  for (int v : {Options.Lightness(), Options.Sponge(), Options.GaussianBlur(), Options.Contrast(),
                Options.Sharpen(), Options.Rotation()->Angle(), int(Options.AlphaBlend()->Amount()),
                Options.Wave()->Ratio(), Options.Wave()->XDiv(), Options.Wave()->YDiv()})
    EXPECT_EQ(v, 0);
  // A centre of (-1, -1) stands for the middle of the picture, so it is the default and not a
  // point outside.
  EXPECT_EQ(Options.Rotation()->CenterX(), -1);
  EXPECT_EQ(Options.Rotation()->CenterY(), -1);
  for (bool b : {Options.Embossed(), Options.Inverted(), Options.GrayScale(),
                 Options.HorizontallyFlipped(), Options.VerticallyFlipped(), Options.Wave()->Wrap(),
                 Options.AlphaBlend()->Transparent(), Options.TileMode})
    EXPECT_FALSE(b);
  EXPECT_TRUE(Options.AlphaBlend()->Bitmap()->Empty());
}

TEST_F(FcBitmapOptionsTest, WithEverythingOffTheChainMakesAnExactCopyAndReportsOnce) {
  // Picture and target have the same size, so no stretch can alter the colours being compared.
  Prepare(3, 2, {Red, Green, Blue, Black, White, fcRGB(1, 2, 3)}, 3, 2);
  Options.ApplyEffects();
  EXPECT_EQ(ReadPixels(Target),
            (std::vector<TfcPixel>{Red, Green, Blue, Black, White, fcRGB(1, 2, 3)}));
  EXPECT_EQ(Changes, 1);
}

TEST_F(FcBitmapOptionsTest, AFrameworkBitmapPictureArrivesAs24Bits) {
  TBitmap bitmap;
  // The source has a palette format, yet the target must receive the full red and blue pixel
  // values.
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(2, 1);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  bitmap.Canvas()->SetPixels(1, 0, clBlue);
  Picture.Assign(&bitmap);
  Target.SetSize(2, 1);
  Options.ApplyEffects();
  EXPECT_EQ(ReadPixels(Target), (std::vector<TfcPixel>{Red, Blue}));
}

// Three separate reasons to stop are tried in turn: a target without a size, a picture holding no
// graphic, and a picture holding an empty bitmap. OnChange must stay silent in all three, since it
// reports completed runs only.
TEST_F(FcBitmapOptionsTest, NothingRunsWithoutATargetOrAPicture) {
  Prepare(1, 1, {Red}, 1, 1);
  Target.SetSize(0, 0);
  Options.ApplyEffects();
  Target.SetSize(1, 1);
  Picture.Assign(nullptr);
  Options.ApplyEffects();
  TBitmap empty;
  Picture.Assign(&empty);
  Options.ApplyEffects();
  EXPECT_EQ(Changes, 0);
}

// Every writer of a setting, with a value other than its off value.
struct Writer {
  std::string Name;
  std::function<void(TfcBitmapOptions&, bool On)> Write;
};

std::vector<Writer> Writers() {
  // The returned lambda copies Index, Off and On, as these parameters are gone by the time it is
  // called. The index picks the setting, 0 to 5 here and 0 to 4 for the Bool helper below.
  auto Int = [](int Index, int Off, int On) {
    return [=](TfcBitmapOptions& o, bool on) { o.SetIntEffect(Index, on ? On : Off); };
  };
  auto Bool = [](int Index) {
    return [=](TfcBitmapOptions& o, bool on) { o.SetBoolEffect(Index, on); };
  };
  return {
      {"Lightness", Int(0, 0, 40)},
      {"Saturation", Int(1, -1, 0)},
      {"Sponge", Int(2, 0, 3)},
      {"GaussianBlur", Int(3, 0, 2)},
      {"Contrast", Int(4, 0, 80)},
      {"Sharpen", Int(5, 0, 1)},
      {"Embossed", Bool(0)},
      {"Inverted", Bool(1)},
      {"GrayScale", Bool(2)},
      {"HorizontallyFlipped", Bool(3)},
      {"VerticallyFlipped", Bool(4)},
      {"Color", [](TfcBitmapOptions& o, bool on) { o.SetColor(on ? clWhite : clNone); }},
      {"TintColor", [](TfcBitmapOptions& o, bool on) { o.SetTintColor(on ? clRed : clNone); }},
      {"Angle", [](TfcBitmapOptions& o, bool on) { o.Rotation()->SetAngle(on ? 90 : 0); }},
      {"CenterX", [](TfcBitmapOptions& o, bool on) { o.Rotation()->SetCenterX(on ? 0 : -1); }},
      {"CenterY", [](TfcBitmapOptions& o, bool on) { o.Rotation()->SetCenterY(on ? 0 : -1); }},
      {"Amount", [](TfcBitmapOptions& o, bool on) { o.AlphaBlend()->SetAmount(on ? 50 : 0); }},
      {"Ratio", [](TfcBitmapOptions& o, bool on) { o.Wave()->SetRatio(on ? 2 : 0); }},
      {"XDiv", [](TfcBitmapOptions& o, bool on) { o.Wave()->SetXDiv(on ? 3 : 0); }},
      {"YDiv", [](TfcBitmapOptions& o, bool on) { o.Wave()->SetYDiv(on ? 3 : 0); }},
      {"Wrap", [](TfcBitmapOptions& o, bool on) { o.Wave()->SetWrap(on); }},
  };
}

TEST_F(FcBitmapOptionsTest, AWriterRunsTheChainOnlyWhenItsValueChanges) {
  Prepare(2, 2, {Red, Green, Blue, White}, 2, 2);
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.Name);
    Changes = 0;
    // Writing the off value first shows that the writer compares with the stored value, and that
    // the table's off value agrees with the default.
    w.Write(Options, false);
    EXPECT_EQ(Changes, 0) << "unchanged off value";
    w.Write(Options, true);
    EXPECT_EQ(Changes, 1) << "new value";
    w.Write(Options, true);
    EXPECT_EQ(Changes, 1) << "same value again";
    // Puts the setting back so that the next writer starts from the defaults. This runs the chain
    // once more, which is why the counter is cleared at the top of the loop.
    w.Write(Options, false);
  }
}

TEST_F(FcBitmapOptionsTest, IndexesOutsideTheTablesDoNothing) {
  Prepare(1, 1, {Red}, 1, 1);
  // The integer settings end at index 5 and the boolean ones at 4, so these calls probe one past
  // each end and one below zero.
  Options.SetIntEffect(6, 10);
  Options.SetIntEffect(-1, 10);
  Options.SetBoolEffect(5, true);
  EXPECT_EQ(Changes, 0);
}

TEST_F(FcBitmapOptionsTest, TheBlendPictureAndItsTransparencyDoNotRunTheChain) {
  Prepare(1, 1, {Red}, 1, 1);
  TfcBitmap blend;
  FillPixels(blend, 1, 1, {Blue});
  Options.AlphaBlend()->SetBitmap(&blend);
  Options.AlphaBlend()->SetTransparent(true);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(ReadPixels(*Options.AlphaBlend()->Bitmap()), std::vector<TfcPixel>{Blue});
  // The flag is kept on the blend bitmap itself, not only on the options.
  EXPECT_TRUE(Options.AlphaBlend()->Bitmap()->Transparent());
  // Passing null empties the blend bitmap, while Bitmap() still returns a usable object.
  Options.AlphaBlend()->SetBitmap(nullptr);
  EXPECT_TRUE(Options.AlphaBlend()->Bitmap()->Empty());
}

TEST_F(FcBitmapOptionsTest, BlendChangedRunsTheChainOnceAndIgnoresNestedCalls) {
  Prepare(1, 1, {Red}, 1, 1);
  // The handler calls back into BlendChanged during the run. Without the InChange guard the two
  // would call each other without end.
  Options.OnChange = [this](TObject*) {
    ++Changes;
    Options.AlphaBlend()->BlendChanged();
  };
  Options.AlphaBlend()->BlendChanged();
  EXPECT_EQ(Changes, 1);
  // The guard has to be released after the run, or later calls would be ignored as nested ones.
  EXPECT_FALSE(Options.AlphaBlend()->InChange);
}

TEST_F(FcBitmapOptionsTest, WhileTheOwnerLoadsWritersStoreButDoNotRun) {
  Prepare(1, 1, {Red}, 1, 1);
  Owner.BeginLoading();
  Options.SetLightness(20);
  Options.SetGrayScale(true);
  Options.Rotation()->SetAngle(45);
  EXPECT_EQ(Changes, 0);
  // The value must be stored even though no chain ran, or settings read during loading would be
  // lost.
  EXPECT_EQ(Options.Lightness(), 20);
  Owner.EndLoading();
}

TEST_F(FcBitmapOptionsTest, EndUpdateRunsTheChainOnceWhenTheLastLevelCloses) {
  Prepare(1, 1, {Red}, 1, 1);
  Options.BeginUpdate();
  Options.BeginUpdate();
  Options.SetLightness(20);
  Options.SetContrast(30);
  // Closes the inner level only, so the two changed settings still wait for the outer one.
  Options.EndUpdate();
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Options.UpdateLevel(), 1);
  Options.EndUpdate();
  EXPECT_EQ(Changes, 1);
  // A surplus EndUpdate must neither run the chain again nor push the level to -1, which would
  // upset the next BeginUpdate.
  Options.EndUpdate();
  EXPECT_EQ(Options.UpdateLevel(), 0) << "never below 0";
  EXPECT_EQ(Changes, 1);
}

TEST_F(FcBitmapOptionsTest, TileModeRepeatsThePictureOverTheTarget) {
  Prepare(2, 1, {Red, Green}, 5, 2);
  Options.TileMode = true;
  Options.ApplyEffects();
  // The target is 5 wide and the picture 2, so the third tile in each row is cut to its red pixel.
  EXPECT_EQ(ReadPixels(Target), (std::vector<TfcPixel>{Red, Green, Red, Green, Red,  //
                                                       Red, Green, Red, Green, Red}));
}

TEST_F(FcBitmapOptionsTest, TilingDrawsOverThePreviousPixels) {
  // A transparent picture leaves the target's earlier pixels under its key colour.
  TfcBitmap source;
  FillPixels(source, 2, 1, {Red, Green});
  source.SetTransparent(true);
  Picture.Assign(&source);
  // These pixels must survive until the draw: red is the key, so columns 0 and 2 show the old
  // blue. Clearing the target before tiling would break this.
  FillPixels(Target, 4, 1, {Blue, Blue, Blue, Blue});
  Options.TileMode = true;
  Options.ApplyEffects();
  EXPECT_EQ(ReadPixels(Target), (std::vector<TfcPixel>{Blue, Green, Blue, Green}));
}

TEST_F(FcBitmapOptionsTest, StretchingFollowsTheOwningImagersSmoothSetting) {
  for (bool smooth : {false, true}) {
    TfcImager imager(nullptr);
    imager.SetSmoothStretching(smooth);
    // Built after the imager and so destroyed before it, which keeps the owner pointer valid
    // throughout.
    TfcBitmapOptions options(&imager);
    options.SourcePicture = &Picture;
    options.TargetBitmap = &Target;
    Prepare(2, 1, {Black, White}, 4, 1);
    options.ApplyEffects();
    std::vector<int> greys = ReadGrey(Target);
    // A plain stretch gives 0, 0, 255, 255. The smooth one moves in steps of a quarter and so
    // produces values in between. Reading blue alone is enough, as the picture is black and white.
    const bool blended =
        std::any_of(greys.begin(), greys.end(), [](int v) { return v != 0 && v != 255; });
    EXPECT_EQ(blended, smooth) << "smooth " << smooth;
  }
}

TEST_F(FcBitmapOptionsTest, WithoutAnImagerOwnerTheStretchIsPlain) {
  // The owner here is a plain TControl, so there is no smooth setting to follow.
  Prepare(2, 1, {Black, White}, 4, 1);
  Options.ApplyEffects();
  EXPECT_EQ(ReadPixels(Target), (std::vector<TfcPixel>{Black, Black, White, White}));
}

TEST_F(FcBitmapOptionsTest, ASameSizeCopyKeepsTheTargetsDrawingSettings) {
  TfcBitmap source;
  FillPixels(source, 2, 1, {Red, Green});
  source.SmoothStretching = true;
  source.TransparentColor = clGreen;
  source.SetTransparent(true);
  Picture.Assign(&source);
  Target.SetSize(2, 1);
  Target.TransparentColor = clBlue;
  // Only pixels may pass to the target; taking over the whole source bitmap would bring its
  // smoothing, key colour and transparency along.
  Options.ApplyEffects();
  EXPECT_EQ(ReadPixels(Target), (std::vector<TfcPixel>{Red, Green}));
  EXPECT_FALSE(Target.SmoothStretching);
  EXPECT_EQ(Target.TransparentColor, clBlue);
  EXPECT_FALSE(Target.Transparent());
}

// A 6 x 4 picture with every pixel different, so that moves and mixes show.
void FillColourful(TfcBitmap& Bitmap) {
  // At this size no channel leaves the byte range: red runs from 10 to 210, green from 20 to 200
  // and blue from 200 down to 50. Pixel (0, 0) is (10, 20, 200), which the white tint test relies
  // on.
  Bitmap.SetSize(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      Bitmap.RowTable()[y][x] =
          fcRGB(static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(60 * y + 20),
                static_cast<uint8_t>(200 - 30 * x));
}

class FcBitmapOptionsChainTest : public FcBitmapOptionsTest {
 protected:
  void SetUp() override {
    // The base wiring has to run first, as it gives Options the picture and target filled here.
    FcBitmapOptionsTest::SetUp();
    FillColourful(Source);
    Picture.Assign(&Source);
    // The target matches the source's 6 x 4, so the copy is exact and any difference comes from an
    // effect.
    Target.SetSize(6, 4);
  }
  // The picture with Effect applied directly.
  std::vector<TfcPixel> Direct(const std::function<void(TfcBitmap&)>& Effect) {
    TfcBitmap copy;
    FillColourful(copy);
    Effect(copy);
    return ReadPixels(copy);
  }
  std::vector<TfcPixel> Chain() {
    // The sponge effect draws random numbers. A fixed seed right before the run makes them
    // repeatable, and the direct sponge call uses the same seed.
    SetRandSeed(7);
    Options.ApplyEffects();
    return ReadPixels(Target);
  }

  TfcBitmap Source;
};

// Each setting on its own runs its effect with its value, exactly as a direct call does.
TEST_F(FcBitmapOptionsChainTest, EachSettingRunsItsEffectWithItsValue) {
  // Set and Reset belong together: Reset must switch the effect off again, or it would leak into
  // the cases that follow.
  struct Case {
    std::string Name;
    std::function<void(TfcBitmapOptions&)> Set;
    std::function<void(TfcBitmap&)> Effect;
    std::function<void(TfcBitmapOptions&)> Reset;
  } cases[] = {
      {"GrayScale", [](auto& o) { o.SetGrayScale(true); }, [](auto& b) { b.ApplyGrayScale(); },
       [](auto& o) { o.SetGrayScale(false); }},
      {"Lightness", [](auto& o) { o.SetLightness(60); }, [](auto& b) { b.ApplyLightness(60); },
       [](auto& o) { o.SetLightness(0); }},
      {"Color", [](auto& o) { o.SetColor(clTeal); },
       [](auto& b) { b.ApplyColorShift(0, 128, 128); }, [](auto& o) { o.SetColor(clNone); }},
      {"TintColor", [](auto& o) { o.SetTintColor(clTeal); },
       [](auto& b) { b.ApplyTint(0, 64, 64); }, [](auto& o) { o.SetTintColor(clNone); }},
      {"Sponge", [](auto& o) { o.SetSponge(3); },
       [](auto& b) {
         // The seed must equal the one in Chain(), or the two sides would pick different pixels.
         SetRandSeed(7);
         b.ApplySponge(3);
       },
       [](auto& o) { o.SetSponge(0); }},
      {"Saturation", [](auto& o) { o.SetSaturation(0); }, [](auto& b) { b.ApplySaturation(0); },
       [](auto& o) { o.SetSaturation(-1); }},
      {"GaussianBlur", [](auto& o) { o.SetGaussianBlur(2); },
       [](auto& b) { b.ApplyGaussianBlur(2); }, [](auto& o) { o.SetGaussianBlur(0); }},
      {"Embossed", [](auto& o) { o.SetEmbossed(true); }, [](auto& b) { b.ApplyEmboss(); },
       [](auto& o) { o.SetEmbossed(false); }},
      {"Inverted", [](auto& o) { o.SetInverted(true); }, [](auto& b) { b.ApplyInvert(); },
       [](auto& o) { o.SetInverted(false); }},
      {"Contrast", [](auto& o) { o.SetContrast(-80); }, [](auto& b) { b.ApplyContrast(-80); },
       [](auto& o) { o.SetContrast(0); }},
      {"Sharpen", [](auto& o) { o.SetSharpen(1); }, [](auto& b) { b.ApplySharpen(1); },
       [](auto& o) { o.SetSharpen(0); }},
      {"HorizontallyFlipped", [](auto& o) { o.SetHorizontallyFlipped(true); },
       [](auto& b) { b.ApplyFlip(true); }, [](auto& o) { o.SetHorizontallyFlipped(false); }},
      {"VerticallyFlipped", [](auto& o) { o.SetVerticallyFlipped(true); },
       [](auto& b) { b.ApplyFlip(false); }, [](auto& o) { o.SetVerticallyFlipped(false); }},
      {"Wave",
       [](auto& o) {
         o.Wave()->SetWrap(true);
         o.Wave()->SetXDiv(2);
         o.Wave()->SetYDiv(3);
         // The ratio alone decides whether the wave shows, so Reset clears just that and leaves
         // the divisors and wrap as they are.
         o.Wave()->SetRatio(2);
       },
       [](auto& b) { b.ApplyWave(true, 2, 3, 2); }, [](auto& o) { o.Wave()->SetRatio(0); }},
      {"Rotation",
       [](auto& o) {
         o.Rotation()->SetCenterX(1);
         o.Rotation()->SetCenterY(2);
         // Angle 0 makes the centre irrelevant, so resetting the angle is enough to switch the
         // rotation off.
         o.Rotation()->SetAngle(90);
       },
       [](auto& b) {
         b.ApplyRotate(TPoint{1, 2}, 90);
       },
       [](auto& o) { o.Rotation()->SetAngle(0); }},
  };
  const std::vector<TfcPixel> original = ReadPixels(Source);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Set(Options);
    const std::vector<TfcPixel> expected = Direct(c.Effect);
    EXPECT_NE(expected, original) << "the case must change the picture";
    EXPECT_EQ(Chain(), expected);
    c.Reset(Options);
    // Getting the original back shows that a run starts from the source picture and not from the
    // previous result.
    EXPECT_EQ(Chain(), original);
  }
}

TEST_F(FcBitmapOptionsChainTest, NeutralValuesLeaveThePicture) {
  const std::vector<TfcPixel> original = ReadPixels(Source);
  // Each setting is stored but has no effect: silver is the neutral colour shift, and the wave
  // still has XDiv 0.
  Options.SetColor(clSilver);
  Options.Wave()->SetRatio(5);
  Options.Wave()->SetYDiv(5);
  Options.AlphaBlend()->SetAmount(100);  // no blend picture
  EXPECT_EQ(Chain(), original);
}

TEST_F(FcBitmapOptionsChainTest, AWhiteTintLightensEveryChannelBy127) {
  Options.SetTintColor(clWhite);
  // The tint adds half of each colour channel, cut to an integer: 255 / 2 gives 127. Red 10
  // becomes 137 and green 20 becomes 147, while blue would reach 327 and stops at 255.
  EXPECT_EQ(Chain().front(), fcRGB(10 + 127, 20 + 127, 255));  // blue 200 saturates
}

TEST_F(FcBitmapOptionsChainTest, GreyScaleRunsBeforeTheBlendSoABlendStaysColoured) {
  TfcBitmap red;
  FillPixels(red, 1, 1, {Red});  // stretched over the whole picture
  Options.AlphaBlend()->SetBitmap(&red);
  Options.AlphaBlend()->SetAmount(128);
  Options.SetGrayScale(true);
  for (const TfcPixel& p : Chain()) {
    // Blending pure red into a grey pixel raises red above two equal channels. Were the grey scale
    // applied after the blend, all three would be equal.
    EXPECT_GT(p.Red, p.Green);
    EXPECT_EQ(p.Green, p.Blue);
  }
}

TEST_F(FcBitmapOptionsChainTest, TheWaveIsRotatedWithThePicture) {
  Options.Wave()->SetXDiv(2);
  Options.Wave()->SetYDiv(2);
  Options.Wave()->SetRatio(1);
  Options.Rotation()->SetAngle(90);
  const auto waveThenRotate = Direct([](TfcBitmap& b) {
    b.ApplyWave(false, 2, 2, 1);
    b.ApplyRotate(TPoint{-1, -1}, 90);
  });
  const auto rotateThenWave = Direct([](TfcBitmap& b) {
    b.ApplyRotate(TPoint{-1, -1}, 90);
    b.ApplyWave(false, 2, 2, 1);
  });
  // Were both orders to give the same pixels, the comparison below would prove nothing about the
  // order, so the test stops here.
  ASSERT_NE(waveThenRotate, rotateThenWave);
  EXPECT_EQ(Chain(), waveThenRotate);
}

TEST_F(FcBitmapOptionsChainTest, RepeatedRunsGiveTheSamePicture) {
  Options.SetLightness(-40);
  Options.SetInverted(true);
  Options.Rotation()->SetAngle(30);
  const std::vector<TfcPixel> first = Chain();
  // Working on from the first result would undo the inversion, darken a second time and turn the
  // picture by another 30 degrees.
  EXPECT_EQ(Chain(), first);
}

}  // namespace
