#pragma once
// The process-wide pseudo-random generator. Every caller draws from the same sequence,
// so a test that sets its state with SetRandSeed sees the same numbers every run.

#include <cstdint>

// A uniform integer with 0 <= value < n; 0 for n <= 0.
int Random(int n);
// Starts the generator from the clock.
void Randomize();
void SetRandSeed(uint32_t Value);
uint32_t RandSeed();
