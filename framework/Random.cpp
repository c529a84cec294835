#include "framework/Random.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<uint32_t> GlobalSeed{0};

uint32_t NextSeed(uint32_t seed) { return seed * 0x08088405u + 1u; }

}  // namespace

int Random(int n) {
  uint32_t seed = GlobalSeed.load(std::memory_order_relaxed);
  uint32_t next = NextSeed(seed);
  while (!GlobalSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed)) next = NextSeed(seed);
  if (n <= 0) return 0;
  // The high bits of the seed scaled into [0, n): the low bits of this generator are weak.
  return static_cast<int>((static_cast<uint64_t>(next) * static_cast<uint64_t>(n)) >> 32);
}

void Randomize() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  SetRandSeed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

void SetRandSeed(uint32_t Seed) { GlobalSeed.store(Seed, std::memory_order_relaxed); }

uint32_t RandSeed() { return GlobalSeed.load(std::memory_order_relaxed); }
