// Every image effect at its heaviest setting on a video frame (640 x 480) and a full-HD
// picture (1920 x 1080).
#include <benchmark/benchmark.h>

#include <functional>

#include "imaging/fcBitmap.h"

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
  for (auto _ : state) {
    Effect(bitmap);
    benchmark::DoNotOptimize(bitmap.PixelData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// The blend picture is smaller than the frame, so every run stretches it smoothly first.
void AlphaBlendStretched(TfcBitmap& Bitmap) {
  static TfcBitmap blend;
  if (blend.Empty()) {
    MakePicture(blend, 320, 240);
    blend.SmoothStretching = true;
  }
  Bitmap.ApplyAlphaBlend(&blend, 100, true);
}

#define EFFECT_BENCHMARK(Name, Body)              \
  void BM_##Name(benchmark::State& state) {       \
    RunEffect(state, [](TfcBitmap& b) { Body; }); \
  }                                               \
  BENCHMARK(BM_##Name)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)

EFFECT_BENCHMARK(Lightness, b.ApplyLightness(500));
EFFECT_BENCHMARK(Saturation, b.ApplySaturation(10000));
EFFECT_BENCHMARK(Tint, b.ApplyTint(127, 127, 127));
EFFECT_BENCHMARK(ColorShift, b.ApplyColorShift(255, 0, 128));
EFFECT_BENCHMARK(Contrast, b.ApplyContrast(300));
EFFECT_BENCHMARK(AlphaBlend, AlphaBlendStretched(b));
EFFECT_BENCHMARK(GrayScale, b.ApplyGrayScale());
EFFECT_BENCHMARK(Invert, b.ApplyInvert());
EFFECT_BENCHMARK(Mask, b.ApplyMask(TfcPixel{1, 2, 3}));
EFFECT_BENCHMARK(ReplaceColor, b.ApplyReplaceColor(TfcPixel{1, 2, 3}, TfcPixel{4, 5, 6}));
EFFECT_BENCHMARK(GaussianBlur, b.ApplyGaussianBlur(10));
EFFECT_BENCHMARK(Sharpen, b.ApplySharpen(500));
EFFECT_BENCHMARK(Emboss, b.ApplyEmboss());
EFFECT_BENCHMARK(Sponge, b.ApplySponge(500));
EFFECT_BENCHMARK(FlipHorizontal, b.ApplyFlip(true));
EFFECT_BENCHMARK(FlipVertical, b.ApplyFlip(false));
EFFECT_BENCHMARK(Wave, b.ApplyWave(true, 640, 480, 500));
EFFECT_BENCHMARK(Rotate, b.ApplyRotate(TPoint{-1, -1}, 45));

}  // namespace
