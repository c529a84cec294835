// Every image effect at its heaviest setting, and the neighbourhood and geometry effects also
// at the settings the live picture uses (blur 2, sharpen 100, rotation 10 degrees), sharpen
// also at the option's default 1, on a 1280 x 720 frame and a full-HD picture, on one thread
// and with the effects' pool of up to 4 threads (the third argument). BM_Memcpy copies the
// same picture once, the yardstick of the per-pixel tone effects.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "imaging/fcBitmap.h"
#include "imaging/fcRowBands.h"

namespace {

void MakePicture(TfcBitmap& Bitmap, int W, int H) {
  Bitmap.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      Bitmap.RowTable()[y][x] =
          TfcPixel{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)};
}

void RunEffect(benchmark::State& state, const std::function<void(TfcBitmap&)>& Effect) {
  TfcBitmap bitmap;
  MakePicture(bitmap, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  fcSetEffectThreads(static_cast<int>(state.range(2)));
  for (auto _ : state) {
    Effect(bitmap);
    benchmark::DoNotOptimize(bitmap.PixelData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// The blend picture is smaller than the frame, so it is stretched over it.
template <int W, int H, bool Smooth>
void AlphaBlendStretched(TfcBitmap& Bitmap) {
  static TfcBitmap blend;
  if (blend.Empty()) {
    MakePicture(blend, W, H);
    blend.SmoothStretching = Smooth;
  }
  Bitmap.ApplyAlphaBlend(&blend, 75, true);
}

void BM_Memcpy(benchmark::State& state) {
  TfcBitmap source, target;
  MakePicture(source, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MakePicture(target, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::memcpy(target.PixelData(), source.PixelData(), source.PixelDataSize());
    benchmark::DoNotOptimize(target.PixelData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_Memcpy)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

#define EFFECT_BENCHMARK(Name, ...)                      \
  void BM_##Name(benchmark::State& state) {              \
    RunEffect(state, [](TfcBitmap& b) { __VA_ARGS__; }); \
  }                                                      \
  BENCHMARK(BM_##Name)                                   \
      ->ArgsProduct({{1280}, {720}, {1, 4}})             \
      ->ArgsProduct({{1920}, {1080}, {1, 4}})            \
      ->Unit(benchmark::kMillisecond)

EFFECT_BENCHMARK(LightnessLive, b.ApplyLightness(60));
EFFECT_BENCHMARK(Lightness, b.ApplyLightness(500));
EFFECT_BENCHMARK(Saturation, b.ApplySaturation(10000));
EFFECT_BENCHMARK(Tint, b.ApplyTint(127, 127, 127));
EFFECT_BENCHMARK(ColorShift, b.ApplyColorShift(255, 0, 128));
EFFECT_BENCHMARK(ContrastLive, b.ApplyContrast(80));
EFFECT_BENCHMARK(Contrast, b.ApplyContrast(300));
EFFECT_BENCHMARK(GrayScale, b.ApplyGrayScale());
EFFECT_BENCHMARK(Invert, b.ApplyInvert());
EFFECT_BENCHMARK(Mask, b.ApplyMask(TfcPixel{1, 2, 3}));
EFFECT_BENCHMARK(ReplaceColor, b.ApplyReplaceColor(TfcPixel{1, 2, 3}, TfcPixel{4, 5, 6}));
EFFECT_BENCHMARK(AlphaBlendLive, AlphaBlendStretched<160, 120, false>(b));
EFFECT_BENCHMARK(AlphaBlendSmooth, AlphaBlendStretched<320, 240, true>(b));
EFFECT_BENCHMARK(GaussianBlurLive, b.ApplyGaussianBlur(2));
EFFECT_BENCHMARK(GaussianBlurHeaviest, b.ApplyGaussianBlur(10));
EFFECT_BENCHMARK(SharpenLive, b.ApplySharpen(100));
EFFECT_BENCHMARK(SharpenHeaviest, b.ApplySharpen(500));
EFFECT_BENCHMARK(Sharpen1, b.ApplySharpen(1));
EFFECT_BENCHMARK(Emboss, b.ApplyEmboss());
EFFECT_BENCHMARK(Sponge, b.ApplySponge(500));
EFFECT_BENCHMARK(FlipHorizontal, b.ApplyFlip(true));
EFFECT_BENCHMARK(FlipVertical, b.ApplyFlip(false));
EFFECT_BENCHMARK(Wave, b.ApplyWave(true, 640, 480, 500));
EFFECT_BENCHMARK(RotateLive, b.ApplyRotate(TPoint{-1, -1}, 10));
EFFECT_BENCHMARK(Rotate45, b.ApplyRotate(TPoint{-1, -1}, 45));

}  // namespace
