// Effects that change each pixel from its own value, and the alpha blend of a second picture.
// They walk the rows top to bottom, each left to right, and never touch row padding.

#include "imaging/FcBitmap.h"

void TfcBitmap::ApplyMask(TfcPixel Key) {
  static constexpr TfcPixel black{0, 0, 0}, white{255, 255, 255};
  for (int y = 0; y < FHeight; ++y) {
    TfcPixel* row = FRowTable[y];
    for (int x = 0; x < FWidth; ++x) row[x] = row[x] == Key ? black : white;
  }
}
