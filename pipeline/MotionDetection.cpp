// Motion detection: every third composition compares the raw frame byte by byte with the one
// of the last sample.
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "controls/fcShapeButton.h"
#include "framework/Bitmap.h"
#include "framework/Timer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

#if defined(__x86_64__)
// The same count 32 bytes at a time, for processors that have AVX2: memcmp runs at that width,
// and at half of it the count takes twice its time. Two counters, each emptied before its
// bytes can overflow, keep two compares in flight.
__attribute__((target("avx2"))) size_t EqualBytesWide(const uint8_t* A, const uint8_t* B,
                                                      size_t Size, size_t& Done) {
  size_t count = 0, i = 0;
  const __m256i zero = _mm256_setzero_si256();
  while (Size - i >= 64) {
    const size_t pairs = std::min<size_t>((Size - i) / 64, 255);
    __m256i first = zero, second = zero;
    for (size_t k = 0; k < pairs; ++k, i += 64) {
      const auto* a = reinterpret_cast<const __m256i*>(A + i);
      const auto* b = reinterpret_cast<const __m256i*>(B + i);
      first =
          _mm256_sub_epi8(first, _mm256_cmpeq_epi8(_mm256_loadu_si256(a), _mm256_loadu_si256(b)));
      second = _mm256_sub_epi8(
          second, _mm256_cmpeq_epi8(_mm256_loadu_si256(a + 1), _mm256_loadu_si256(b + 1)));
    }
    const __m256i sums =
        _mm256_add_epi64(_mm256_sad_epu8(first, zero), _mm256_sad_epu8(second, zero));
    count += static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }
  Done = i;
  return count;
}
#endif

// How many of the first Size bytes of A and B are equal.
size_t EqualBytes(const uint8_t* A, const uint8_t* B, size_t Size) {
  size_t count = 0, i = 0;
#if defined(__x86_64__)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) count = EqualBytesWide(A, B, Size, i);
#endif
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
