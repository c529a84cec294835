/*
 * Splits a loop over picture rows into bands and runs them on sleeping worker threads together
 * with the caller. fcForRowBands decides whether the work is large enough; if so, Run posts the
 * job under FMutex, wakes the workers and takes bands itself. FNextBand hands out the bands and
 * FBandsLeft counts the unfinished ones. Run waits for that count to reach 0, so the callback it
 * holds by pointer outlives its last use.
 */
#include "imaging/fcRowBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Below this many pixels a band is not worth waking a thread for.
constexpr int64_t PixelsPerBand = 1 << 15;

int Cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::atomic<int> ThreadSetting{std::min(Cores(), 4)};

// Workers that sleep until a job is posted and then take bands of it until none is left.
// One job runs at a time; the posting thread takes bands too.
class TRowPool {
 public:
  ~TRowPool() {
    {
      std::lock_guard lock(FMutex);
      FStopping = true;
    }
    FWake.notify_all();
    for (std::thread& t : FThreads) t.join();
  }

  void Run(int Rows, int Bands, int Threads, const std::function<void(int, int)>& Work) {
    // Held for the whole job, so Work must not start another pooled job itself.
    std::lock_guard job(FJobMutex);
    {
      std::lock_guard lock(FMutex);
      while (static_cast<int>(FThreads.size()) < Threads - 1)
        FThreads.emplace_back([this] { WorkerLoop(); });
      FWork = &Work;
      FRows = Rows;
      FBands = Bands;
      FNextBand = 0;
      FBandsLeft = Bands;
      FError = nullptr;
      ++FJob;
    }
    FWake.notify_all();
    TakeBands();
    std::unique_lock lock(FMutex);
    FDone.wait(lock, [this] { return FBandsLeft == 0; });
    FWork = nullptr;
    if (FError) std::rethrow_exception(FError);
  }

 private:
  void WorkerLoop() {
    uint64_t seen = 0;
    std::unique_lock lock(FMutex);
    for (;;) {
      // Comparing with seen keeps a worker that found no band left from looping on the same job
      // while FWork is still set.
      FWake.wait(lock, [&] { return FStopping || (FJob != seen && FWork); });
      if (FStopping) return;
      seen = FJob;
      lock.unlock();
      TakeBands();
      lock.lock();
    }
  }

  void TakeBands() {
    for (;;) {
      const std::function<void(int, int)>* work;
      int first, last;
      {
        std::lock_guard lock(FMutex);
        if (!FWork || FNextBand >= FBands) return;
        const int band = FNextBand++;
        work = FWork;
        // Multiplying before dividing leaves no gap or overlap: 10 rows in 4 bands give 0-1, 2-4,
        // 5-6 and 7-9.
        first = static_cast<int>(static_cast<int64_t>(FRows) * band / FBands);
        last = static_cast<int>(static_cast<int64_t>(FRows) * (band + 1) / FBands) - 1;
      }
      try {
        (*work)(first, last);
      } catch (...) {
        // The first exception is kept for Run. A failed band still counts down below, or Run would
        // wait forever.
        std::lock_guard lock(FMutex);
        if (!FError) FError = std::current_exception();
      }
      std::lock_guard lock(FMutex);
      if (--FBandsLeft == 0) FDone.notify_all();
    }
  }

  std::mutex FJobMutex;
  std::mutex FMutex;
  std::condition_variable FWake, FDone;
  std::vector<std::thread> FThreads;
  const std::function<void(int, int)>* FWork = nullptr;
  int FRows = 0, FBands = 0, FNextBand = 0, FBandsLeft = 0;
  uint64_t FJob = 0;
  bool FStopping = false;
  std::exception_ptr FError;
};

TRowPool& Pool() {
  static TRowPool pool;
  return pool;
}

}  // namespace

int fcEffectThreads() { return ThreadSetting.load(std::memory_order_relaxed); }

void fcSetEffectThreads(int Count) {
  ThreadSetting.store(std::clamp(Count, 1, Cores()), std::memory_order_relaxed);
}

void fcForRowBands(int Rows, int Width, const std::function<void(int First, int Last)>& Work) {
  if (Rows <= 0) return;
  const int64_t pixels = static_cast<int64_t>(Rows) * std::max(Width, 1);
  // A picture of 300 by 300 has 90000 pixels, and 90000 / 32768 gives 2, so two threads share it
  // even when four are allowed.
  const int threads = static_cast<int>(std::min<int64_t>({fcEffectThreads(), Rows, pixels / PixelsPerBand}));
  if (threads <= 1) {
    Work(0, Rows - 1);
    return;
  }
  // A few bands per thread even out threads that the machine runs slower.
  Pool().Run(Rows, std::min(Rows, 4 * threads), threads, Work);
}
