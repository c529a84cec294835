// JPEG encoding and decoding of a video frame (640 x 480) and a full-HD picture
// (1920 x 1080) at the default quality and at 75: every served, uploaded or saved picture is
// encoded once, every relay frame decoded once; the first encodes of a process beside warm
// ones. The test pattern's frames at 640 x 480 and 1280 x 720 are encoded as the save cycle
// and the server do: the composed bitmap into a TJPEGImage, then its stream, beside the
// encoding alone, so the share of the copy shows. bench/jpeg_ratios.py compares the encodes
// with tjbench. A relay peer's picture of the largest size (4096 x 4096) is decoded whole
// beside decoded to fit the video sizes, as the relay source does on its fetch's thread.
#include <benchmark/benchmark.h>

#include <ctime>
#include <thread>

#include "framework/Bitmap.h"
#include "framework/Stream.h"
#include "platform/JPEGImage.h"
#include "platform/JpegCodec.h"
#include "tests/pipeline/TestPatternBitmap.h"

namespace {

TPixels24 Picture(int W, int H) {
  TPixels24 picture = TPixels24::Blank(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = picture.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>((x * y) >> 4);
    }
  return picture;
}

// The third argument is the quality.
void BM_EncodeJpeg(benchmark::State& state) {
  const TPixels24 picture =
      Picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int quality = static_cast<int>(state.range(2));
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(picture.View(), quality));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Mean thread CPU time of Count encodes, in milliseconds.
double EncodeMs(const TPixels24& Picture, int Quality, int Count) {
  const double start = ThreadCpuSeconds();
  for (int i = 0; i < Count; ++i) benchmark::DoNotOptimize(EncodeJpeg(Picture.View(), Quality));
  return (ThreadCpuSeconds() - start) * 1000 / Count;
}

// The mean of the first ten encodes of a process beside that of fifty warm ones (after a
// hundred more), in the thread's CPU time. Only the first benchmark that a process runs sees its
// first encodes: run each alone in a fresh process (bench/jpeg_ratios.py does). The fourth
// argument 1 prepares the encoding for the size on a helper thread first, as the program's
// frame encoder does once the capture's size is known; 0 encodes unprepared.
void BM_FirstEncodesOfAProcess(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const TPixels24 picture = Picture(width, height);
  const int quality = static_cast<int>(state.range(2));
  if (state.range(3)) std::thread([=] { PrepareJpegEncoding(width, height); }).join();
  for (auto _ : state) {
    state.counters["first_ms"] = EncodeMs(picture, quality, 10);
    EncodeMs(picture, quality, 100);
    state.counters["warm_ms"] = EncodeMs(picture, quality, 50);
  }
}

void BM_DecodeJpeg(benchmark::State& state) {
  const TJpegStream jpeg = EncodeJpeg(
      Picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).View(), 90);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(jpeg.data(), jpeg.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// A 4096 x 4096 picture (the largest a relay peer may serve) fitted into the first two
// arguments; 0 x 0 decodes it whole, as the relay did before it fitted its pictures.
void BM_DecodeLargestRelayPictureToFit(benchmark::State& state) {
  const TJpegStream jpeg = EncodeJpeg(Picture(4096, 4096).View(), 75);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(DecodeJpegToFit(jpeg.data(), jpeg.size(), width, height));
  state.SetItemsProcessed(state.iterations() * 4096 * 4096);
}

void BM_EncodeTestPattern(benchmark::State& state) {
  TBitmap frame;
  FillTestPattern(frame, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 7);
  TJPEGImage jpeg;
  jpeg.Assign(&frame);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(jpeg.Pixels().View(), 90));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void BM_SaveTestPatternThroughJPEGImage(benchmark::State& state) {
  TBitmap frame;
  FillTestPattern(frame, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 7);
  for (auto _ : state) {
    TJPEGImage jpeg;
    jpeg.Assign(&frame);
    jpeg.SetCompressionQuality(90);
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void BM_CopyTestPatternIntoJPEGImage(benchmark::State& state) {
  TBitmap frame;
  FillTestPattern(frame, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 7);
  for (auto _ : state) {
    TJPEGImage jpeg;
    jpeg.Assign(&frame);
    benchmark::DoNotOptimize(jpeg.Pixels().Bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

}  // namespace

BENCHMARK(BM_EncodeTestPattern)->Args({640, 480})->Args({1280, 720});
BENCHMARK(BM_SaveTestPatternThroughJPEGImage)->Args({640, 480})->Args({1280, 720});
BENCHMARK(BM_CopyTestPatternIntoJPEGImage)->Args({640, 480})->Args({1280, 720});
BENCHMARK(BM_EncodeJpeg)
    ->ArgsProduct({{640}, {480}, {75, 90}})
    ->ArgsProduct({{1920}, {1080}, {75, 90}});
BENCHMARK(BM_FirstEncodesOfAProcess)
    ->ArgsProduct({{640}, {480}, {75, 90}, {0, 1}})
    ->ArgsProduct({{1920}, {1080}, {75, 90}, {0, 1}})
    ->Iterations(1);
BENCHMARK(BM_DecodeJpeg)->Args({640, 480})->Args({1920, 1080});
BENCHMARK(BM_DecodeLargestRelayPictureToFit)
    ->Args({0, 0})
    ->Args({640, 480})
    ->Args({320, 240})
    ->Args({160, 120})
    ->Unit(benchmark::kMillisecond);
