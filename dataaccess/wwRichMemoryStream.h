#pragma once
// TwwRichMemoryStream: the memory stream every rich-text load and save of the rich edit
// controls goes through. It grows in steps of 128 KB, so that a large text is not moved
// again and again while it is written.

#include <cstdint>

#include "framework/Stream.h"

class TwwRichMemoryStream : public TMemoryStream {
  FW_CLASS(TwwRichMemoryStream, TMemoryStream)
 public:
  static constexpr int64_t GrowthStep = 131072;

  int64_t Write(const void* Buffer, int64_t Count) override;
  void SetSize(int64_t NewSize) override;

 private:
  // Makes room for NewSize bytes, rounded up to the growth step; raises EStreamError when
  // the memory cannot be had.
  void Reserve(int64_t NewSize);
};
