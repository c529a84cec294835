// Still frames of a 640 x 480 motion video: the frame at an index in playing order (what each
// tick of a playing movie costs) and at a far index (what a seek of the track bar or a still
// frame of a paused movie costs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "framework/Bitmap.h"
#include "platform/AviSequenceWriter.h"
#include "platform/AviStillFrames.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 50;

// A movie of moving stripes, made once for the process and removed at its end.
struct TBenchMovie {
  std::filesystem::path Path = std::filesystem::temp_directory_path() /
                               ("vadoze-bench-media-" + std::to_string(::getpid()) + ".avi");
  TBenchMovie() {
    TAviSequenceWriter writer(Path.string(), kWidth, kHeight, 100000);
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * 3 * kHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i / 3 % kWidth + frame * 8) & 0xF0);
      writer.WriteFrame(pixels.data(), frame);
    }
    writer.Finish();
  }
  ~TBenchMovie() { std::filesystem::remove(Path); }
};

std::string Movie() {
  static const TBenchMovie movie;
  return movie.Path.string();
}

// Reads frames of the movie, each Step frames on from the one before (round the end).
void ReadFrames(benchmark::State& state, int Step) {
  TAviStillFrames movie(Movie());
  TBitmap frame;
  int index = 0;
  for (auto _ : state) {
    movie.GetFrame(index, frame);
    index = (index + Step) % kFrames;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NextFrame(benchmark::State& state) { ReadFrames(state, 1); }

void BM_SeekFrame(benchmark::State& state) { ReadFrames(state, kFrames / 2 + 1); }

BENCHMARK(BM_NextFrame);
BENCHMARK(BM_SeekFrame);

}  // namespace
