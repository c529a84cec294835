/*
 * Mixes a watermark into a frame in place, weighting the two by a fixed opacity or by the mark's
 * own alpha. The sizes are checked and the visible columns worked out once; then each mark row
 * that lands on the frame goes through BlendRow.
 */
#include "pipeline/core/WatermarkBlend.h"

#include <algorithm>

#include "framework/Bitmap.h"

namespace {

// One watermark row of Count pixels onto the frame row; a per pixel or one for all.
void BlendRow(uint8_t* To, const uint8_t* From, const uint8_t* Alpha, int Count, float Opacity) {
  const float perByte = 1.0f / 255.0f;
  for (int i = 0; i < Count; ++i) {
    const float a = Alpha ? static_cast<float>(Alpha[i]) * perByte : Opacity;
    const float rest = 1.0f - a;
    for (int c = 0; c < 3; ++c) {
      const float mixed =
          static_cast<float>(From[3 * i + c]) * a + rest * static_cast<float>(To[3 * i + c]);
      // The cast drops the fraction: mark 200 over frame 101 at 0.5 gives 150.5, stored as 150.
      To[3 * i + c] = static_cast<uint8_t>(mixed);
    }
  }
}

}  // namespace

void BlendWatermark(TBitmap& Frame, TWatermarkImage Mark, int Left, int Top, float Opacity,
                    const std::function<void()>& AfterRow) {
  if (Frame.Empty() || !Mark.Pixels || Mark.Width <= 0 || Mark.Height <= 0) return;
  if (Mark.Pixels->size() < static_cast<size_t>(Mark.Width) * Mark.Height * 3) return;
  // An alpha buffer too short for the picture is not read; Opacity then applies to the whole mark.
  const bool perPixel = Mark.HasAlpha && Mark.Alpha &&
                        Mark.Alpha->size() >= static_cast<size_t>(Mark.Width) * Mark.Height;
  Frame.SetPixelFormat(pf24bit);
  const int w = Frame.Width(), h = Frame.Height();
  const int firstColumn = std::max(0, -Left);
  // With Left 630, a frame 640 wide and a mark 20 wide, columns 0 to 9 are drawn.
  const int lastColumn = std::min(Mark.Width, w - Left);  // one past
  for (int row = 0; row < Mark.Height; ++row) {
    const int y = Top + row;
    if (y >= 0 && y < h && firstColumn < lastColumn) {
      // Both pictures keep their rows bottom-up in the buffers: row 0 is the lowest.
      const size_t markIndex =
          static_cast<size_t>(Mark.Height - 1 - row) * Mark.Width + firstColumn;
      BlendRow(Frame.ScanLine(y) + 3 * (Left + firstColumn), Mark.Pixels->data() + 3 * markIndex,
               perPixel ? Mark.Alpha->data() + markIndex : nullptr, lastColumn - firstColumn,
               Opacity);
    }
    // Runs for rows clipped away too, so the number of calls depends on the mark's height alone.
    if (AfterRow) AfterRow();
  }
  Frame.Changed(&Frame);
}
