// Still frames of a 640 x 480 motion video: the frame at an index in playing order (what each
// tick of a playing movie costs) and at a far index (what a seek of the track bar or a still
// frame of a paused movie costs). And the recording of a 320 x 240 motion movie at 10 frames a
// second: what storing one frame costs, without sound and with the sound of its time slot.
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

// Stores frames of a moving picture into a new movie, with SoundRate samples a second beside
// them (none when 0); the file is removed at the end.
void RecordFrames(benchmark::State& state, int SoundRate) {
  constexpr int width = 320;
  constexpr int height = 240;
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vadoze-bench-record-" + std::to_string(::getpid()) + ".avi");
  // A few pictures of the moving stripes, made beforehand and taken in turn.
  std::vector<std::vector<uint8_t>> pictures(8, std::vector<uint8_t>(size_t{width} * 3 * height));
  for (size_t k = 0; k < pictures.size(); ++k)
    for (size_t i = 0; i < pictures[k].size(); ++i)
      pictures[k][i] = static_cast<uint8_t>((i / 3 % width + k * 8) & 0xF0);
  std::vector<int16_t> sound(static_cast<size_t>(SoundRate / 10));
  for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<int16_t>(i * 97);
  {
    TAviSequenceWriter writer(path.string(), width, height, 100000, SoundRate);
    int64_t slot = 0;
    for (auto _ : state) {
      writer.WriteSound(sound.data(), sound.size());
      writer.WriteFrame(pictures[static_cast<size_t>(slot) % pictures.size()].data(), slot);
      ++slot;
    }
    writer.Finish();
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations());
}

void BM_RecordFrame(benchmark::State& state) { RecordFrames(state, 0); }

void BM_RecordFrameWithSound(benchmark::State& state) { RecordFrames(state, 22050); }

BENCHMARK(BM_RecordFrame);
BENCHMARK(BM_RecordFrameWithSound);

}  // namespace
