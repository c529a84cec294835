#pragma once
// JPEG encoding and decoding of 24-bit pictures through the libjpeg API.
//
// Pictures travel as plain pixel buffers: 24 bits per pixel, blue-green-red, top row first,
// rows a stride apart. The framework bitmap in the 24-bit format and the effects bitmap both
// hold their pixels that way, so either can be handed over without a copy.
//
// Library errors never unwind through the library: each library call runs under its own
// jump point in a frame that holds no C++ object, and a failure comes back as EJPEG.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// A 24-bit picture held by someone else: Height rows Stride bytes apart, each starting with
// Width blue-green-red triples. A negative Stride walks a bottom-up picture from its top row.
struct TPixels24View {
  const uint8_t* Data = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
};

// A 24-bit picture of its own, rows padded to a multiple of 4 bytes.
struct TPixels24 {
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  std::vector<uint8_t> Bytes;

  // A white picture of that size; a side of 0 or less gives an empty one.
  static TPixels24 Blank(int AWidth, int AHeight);
  // A copy of Picture's pixels (empty for an empty one), written once: no fill before them.
  static TPixels24 Copy(const TPixels24View& Picture);
  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint8_t* Row(int Y) { return Bytes.data() + static_cast<size_t>(Y) * Stride; }
  const uint8_t* Row(int Y) const { return Bytes.data() + static_cast<size_t>(Y) * Stride; }
  TPixels24View View() const { return {Bytes.data(), Width, Height, Stride}; }
};

// The largest picture DecodeJpeg accepts, in pixels: a stream can announce any size in a few
// bytes, and a hostile one must not make the program reserve gigabytes.
inline constexpr int64_t kMaxJpegPixels = int64_t{1} << 27;

// The memory of encoded streams comes out of buffers the encoder keeps and goes back to them
// when a stream is freed: a buffer of a picture's size is fresh pages when it comes from the
// system, and writing fresh pages costs more than encoding into them on some virtual machines.
// A freed buffer serves the next stream, whichever thread encodes it. Any thread.
void* TakeJpegBuffer(size_t Size);
void GiveJpegBuffer(void* Buffer) noexcept;

// Elements are left unset when a stream grows: the encoder writes them at once.
template <class T>
struct TJpegBufferAllocator {
  using value_type = T;
  TJpegBufferAllocator() = default;
  template <class U>
  TJpegBufferAllocator(const TJpegBufferAllocator<U>&) noexcept {}
  T* allocate(size_t Count) { return static_cast<T*>(TakeJpegBuffer(Count * sizeof(T))); }
  void deallocate(T* Buffer, size_t) noexcept { GiveJpegBuffer(Buffer); }
  template <class U>
  void construct(U* Element) noexcept {
    ::new (static_cast<void*>(Element)) U;
  }
  template <class U, class... TArgs>
  void construct(U* Element, TArgs&&... Args) {
    ::new (static_cast<void*>(Element)) U(std::forward<TArgs>(Args)...);
  }
  friend bool operator==(const TJpegBufferAllocator&, const TJpegBufferAllocator&) { return true; }
};

// An encoded stream. A holder that keeps one for long copies it into memory of its own, so the
// kept buffers stay free for the next encodings.
using TJpegStream = std::vector<uint8_t, TJpegBufferAllocator<uint8_t>>;

// A baseline JFIF stream of Picture at Quality, taken into 1..100. Raises EJPEG for an empty
// picture or when the library fails.
TJpegStream EncodeJpeg(const TPixels24View& Picture, int Quality);

// Readies encoding for pictures of Width x Height before the first one comes: a throwaway
// encoding of a small picture loads and binds the library's code, and a buffer for a picture of
// that size is made, written through once and kept for whichever thread encodes next. Any
// thread; meant for a helper thread, off the path of the first picture.
void PrepareJpegEncoding(int Width, int Height);

// The picture of a JPEG stream in 24 bits (a grey picture comes out in grey colours). Raises
// EJPEG for anything that is not a whole JPEG stream: no JPEG at all, corrupt or truncated
// data, a colour space without a conversion to 24 bits, a picture over MaxPixels (a caller
// that knows a lower bound, such as the largest video size, passes it). A size the data is
// far too short for is refused from the header, before the picture is reserved.
TPixels24 DecodeJpeg(const uint8_t* Data, size_t Size, int64_t MaxPixels = kMaxJpegPixels);

// The picture of a JPEG stream made to fit inside FitWidth x FitHeight with its proportions
// kept; one that fits already (or a bound of 0 or less) keeps its own size. The library
// decodes at the smallest of its scales (1/8 to 1) that still covers the fitted size, so a
// picture far larger than the bound is never held whole, and the rest is averaged down.
// Refuses what DecodeJpeg refuses, from the picture's own size.
TPixels24 DecodeJpegToFit(const uint8_t* Data, size_t Size, int FitWidth, int FitHeight,
                          int64_t MaxPixels = kMaxJpegPixels);
