/*
 * Stands between a reader and its source so that a test can tell how much was read, or make
 * reading fail; writes and seeks go straight to the source.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "framework/Exceptions.h"
#include "framework/Stream.h"

// Reads another stream and counts the bytes read, or refuses every read.
class TCountingStream : public TStream {
 public:
  TCountingStream(std::unique_ptr<TStream> Source, int64_t* Counter, bool Fail)
      : FSource(std::move(Source)), FCounter(Counter), FFail(Fail) {}
  int64_t Read(void* Buffer, int64_t Count) override {
    // Comes first, so a refused read moves neither source nor counter.
    if (FFail) throw EReadError("Stream read error");
    const int64_t n = FSource->Read(Buffer, Count);
    // Adds what the source returned, not Count, so short reads count correctly; a null counter is
    // skipped.
    if (FCounter) *FCounter += n;
    return n;
  }
  int64_t Write(const void* Buffer, int64_t Count) override {
    return FSource->Write(Buffer, Count);
  }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    return FSource->Seek(Offset, Origin);
  }

 private:
  std::unique_ptr<TStream> FSource;
  int64_t* FCounter;
  bool FFail;
};
