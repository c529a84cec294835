#include "framework/Random.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<uint32_t> GlobalState{0};

uint32_t NextState(uint32_t state) { return state * 1664525u + 1013904223u; }

}  // namespace

int Random(int n) {
  uint32_t state = GlobalState.load(std::memory_order_relaxed);
  uint32_t next = NextState(state);
  while (!GlobalState.compare_exchange_weak(state, next, std::memory_order_relaxed))
    next = NextState(state);
  if (n <= 0) return 0;
  // The high bits of the state scaled into [0, n): the low bits of this generator are weak.
  return static_cast<int>((static_cast<uint64_t>(next) * static_cast<uint64_t>(n)) >> 32);
}

void Randomize() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  SetRandSeed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

void SetRandSeed(uint32_t Value) { GlobalState.store(Value, std::memory_order_relaxed); }

uint32_t RandSeed() { return GlobalState.load(std::memory_order_relaxed); }
