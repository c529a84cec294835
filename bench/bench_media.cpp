// Still frames of a 640 x 480 motion video: the frame at an index in playing order (what each
// tick of a playing movie costs), at a far index (what a seek of the track bar or a still
// frame of a paused movie costs) and just after a skipped slot of a movie with sound. And
// the recording of a 320 x 240 motion movie at 10 frames a second: what the sound of its
// time slot adds to storing one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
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

// The processor time this thread has used: what the work itself cost, whatever else the
// machine runs meanwhile.
std::chrono::nanoseconds ThreadTime() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A motion movie with sound as a busy machine records it: the slot before every fifth one
// has no picture, and the sound of each slot is handed over before its frame.
constexpr int kGapEvery = 5;
constexpr int kSoundRate = 22050;

struct TGapMovie {
  std::filesystem::path Path = std::filesystem::temp_directory_path() /
                               ("vadoze-bench-gaps-" + std::to_string(::getpid()) + ".avi");
  TGapMovie() {
    TAviSequenceWriter writer(Path.string(), kWidth, kHeight, 100000, kSoundRate);
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * 3 * kHeight);
    const std::vector<int16_t> sound(kSoundRate / 10, 0);
    for (int slot = 0; slot < kFrames; ++slot) {
      writer.WriteSound(sound.data(), sound.size());
      if (slot % kGapEvery == kGapEvery - 1) continue;
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i / 3 % kWidth + slot * 8) & 0xF0);
      writer.WriteFrame(pixels.data(), slot);
    }
    writer.Finish();
  }
  ~TGapMovie() { std::filesystem::remove(Path); }
};

// A step of the track bar to the still just after a skipped slot, against a step to a still
// after a slot with a picture, taken in turn over the whole movie; each is charged the
// processor time it took. The counters give both in milliseconds and their ratio; the goal
// is a step after a gap within 3 times an ordinary step.
void BM_StillAfterGap(benchmark::State& state) {
  static const TGapMovie gapMovie;
  TAviStillFrames movie(gapMovie.Path.string());
  TBitmap frame;
  std::chrono::nanoseconds afterGap{0}, ordinary{0};
  int64_t steps = 0;
  for (auto _ : state) {
    const int gapEnd = static_cast<int>(steps % (kFrames / kGapEvery - 1) + 1) * kGapEvery;
    const auto start = ThreadTime();
    movie.GetFrame(gapEnd, frame);
    const auto between = ThreadTime();
    movie.GetFrame(gapEnd + 1, frame);
    afterGap += between - start;
    ordinary += ThreadTime() - between;
    ++steps;
  }
  const double count = static_cast<double>(std::max<int64_t>(steps, 1));
  const double gapMs = std::chrono::duration<double, std::milli>(afterGap).count() / count;
  const double plainMs = std::chrono::duration<double, std::milli>(ordinary).count() / count;
  state.counters["after_gap_ms"] = gapMs;
  state.counters["ordinary_ms"] = plainMs;
  state.counters["after_gap_ratio"] = plainMs > 0 ? gapMs / plainMs : 0;
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StillAfterGap);

// One movie being recorded: a new file with SoundRate samples a second beside the frames
// (none when 0), removed at the end, and the thread time spent storing its frames.
struct TRecording {
  static constexpr int Width = 320;
  static constexpr int Height = 240;
  std::filesystem::path Path;
  TAviSequenceWriter Writer;
  std::vector<int16_t> Sound;
  std::chrono::nanoseconds Spent{0};

  explicit TRecording(int SoundRate)
      : Path(std::filesystem::temp_directory_path() /
             ("vadoze-bench-record-" + std::to_string(::getpid()) + "-" +
              std::to_string(SoundRate) + ".avi")),
        Writer(Path.string(), Width, Height, 100000, SoundRate),
        Sound(static_cast<size_t>(SoundRate / 10)) {
    for (size_t i = 0; i < Sound.size(); ++i) Sound[i] = static_cast<int16_t>(i * 97);
  }
  ~TRecording() { std::filesystem::remove(Path); }

  // Stores the frame of time slot Slot with the sound of its slot.
  void Store(const std::vector<uint8_t>& Picture, int64_t Slot) {
    const auto start = ThreadTime();
    Writer.WriteSound(Sound.data(), Sound.size());
    Writer.WriteFrame(Picture.data(), Slot);
    Spent += ThreadTime() - start;
  }
};

// What sound adds to storing a frame of a 320 x 240 movie at 10 frames a second (2205
// samples a frame at 22050 Hz). The two movies are recorded side by side, a frame of each in
// turn and in alternating order, so both meet the same load of the machine; each is charged
// the processor time of its own thread spent on it. The counters give the cost of a frame
// without and with sound, in microseconds, and what sound adds, in per cent.
void BM_RecordFrameSoundCost(benchmark::State& state) {
  // A few pictures of the moving stripes, made beforehand and taken in turn.
  std::vector<std::vector<uint8_t>> pictures(
      8, std::vector<uint8_t>(size_t{TRecording::Width} * 3 * TRecording::Height));
  for (size_t k = 0; k < pictures.size(); ++k)
    for (size_t i = 0; i < pictures[k].size(); ++i)
      pictures[k][i] = static_cast<uint8_t>((i / 3 % TRecording::Width + k * 8) & 0xF0);
  TRecording silent(0), withSound(22050);
  int64_t slot = 0;
  for (auto _ : state) {
    const std::vector<uint8_t>& picture = pictures[static_cast<size_t>(slot) % pictures.size()];
    TRecording& first = slot % 2 ? silent : withSound;
    TRecording& second = slot % 2 ? withSound : silent;
    first.Store(picture, slot);
    second.Store(picture, slot);
    ++slot;
  }
  silent.Writer.Finish();
  withSound.Writer.Finish();
  const double frames = static_cast<double>(std::max<int64_t>(slot, 1));
  const double without = std::chrono::duration<double, std::micro>(silent.Spent).count() / frames;
  const double with = std::chrono::duration<double, std::micro>(withSound.Spent).count() / frames;
  state.counters["without_us"] = without;
  state.counters["with_us"] = with;
  state.counters["sound_adds_pct"] = without > 0 ? 100 * (with - without) / without : 0;
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RecordFrameSoundCost)->MinTime(2);

}  // namespace
