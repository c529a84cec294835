// The paint of a shaped button (face, edges and caption composed off screen, copied once)
// and the making of its region: from the face's pixels on the first use after a size
// change, from the cached region data afterwards.
#include <benchmark/benchmark.h>

#include "controls/fcShapeButton.h"
#include "framework/Bitmap.h"

namespace {

class TBenchShapeBtn : public TfcShapeBtn {
 public:
  using TfcShapeBtn::CreateRegion;
  using TfcShapeBtn::TfcShapeBtn;
};

void BM_ShapeButtonPaint(benchmark::State& state) {
  TBenchShapeBtn button(nullptr);
  button.SetBounds(0, 0, 80, 46);
  button.SetShape(bsTrapezoid);
  button.SetCaption("Album");
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(80, 46);
  for (auto _ : state) button.Draw(target.Canvas());
}
BENCHMARK(BM_ShapeButtonPaint);

void BM_ShapeRegionFromFace(benchmark::State& state) {
  TBenchShapeBtn button(nullptr);
  button.SetBounds(0, 0, 80, 46);
  button.SetShape(bsStar);
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.CreateRegion(true, false));
    state.PauseTiming();
    button.SetBounds(0, 0, 80, button.Height() == 46 ? 47 : 46);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShapeRegionFromFace);

void BM_ShapeRegionFromCache(benchmark::State& state) {
  TBenchShapeBtn button(nullptr);
  button.SetBounds(0, 0, 80, 46);
  button.SetShape(bsStar);
  button.CreateRegion(true, false);
  for (auto _ : state) benchmark::DoNotOptimize(button.CreateRegion(true, false));
}
BENCHMARK(BM_ShapeRegionFromCache);

}  // namespace
