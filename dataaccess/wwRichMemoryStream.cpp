// The rich edit controls' content stream.

#include "dataaccess/wwRichMemoryStream.h"

#include <new>
#include <stdexcept>

#include "framework/Exceptions.h"

int64_t TwwRichMemoryStream::Write(const void* Buffer, int64_t Count) {
  // A count of zero or less reserves nothing and goes to the inherited write as it is.
  if (Count > 0) Reserve(Position() + Count);
  return TMemoryStream::Write(Buffer, Count);
}

void TwwRichMemoryStream::SetSize(int64_t NewSize) {
  Reserve(NewSize);
  TMemoryStream::SetSize(NewSize);
  // Reserve never shrinks, so the emptied stream gives its block back here.
  if (NewSize == 0) SetCapacity(0);
}

void TwwRichMemoryStream::Reserve(int64_t NewSize) {
  if (NewSize <= Capacity()) return;
  try {
    // Rounds up to whole steps: 131072 bytes stay one step, 131073 become 262144.
    SetCapacity((NewSize + GrowthStep - 1) / GrowthStep * GrowthStep);
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
}
