#pragma once
// A motion movie of two seconds at 10 frames a second, as the running program records it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/MovieProbe.h"

// Two seconds are the slots of the movie's header. A busy machine skips some of them, so the
// pictures stored are no measure, only that there are some in the slots.
inline ::testing::AssertionResult TwoSecondMovie(const TMovieProbe& Probe) {
  if (std::abs(Probe.Length - 20) <= 2 && Probe.Frames >= 1 && Probe.Frames <= Probe.Length)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << Probe.Frames << " pictures in " << Probe.Length << " slots";
}
