// Motion detection: every third composition compares the raw frame byte by byte with the one
// of the last sample.
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "controls/fcShapeButton.h"
#include "framework/Bitmap.h"
#include "framework/Timer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// How many of the first Size bytes of A and B are equal.
size_t EqualBytes(const uint8_t* A, const uint8_t* B, size_t Size) {
  size_t count = 0, i = 0;
#if defined(__SSE2__)
  // Sixteen byte counters at a time, emptied into the total before they can overflow.
  const __m128i zero = _mm_setzero_si128();
  while (Size - i >= 16) {
    const size_t blocks = std::min<size_t>((Size - i) / 16, 255);
    __m128i counters = zero;
    for (size_t k = 0; k < blocks; ++k, i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(a, b));
    }
    const __m128i sums = _mm_sad_epu8(counters, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < Size; ++i) count += A[i] == B[i];
  return count;
}

}  // namespace

bool TFormRozaz::DetectMotion(const uint8_t* Current, const uint8_t* Previous) {
  const auto count = static_cast<float>(EqualBytes(Current, Previous, FMotionFrameSize));
  const float score = count / (static_cast<float>(FMotionFrameSize) + count) * 100.0f;
  if (!(Options().Number("Motion detection Sensibility") > score)) return false;
  fcShapeBtnMotion->SetColor(static_cast<TColor>(0x00FFFF));
  return true;
}

void TFormRozaz::SampleMotion() {
  FFrameCounter = FFrameCounter > 1 ? 0 : FFrameCounter + 1;
  if (FFrameCounter != 1 || !FCaptureBitmap || FCaptureBitmap->Empty()) return;
  // The raw frame as 24-bit rows, padded to four bytes as the bitmap keeps them.
  const int stride = ((FCaptureBitmap->Width() * 24 + 31) / 32) * 4;
  const int size = stride * FCaptureBitmap->Height();
  if (static_cast<int>(FMotionSample.size()) != size) FMotionSample.assign(size, 0);
  FCaptureBitmap->ReadPixels24(FMotionSample.data(), stride);
  if (static_cast<int>(FMotionPrevFrame.size()) == size && FMotionFrameSize == size &&
      DetectMotion(FMotionSample.data(), FMotionPrevFrame.data()))
    StartMotionTimers();
  // A frame of another size starts the comparison over.
  FMotionPrevFrame.swap(FMotionSample);
  FMotionFrameSize = size;
}

void TFormRozaz::StartMotionTimers() {
  TDataModule1* module = DataModule1;
  const double delay = Options().Number("Starting Delay") * 60 * 1000;
  module->TimerMotion->SetInterval(delay == 0 ? 1 : static_cast<unsigned>(delay));
  module->TimerMotion->SetEnabled(true);
  module->TimerMovie->SetEnabled(false);
  module->TimerMovie->SetInterval(
      static_cast<unsigned>(Options().Number("Motion detection Capture video (sec)") * 1000));
  module->TimerMovie->SetEnabled(true);
}
