// The live picture's frame path: each composed frame is assigned to the imager's picture, which
// runs the effect chain once, as the compositor does for every frame. The imager is set up like the
// live view (effects at the control's size, proportional, smooth stretching) with the control
// as large as the frame. "threads" is the number of threads the effects may share a picture
// among (1 = one core; 4 = the pool, never more than the machine's cores). Each frame ends with the
// show step: the work bitmap drawn onto a 24-bit canvas of the control's size, as the paint does.
// Reported as frames per second.
#include <benchmark/benchmark.h>

#include "framework/Bitmap.h"
#include "imaging/fcImager.h"
#include "imaging/fcRowBands.h"

namespace {

// A frame with a gradient, so that the effects have something to work on.
void FillFrame(TBitmap& Frame, int W, int H) {
  Frame.SetPixelFormat(pf24bit);
  Frame.SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    uint8_t* row = Frame.ScanLine(y);
    for (int x = 0; x < W; ++x) {
      row[3 * x] = static_cast<uint8_t>(x);
      row[3 * x + 1] = static_cast<uint8_t>(y);
      row[3 * x + 2] = static_cast<uint8_t>(x + y);
    }
  }
}

// Lightness, contrast, an alpha blend of a smaller picture and a rotation, as the live
// effect options would set them.
void SetTypicalEffects(TfcBitmapOptions* Options) {
  TBitmap blend;
  FillFrame(blend, 160, 120);
  Options->AlphaBlend()->SetBitmap(&blend);
  Options->AlphaBlend()->SetAmount(75);
  Options->SetLightness(60);
  Options->SetContrast(80);
  Options->Rotation()->SetAngle(10);
}

enum TEffectSet { esOff, esTypical, esTypicalWithBlur };
const char* const SetLabels[] = {"effects off", "typical effects", "typical effects, blur 2"};

void BM_ImagerFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const auto set = static_cast<TEffectSet>(state.range(2));
  fcSetEffectThreads(static_cast<int>(state.range(3)));
  TfcImager imager(nullptr);
  imager.SetBounds(0, 0, w, h);
  imager.SetPreProcess(false);
  imager.SetDrawStyle(dsProportional);
  imager.SetSmoothStretching(true);
  if (set != esOff) SetTypicalEffects(imager.BitmapOptions());
  if (set == esTypicalWithBlur) imager.BitmapOptions()->SetGaussianBlur(2);
  TBitmap screen;
  screen.SetPixelFormat(pf24bit);
  screen.SetSize(w, h);
  TBitmap frames[2];
  FillFrame(frames[0], w, h);
  FillFrame(frames[1], w, h);
  frames[1].Canvas()->Brush()->SetColor(clNavy);
  frames[1].Canvas()->FillRect(Rect(0, 0, w / 2, h / 2));
  int next = 0;
  for (auto _ : state) {
    imager.SetPicture(&frames[next]);
    screen.Canvas()->Draw(0, 0, imager.WorkBitmap());
    next ^= 1;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(SetLabels[set]);
}
BENCHMARK(BM_ImagerFrame)
    ->ArgNames({"w", "h", "effects", "threads"})
    ->ArgsProduct({{640}, {480}, {esOff, esTypical, esTypicalWithBlur}, {1, 4}})
    ->ArgsProduct({{1280}, {720}, {esOff, esTypical, esTypicalWithBlur}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
