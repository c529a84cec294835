// Canvas operations on a 640x480 24-bit picture, the size of a video frame.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/Bitmap.h"

namespace {

// Without W and H the bitmap gets the full frame size; the stretch and text benchmarks pass their
// own.
void Size(TBitmap& B, int W = 640, int H = 480) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(W, H);
}

void BM_FillRect(benchmark::State& state) {
  TBitmap b;
  Size(b);
  b.Canvas()->Brush()->SetColor(clNavy);
  for (auto _ : state) b.Canvas()->FillRect(Rect(0, 0, 640, 480));
}
BENCHMARK(BM_FillRect);

// Both bitmaps share one size and pixel format, so the copy needs no scaling or depth conversion.
void BM_CopyFrame(benchmark::State& state) {
  TBitmap from, to;
  Size(from);
  Size(to);
  for (auto _ : state) to.Canvas()->Draw(0, 0, &from);
}
BENCHMARK(BM_CopyFrame);

void BM_StretchQuarterFrame(benchmark::State& state) {
  TBitmap from, to;
  Size(from, 320, 240);
  Size(to);
  // Both sides double, 320 to 640 and 240 to 480, so each source pixel covers four target pixels.
  for (auto _ : state) to.Canvas()->StretchDraw(Rect(0, 0, 640, 480), &from);
}
BENCHMARK(BM_StretchQuarterFrame);

void BM_DrawTextWordBreak(benchmark::State& state) {
  TBitmap b;
  Size(b, 300, 200);
  for (auto _ : state) {
    // Set anew on each pass, so every layout starts from the same 300 x 200 area even if the call
    // changes r.
    TRect r = Rect(0, 0, 300, 200);
    b.Canvas()->DrawText("The quick brown fox jumps over the lazy dog, twice over and again.", r,
                         DT_WORDBREAK | DT_NOPREFIX);
  }
}
BENCHMARK(BM_DrawTextWordBreak);

// An option row's value cell showing a caption of thousands of characters, cut with "...".
void BM_DrawTextEllipsisOfALongCaption(benchmark::State& state) {
  TBitmap b;
  Size(b, 200, 20);
  // Built before the loop, so its allocation is not timed.
  const std::string caption(static_cast<size_t>(state.range(0)), 'W');
  for (auto _ : state) {
    TRect r = Rect(0, 0, 200, 20);
    b.Canvas()->DrawText(caption, r, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE);
  }
}
// The second caption is a hundred times longer in the same 200-pixel cell; comparing the two times
// shows how the cost grows with length.
BENCHMARK(BM_DrawTextEllipsisOfALongCaption)->Arg(30)->Arg(3000);

}  // namespace
