// Recorded outputs of every effect and of the effect chain: each case runs on a set of small
// noise pictures (1 x 1, one row, one column, every row padding) and the bytes of all results,
// padding included, are folded into one hash that must match the recorded one. The fast
// paths of the effects must give exactly these pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Random.h"
#include "imaging/fcBitmapOptions.h"
#include "imaging/fcRowBands.h"
#include "tests/imaging/fcBitmapFixtures.h"
#include "tests/imaging/fcEffectFixtureHashes.h"

namespace {

struct TSize2 {
  int W, H;
};

// Edge sizes, every padding (W mod 4 = 0..3), pictures larger than the effects' reach, and
// one large enough to be shared among threads.
constexpr TSize2 FixtureSizes[] = {{1, 1},   {1, 9},   {9, 1},    {6, 5},    {7, 3},
                                   {41, 29}, {64, 48}, {130, 37}, {301, 229}};

// Deterministic noise, with flat runs so that key colours and equal pixels occur.
void FillNoise(TfcBitmap& Bitmap, int W, int H, uint32_t Start) {
  Bitmap.SetSize(W, H);
  uint32_t state = Start;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      state = state * 1664525u + 1013904223u;
      const bool flat = ((state >> 8) & 7) == 0;
      Bitmap.RowTable()[y][x] =
          flat ? TfcPixel{0, 0, 255}
               : TfcPixel{static_cast<uint8_t>(state >> 24), static_cast<uint8_t>(state >> 16),
                          static_cast<uint8_t>(state >> 10)};
    }
  MarkPadding(Bitmap);
}

// FNV-1a over every byte of the store.
uint64_t Fold(uint64_t Hash, const TfcBitmap& Bitmap) {
  for (int i = 0; i < Bitmap.PixelDataSize(); ++i) {
    Hash ^= Bitmap.PixelData()[i];
    Hash *= 1099511628211ull;
  }
  return Hash;
}

constexpr uint64_t FoldStart = 14695981039346656037ull;

using TEffect = std::function<void(TfcBitmap&)>;

struct TEffectCase {
  std::string Name;
  TEffect Effect;
};

std::vector<TEffectCase> EffectCases() {
  std::vector<TEffectCase> cases;
  auto add = [&](std::string Name, TEffect Effect) {
    cases.push_back({std::move(Name), std::move(Effect)});
  };
  for (int l : {-500, -256, -100, 60, 128, 256, 500})
    add("Lightness " + std::to_string(l), [l](TfcBitmap& b) { b.ApplyLightness(l); });
  for (int s : {0, 100, 256, 10000})
    add("Saturation " + std::to_string(s), [s](TfcBitmap& b) { b.ApplySaturation(s); });
  add("Tint 0 127 64", [](TfcBitmap& b) { b.ApplyTint(0, 127, 64); });
  add("Tint -20 300 5", [](TfcBitmap& b) { b.ApplyTint(-20, 300, 5); });
  add("ColorShift 255 0 128", [](TfcBitmap& b) { b.ApplyColorShift(255, 0, 128); });
  add("ColorShift keyed", [](TfcBitmap& b) {
    b.TransparentColor = clRed;
    b.ApplyColorShift(0, 255, 200);
  });
  for (int c : {-300, -80, 80, 256, 300})
    add("Contrast " + std::to_string(c), [c](TfcBitmap& b) { b.ApplyContrast(c); });
  add("GrayScale", [](TfcBitmap& b) { b.ApplyGrayScale(); });
  add("Invert", [](TfcBitmap& b) { b.ApplyInvert(); });
  add("Mask", [](TfcBitmap& b) { b.ApplyMask(TfcPixel{0, 0, 255}); });
  add("ReplaceColor", [](TfcBitmap& b) {
    b.ApplyReplaceColor(TfcPixel{0, 0, 255}, TfcPixel{9, 8, 7});
  });
  for (int r : {1, 2, 3, 10})
    add("Blur " + std::to_string(r), [r](TfcBitmap& b) { b.ApplyBlur(r); });
  for (int n : {1, 2, 10})
    add("GaussianBlur " + std::to_string(n), [n](TfcBitmap& b) { b.ApplyGaussianBlur(n); });
  for (int d : {1, 2, 3, 5, 6, 7, 13, 100, 500})
    add("Sharpen " + std::to_string(d), [d](TfcBitmap& b) { b.ApplySharpen(d); });
  add("Emboss", [](TfcBitmap& b) { b.ApplyEmboss(); });
  for (int n : {2, 5, 500})
    add("Sponge " + std::to_string(n), [n](TfcBitmap& b) {
      SetRandSeed(4711);
      b.ApplySponge(n);
    });
  add("Flip horizontal", [](TfcBitmap& b) { b.ApplyFlip(true); });
  add("Flip vertical", [](TfcBitmap& b) { b.ApplyFlip(false); });
  struct TWaveCase {
    bool Wrap;
    int XDiv, YDiv, Ratio;
  };
  for (const TWaveCase& w :
       {TWaveCase{false, 3, 2, 4}, TWaveCase{true, 3, 2, 4}, TWaveCase{false, 640, 480, 500},
        TWaveCase{true, 640, 480, 500}, TWaveCase{false, 1, 1, 500}, TWaveCase{true, 1, 1, 500},
        TWaveCase{true, 7, 5, -3}, TWaveCase{false, -2, 9, 60}, TWaveCase{true, 5, 3, 0}})
    add("Wave " + std::to_string(w.Wrap) + " " + std::to_string(w.XDiv) + " " +
            std::to_string(w.YDiv) + " " + std::to_string(w.Ratio),
        [w](TfcBitmap& b) { b.ApplyWave(w.Wrap, w.XDiv, w.YDiv, w.Ratio); });
  for (int a = -360; a <= 360; a += 5)
    add("Rotate " + std::to_string(a), [a](TfcBitmap& b) { b.ApplyRotate(TPoint{-1, -1}, a); });
  add("Rotate 12.5 about 0 0", [](TfcBitmap& b) { b.ApplyRotate(TPoint{0, 0}, 12.5L); });
  add("Rotate -33 about 3 40", [](TfcBitmap& b) { b.ApplyRotate(TPoint{3, 40}, -33); });
  add("Rotate 90 about 200 -1", [](TfcBitmap& b) { b.ApplyRotate(TPoint{200, -1}, 90); });
  return cases;
}

// The blend cases need a second picture: same size, or a smaller one stretched plainly or
// smoothly, opaque or keyed on its top-left pixel.
std::vector<TEffectCase> BlendCases() {
  std::vector<TEffectCase> cases;
  struct TBlendCase {
    const char* Name;
    int Divisor;
    bool Smooth, Transparent;
    uint8_t Amount;
  };
  for (const TBlendCase& c : {TBlendCase{"AlphaBlend same size", 1, false, false, 75},
                              TBlendCase{"AlphaBlend same size keyed", 1, false, true, 255},
                              TBlendCase{"AlphaBlend stretched", 3, false, false, 100},
                              TBlendCase{"AlphaBlend stretched smooth", 2, true, false, 75},
                              TBlendCase{"AlphaBlend stretched keyed", 4, false, true, 60}})
    cases.push_back({c.Name, [c](TfcBitmap& b) {
                       TfcBitmap blend;
                       FillNoise(blend, std::max(1, b.Width() / c.Divisor),
                                 std::max(1, b.Height() / c.Divisor), 99);
                       blend.SmoothStretching = c.Smooth;
                       blend.SetTransparent(c.Transparent);
                       b.ApplyAlphaBlend(&blend, c.Amount, true);
                       b.ApplyAlphaBlend(&blend, c.Amount, true);
                     }});
  return cases;
}

std::string HashText(uint64_t Hash) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(Hash));
  return text;
}

uint64_t RecordedHash(const std::string& Name) {
  for (const TFixtureHash& f : RecordedEffectHashes)
    if (Name == f.Name) return f.Hash;
  return 0;
}

void ExpectRecorded(const std::string& Name, uint64_t Hash) {
  EXPECT_EQ(HashText(Hash), HashText(RecordedHash(Name)))
      << "{\"" << Name << "\", " << HashText(Hash) << "},";
}

// Restores the effect threads the machine gives when a test has set them.
class TEffectThreads {
 public:
  explicit TEffectThreads(int Count) { fcSetEffectThreads(Count); }
  ~TEffectThreads() { fcSetEffectThreads(FSaved); }

 private:
  int FSaved = fcEffectThreads();
};

// On one thread and with the largest picture shared among threads.
TEST(fcEffectFixturesTest, EveryEffectGivesItsRecordedPictures) {
  std::vector<TEffectCase> cases = EffectCases();
  for (TEffectCase& c : BlendCases()) cases.push_back(std::move(c));
  for (int threads : {1, 4}) {
    TEffectThreads setting(threads);
    for (const TEffectCase& c : cases) {
      uint64_t hash = FoldStart;
      for (const TSize2& size : FixtureSizes) {
        TfcBitmap bitmap;
        FillNoise(bitmap, size.W, size.H, static_cast<uint32_t>(size.W * 131 + size.H));
        c.Effect(bitmap);
        EXPECT_TRUE(PaddingIntact(bitmap)) << c.Name << " " << size.W << "x" << size.H;
        hash = Fold(hash, bitmap);
      }
      ExpectRecorded(c.Name, hash);
    }
  }
}

// A blend picture is stretched once for a frame size and again only after it changes.
TEST(fcEffectFixturesTest, AChangedBlendPictureIsStretchedAnew) {
  TfcBitmap blend, target, expected;
  FillNoise(blend, 5, 4, 1);
  FillNoise(target, 23, 17, 2);
  target.ApplyAlphaBlend(&blend, 200, true);
  TfcBitmap other;
  FillNoise(other, 5, 4, 9);
  blend.Assign(&other);
  FillNoise(target, 23, 17, 2);
  target.ApplyAlphaBlend(&blend, 200, true);
  FillNoise(expected, 23, 17, 2);
  expected.ApplyAlphaBlend(&other, 200, true);
  EXPECT_EQ(ReadPixels(target), ReadPixels(expected));
  blend.SmoothStretching = other.SmoothStretching = true;
  FillNoise(target, 23, 17, 2);
  target.ApplyAlphaBlend(&blend, 200, true);
  FillNoise(expected, 23, 17, 2);
  expected.ApplyAlphaBlend(&other, 200, true);
  EXPECT_EQ(ReadPixels(target), ReadPixels(expected));
}

// The effect chain of an imager's settings, run twice in a row as the program runs it for a
// new picture: both runs give the recorded picture and each reports one change.
class fcEffectChainFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options.SourcePicture = &Picture;
    Options.TargetBitmap = &Target;
    Options.OnChange = [this](TObject*) { ++Changes; };
  }

  void SetBlend(int W, int H, uint8_t Amount) {
    TfcBitmap blend;
    FillNoise(blend, W, H, 7);
    Options.AlphaBlend()->SetBitmap(&blend);
    Options.AlphaBlend()->SetAmount(Amount);
  }

  // The picture is PW x PH and the work bitmap TW x TH (the same, or stretched into). Both
  // runs are folded into the hash; without sponge they must also agree with each other.
  uint64_t RunTwice(const std::string& Name, int PW, int PH, int TW, int TH) {
    TfcBitmap picture;
    FillNoise(picture, PW, PH, 3);
    TBitmap frame;
    frame.Assign(&picture);
    Picture.Assign(&frame);
    Target.SetSize(TW, TH);
    int targetChanges = 0;
    Target.OnChange = [&](TObject*) { ++targetChanges; };
    SetRandSeed(77);
    uint64_t hash = FoldStart, first = 0;
    std::vector<int> targetChangesPerRun;
    for (int run = 0; run < 2; ++run) {
      Changes = targetChanges = 0;
      Options.ApplyEffects();
      EXPECT_EQ(Changes, 1) << Name << " run " << run;
      targetChangesPerRun.push_back(targetChanges);
      if (run == 0) {
        first = Fold(FoldStart, Target);
      } else if (Options.Sponge() == 0) {
        EXPECT_EQ(Fold(FoldStart, Target), first) << Name;
      }
      hash = Fold(hash, Target);
    }
    EXPECT_EQ(targetChangesPerRun[0], targetChangesPerRun[1]) << Name;
    Target.OnChange = nullptr;
    return hash;
  }

  TControl Owner{nullptr};
  TfcBitmapOptions Options{&Owner};
  TPicture Picture;
  TfcBitmap Target;
  int Changes = 0;
};

// Pixels written into the picture without a change report, or into the work bitmap between
// runs, still reach the next run's result.
TEST_F(fcEffectChainFixtureTest, ARunAfterQuietChangesShowsThem) {
  Options.SetLightness(60);
  Options.Rotation()->SetAngle(10);
  RunTwice("before", 31, 23, 31, 23);
  TBitmap* frame = Picture.Bitmap();
  frame->ScanLine(5)[7] ^= 0xFF;
  Target.RowTable()[3][3] = TfcPixel{1, 2, 3};
  Options.ApplyEffects();
  TfcBitmap expected;
  expected.Assign(frame);
  expected.ApplyLightness(60);
  expected.ApplyRotate(TPoint{-1, -1}, 10);
  EXPECT_EQ(ReadPixels(Target), ReadPixels(expected));
}

TEST_F(fcEffectChainFixtureTest, TheLiveSetsGiveTheirRecordedPictures) {
  Options.SetLightness(60);
  Options.SetContrast(80);
  SetBlend(16, 12, 75);
  Options.Rotation()->SetAngle(10);
  ExpectRecorded("Chain typical copied", RunTwice("typical copied", 97, 61, 97, 61));
  ExpectRecorded("Chain typical stretched", RunTwice("typical stretched", 40, 30, 97, 61));
  Options.SetGaussianBlur(2);
  ExpectRecorded("Chain typical with blur", RunTwice("typical with blur", 97, 61, 97, 61));
  Options.SetSharpen(100);
  Options.Wave()->SetRatio(5);
  Options.Wave()->SetXDiv(9);
  Options.Wave()->SetYDiv(4);
  Options.SetSaturation(1200);
  Options.SetTintColor(clTeal);
  Options.SetColor(clMaroon);
  Options.SetHorizontallyFlipped(true);
  ExpectRecorded("Chain many", RunTwice("many", 97, 61, 97, 61));
  Options.SetSponge(4);
  ExpectRecorded("Chain many with sponge", RunTwice("many with sponge", 97, 61, 97, 61));
}

}  // namespace
