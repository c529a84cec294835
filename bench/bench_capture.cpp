// The capture path of one 640 x 480 frame: grabbing it from the test pattern into the frame
// callback as a 24-bit bottom-up frame (what every preview tick of a connected driver costs
// besides the device), and storing one frame of a streaming capture into the movie file
// (which bounds the frame rate a recording can keep).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/AviSequenceWriter.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureWindow.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void BM_GrabFrame(benchmark::State& state) {
  TCaptureWindow window;
  TBitmapInfoHeader format;
  format.biWidth = kWidth;
  format.biHeight = kHeight;
  format.biBitCount = 24;
  if (!window.DriverConnect(CaptureDrivers().Count() - 1) || !window.SetVideoFormat(format)) {
    state.SkipWithError(window.ErrorText().c_str());
    return;
  }
  uint8_t sample = 0;
  window.SetCallbackFrame(
      [&](TCaptureWindow*, TVideoHeader* H) { sample ^= H->lpData[H->dwBytesUsed / 2]; });
  for (auto _ : state) window.GrabFrameNoStop();
  benchmark::DoNotOptimize(sample);
  state.SetItemsProcessed(state.iterations());
}

void BM_WriteMovieFrame(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("vadoze-bench-" + std::to_string(::getpid()) + ".avi");
  std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * 3 * kHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 / 5);
  {
    TAviSequenceWriter writer(file.string(), kWidth, kHeight, 100000);
    int64_t slot = 0;
    for (auto _ : state) writer.WriteFrame(frame.data(), slot++);
    writer.Finish();
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_GrabFrame);
BENCHMARK(BM_WriteMovieFrame);
