#pragma once
// A watermark for end-to-end runs: a 40 x 32 PNG, opaque blue on its left half and clear
// yellow on its right, stamped with its top left corner at (200, 150) of the picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Base64.h"
#include "tests/e2e/ProgramRun.h"

// Writes the watermark into Run's program folder; answers the settings rows that stamp it.
inline std::vector<TSetting> StampedWatermark(const TProgramRun& Run) {
  Run.WriteFile(
      "mark.png",
      *DecodeBase64("iVBORw0KGgoAAAANSUhEUgAAACgAAAAgCAYAAABgrToAAAAANUlEQVR42u3OwQ0AAAgCMfZfGuMO"
                    "+ivJfUmTtJfdvmUHCAgICAgICAgICAgICAgICAgI+AMcU+/2iEVSeVQAAAAASUVORK5CYII="));
  return {{"Options", "Picture file", (Run.Folder() / "mark.png").string()},
          {"Options", "Enable picture stamp", "True"},
          {"Options", "Picture horisontal placement", "200"},
          {"Options", "Picture vertical placement", "150"}};
}

// A point inside the watermark's opaque half.
constexpr int kWatermarkBlueX = 210;
constexpr int kWatermarkBlueY = 166;

// Whether the blue, green and red bytes at Pixel show the watermark's opaque blue, within
// what JPEG keeps of a colour.
inline testing::AssertionResult ShowsWatermarkBlue(const uint8_t* Pixel) {
  if (Pixel[0] > 200 && Pixel[1] < 60 && Pixel[2] < 60) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "blue, green, red " << int{Pixel[0]} << ", " << int{Pixel[1]} << ", " << int{Pixel[2]};
}
