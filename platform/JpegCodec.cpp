#include "platform/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "framework/Exceptions.h"

namespace {

// The library's error manager with the jump point of the call in progress and the text of
// the error that ended it.
struct TJpegError {
  jpeg_error_mgr Manager;  // first, so the library's pointer to it is a pointer to this
  std::jmp_buf Return;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitWithError(j_common_ptr Info) {
  auto* error = reinterpret_cast<TJpegError*>(Info->err);
  Info->err->format_message(Info, error->Message);
  std::longjmp(error->Return, 1);
}

// The library reports lost data (a truncated stream, a damaged segment) as a warning and
// carries on with grey in its place; such a picture is refused instead. Garbage between
// segments and unknown version or transform codes leave the picture whole and pass.
void EmitMessage(j_common_ptr Info, int Level) {
  if (Level >= 0) return;
  const int code = Info->err->msg_code;
  if (code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM) return;
  ExitWithError(Info);
}

void SetUpError(TJpegError& Error) {
  jpeg_std_error(&Error.Manager);
  Error.Manager.error_exit = ExitWithError;
  Error.Manager.emit_message = EmitMessage;
  Error.Message[0] = '\0';
}

// A destination that writes into an encoded stream, growing it when it fills.
struct TStreamDestination {
  jpeg_destination_mgr Manager;  // first, as above
  TJpegStream* Stream;
};

// Camera pictures at the usual qualities take well under one byte for eight pixels; starting
// there spares growing the stream (and copying what it holds) while it is written.
size_t ExpectedSize(const TPixels24View& Picture) {
  return std::max<size_t>(size_t(Picture.Width) * size_t(Picture.Height) / 8, 16 * 1024);
}

void InitDestination(j_compress_ptr Info) {
  auto* dest = reinterpret_cast<TStreamDestination*>(Info->dest);
  dest->Manager.next_output_byte = dest->Stream->data();
  dest->Manager.free_in_buffer = dest->Stream->size();
}

boolean GrowDestination(j_compress_ptr Info) {
  auto* dest = reinterpret_cast<TStreamDestination*>(Info->dest);
  const size_t used = dest->Stream->size();  // called only when the stream is full
  bool grown = true;
  try {
    dest->Stream->resize(used * 2);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 1);
  dest->Manager.next_output_byte = dest->Stream->data() + used;
  dest->Manager.free_in_buffer = dest->Stream->size() - used;
  return TRUE;
}

void TermDestination(j_compress_ptr) {}

// The functions below are the only ones that call into the library. Each sets its own jump
// point and holds nothing with a destructor, so an error jumps back over library frames only.

bool Compress(jpeg_compress_struct* Info, TJpegError* Error, TStreamDestination* Dest,
              const TPixels24View* Picture, int Quality) {
  if (setjmp(Error->Return)) return false;
  jpeg_create_compress(Info);
  Dest->Manager.init_destination = InitDestination;
  Dest->Manager.empty_output_buffer = GrowDestination;
  Dest->Manager.term_destination = TermDestination;
  Info->dest = &Dest->Manager;
  Info->image_width = static_cast<JDIMENSION>(Picture->Width);
  Info->image_height = static_cast<JDIMENSION>(Picture->Height);
  Info->input_components = 3;
  Info->in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(Info);
  jpeg_set_quality(Info, Quality, TRUE);
  jpeg_start_compress(Info, TRUE);
  while (Info->next_scanline < Info->image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(Picture->Data) +
                   static_cast<ptrdiff_t>(Info->next_scanline) * Picture->Stride;
    jpeg_write_scanlines(Info, &row, 1);
  }
  jpeg_finish_compress(Info);
  return true;
}

bool ReadHeader(jpeg_decompress_struct* Info, TJpegError* Error, const uint8_t* Data, size_t Size) {
  if (setjmp(Error->Return)) return false;
  jpeg_create_decompress(Info);
  jpeg_mem_src(Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(Info, TRUE);
  Info->out_color_space = JCS_EXT_BGR;
  return true;
}

// Sets the library's scale to Eighths / 8 and works out the size it then decodes to.
bool ScaleOutput(jpeg_decompress_struct* Info, TJpegError* Error, unsigned Eighths) {
  if (setjmp(Error->Return)) return false;
  Info->scale_num = Eighths;
  Info->scale_denom = 8;
  jpeg_calc_output_dimensions(Info);
  return true;
}

bool Decompress(jpeg_decompress_struct* Info, TJpegError* Error, uint8_t* Pixels, int Stride) {
  if (setjmp(Error->Return)) return false;
  jpeg_start_decompress(Info);
  while (Info->output_scanline < Info->output_height) {
    JSAMPROW row = Pixels + static_cast<size_t>(Info->output_scanline) * Stride;
    jpeg_read_scanlines(Info, &row, 1);
  }
  jpeg_finish_decompress(Info);
  return true;
}

[[noreturn]] void Fail(const char* What, const TJpegError& Error) {
  throw EJPEG(std::string(What) + ": " + (Error.Message[0] ? Error.Message : "unknown error"));
}

int RowStride(int Width) { return (Width * 3 + 3) & ~3; }

// Huffman coding spends at least one bit on every 8 x 8 block of a component its scans
// cover, and a picture needs at least one scan; so a stream shorter than one bit per block
// of its smallest component cannot hold the picture its header announces.
bool FarTooShort(const jpeg_decompress_struct& Info, size_t Size) {
  uint64_t fewestBlocks = UINT64_MAX;
  for (int c = 0; c < Info.num_components; ++c) {
    const jpeg_component_info& component = Info.comp_info[c];
    fewestBlocks = std::min<uint64_t>(
        fewestBlocks, uint64_t{component.width_in_blocks} * component.height_in_blocks);
  }
  return uint64_t{Size} * 8 < fewestBlocks;
}

[[noreturn]] void Refuse(const jpeg_decompress_struct& Info, const std::string& Why) {
  throw EJPEG("Cannot decode the JPEG picture: " + std::to_string(Info.image_width) + " x " +
              std::to_string(Info.image_height) + " pixels " + Why);
}

// Fresh pages about to be written are faulted in with one call: taken one at a time, as the
// first write to each page does, a fault costs tens of microseconds on some virtual machines.
// Pages already there cost a look each.
void PopulateForWriting(void* Data, size_t Size) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(Data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(Data) + Size) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

// Each buffer carries its capacity in a header before the bytes it hands out.
constexpr size_t kHeader = alignof(std::max_align_t);

size_t Capacity(void* Buffer) {
  size_t capacity = 0;
  std::memcpy(&capacity, static_cast<uint8_t*>(Buffer) - kHeader, sizeof capacity);
  return capacity;
}

// A buffer from the system, or nullptr.
void* NewBuffer(size_t Size) {
  auto* block = static_cast<uint8_t*>(std::malloc(kHeader + Size));
  if (!block) return nullptr;
  std::memcpy(block, &Size, sizeof Size);
  return block + kHeader;
}

void FreeBuffer(void* Buffer) { std::free(static_cast<uint8_t*>(Buffer) - kHeader); }

// The buffers of freed streams, kept for the next ones. The program encodes a few pictures at a
// time at most, so a few buffers serve it; one for a picture far beyond the video sizes is let
// go.
class TKeptBuffers {
 public:
  static constexpr size_t kLargest = size_t{8} << 20;
  static constexpr size_t kMostKept = 8;

  // The smallest kept buffer of at least Size bytes, or nullptr.
  void* Take(size_t Size) {
    std::lock_guard lock(FLock);
    auto best = FBuffers.end();
    for (auto it = FBuffers.begin(); it != FBuffers.end(); ++it)
      if (Capacity(*it) >= Size && (best == FBuffers.end() || Capacity(*it) < Capacity(*best)))
        best = it;
    if (best == FBuffers.end()) return nullptr;
    void* buffer = *best;
    FBuffers.erase(best);
    return buffer;
  }
  size_t Largest() {
    std::lock_guard lock(FLock);
    size_t largest = 0;
    for (void* buffer : FBuffers) largest = std::max(largest, Capacity(buffer));
    return largest;
  }
  void Give(void* Buffer) {
    if (Capacity(Buffer) <= kLargest) {
      std::lock_guard lock(FLock);
      if (FBuffers.size() < kMostKept) {
        FBuffers.push_back(Buffer);
        return;
      }
    }
    FreeBuffer(Buffer);
  }

 private:
  std::mutex FLock;
  std::vector<void*> FBuffers;
};

// Never destroyed: a stream freed while the program's statics are torn down still gives its
// buffer back.
TKeptBuffers& KeptBuffers() {
  static auto* buffers = new TKeptBuffers;
  return *buffers;
}

}  // namespace

TPixels24 TPixels24::Blank(int AWidth, int AHeight) {
  TPixels24 picture;
  if (AWidth <= 0 || AHeight <= 0) return picture;
  picture.Width = AWidth;
  picture.Height = AHeight;
  picture.Stride = RowStride(AWidth);
  picture.Bytes.assign(static_cast<size_t>(picture.Stride) * AHeight, 255);
  return picture;
}

TPixels24 TPixels24::Copy(const TPixels24View& Picture) {
  TPixels24 picture;
  if (!Picture.Data || Picture.Width <= 0 || Picture.Height <= 0) return picture;
  picture.Width = Picture.Width;
  picture.Height = Picture.Height;
  picture.Stride = RowStride(Picture.Width);
  const size_t size = static_cast<size_t>(picture.Stride) * Picture.Height;
  if (Picture.Stride == picture.Stride) {
    picture.Bytes.assign(Picture.Data, Picture.Data + size);
    return picture;
  }
  picture.Bytes.reserve(size);
  const size_t used = static_cast<size_t>(Picture.Width) * 3;
  for (int y = 0; y < Picture.Height; ++y) {
    const uint8_t* row = Picture.Data + static_cast<ptrdiff_t>(y) * Picture.Stride;
    picture.Bytes.insert(picture.Bytes.end(), row, row + used);
    picture.Bytes.resize(picture.Bytes.size() + (picture.Stride - used), 255);
  }
  return picture;
}

void* TakeJpegBuffer(size_t Size) {
  if (void* kept = KeptBuffers().Take(Size)) return kept;
  void* buffer = NewBuffer(Size);
  if (!buffer) throw std::bad_alloc();
  PopulateForWriting(buffer, Size);
  return buffer;
}

void GiveJpegBuffer(void* Buffer) noexcept {
  if (Buffer) KeptBuffers().Give(Buffer);
}

TJpegStream EncodeJpeg(const TPixels24View& Picture, int Quality) {
  if (!Picture.Data || Picture.Width <= 0 || Picture.Height <= 0)
    throw EJPEG("Cannot encode an empty picture as JPEG");
  if (Picture.Width > JPEG_MAX_DIMENSION || Picture.Height > JPEG_MAX_DIMENSION)
    throw EJPEG("The picture is too large for JPEG");
  jpeg_compress_struct info{};
  TJpegError error;
  SetUpError(error);
  info.err = &error.Manager;
  // The largest kept buffer, whole: it has held the streams before this one.
  TJpegStream stream;
  stream.resize(std::max(ExpectedSize(Picture), KeptBuffers().Largest()));
  TStreamDestination dest{};
  dest.Stream = &stream;
  const bool done = Compress(&info, &error, &dest, &Picture,
                             Quality < 1     ? 1
                             : Quality > 100 ? 100
                                             : Quality);
  const size_t size = stream.size() - dest.Manager.free_in_buffer;
  jpeg_destroy_compress(&info);
  if (!done) Fail("Cannot encode the picture as JPEG", error);
  stream.resize(size);
  return stream;
}

void PrepareJpegEncoding(int Width, int Height) {
  try {
    EncodeJpeg(TPixels24::Blank(16, 16).View(), 75);
  } catch (const EJPEG&) {
    return;  // the first real encoding meets the failure and reports it
  }
  if (Width <= 0 || Height <= 0) return;
  // One byte a pixel: more than a camera picture of that size takes at the usual qualities.
  const size_t generous = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  if (generous > TKeptBuffers::kLargest) return;
  void* buffer = KeptBuffers().Take(generous);
  if (!buffer) {
    buffer = NewBuffer(generous);
    if (!buffer) return;
    // Written, not only populated: on some virtual machines the first write to a page still
    // costs several microseconds after the kernel has mapped it.
    PopulateForWriting(buffer, generous);
    std::memset(buffer, 0, generous);
  }
  KeptBuffers().Give(buffer);
}

namespace {

// A decompressor with the header of a stream read and checked: whatever DecodeJpeg refuses
// from the header alone is refused before any picture is reserved.
class TJpegReader {
 public:
  TJpegReader(const uint8_t* Data, size_t Size, int64_t MaxPixels) {
    if (!Data || Size == 0) throw EJPEG("Cannot decode the JPEG picture: the data is empty");
    SetUpError(FError);
    FInfo.err = &FError.Manager;
    if (!ReadHeader(&FInfo, &FError, Data, Size)) Fail("Cannot decode the JPEG picture", FError);
    if (int64_t{FInfo.image_width} * FInfo.image_height > std::min(MaxPixels, kMaxJpegPixels))
      Refuse(FInfo, "is too large");
    // Arithmetic coding gives no such floor (a flat picture of any size fits in a few bytes);
    // pictures are written with Huffman coding all but everywhere, so it is refused instead.
    if (FInfo.arith_code)
      throw EJPEG("Cannot decode the JPEG picture: arithmetic coding is not supported");
    if (FarTooShort(FInfo, Size)) Refuse(FInfo, "do not fit in " + std::to_string(Size) + " bytes");
  }
  TJpegReader(const TJpegReader&) = delete;
  TJpegReader& operator=(const TJpegReader&) = delete;

  int Width() const { return static_cast<int>(FInfo.image_width); }
  int Height() const { return static_cast<int>(FInfo.image_height); }

  // The picture at Eighths / 8 of its size (1 to 8), as the library scales it while it decodes.
  TPixels24 Decode(unsigned Eighths) {
    if (!ScaleOutput(&FInfo, &FError, Eighths)) Fail("Cannot decode the JPEG picture", FError);
    TPixels24 picture = TPixels24::Blank(static_cast<int>(FInfo.output_width),
                                         static_cast<int>(FInfo.output_height));
    if (!Decompress(&FInfo, &FError, picture.Bytes.data(), picture.Stride))
      Fail("Cannot decode the JPEG picture", FError);
    return picture;
  }

 private:
  // Released however the reader ends, a refusal in its constructor included.
  struct TDecompressor {
    jpeg_decompress_struct Info{};
    ~TDecompressor() { jpeg_destroy_decompress(&Info); }
  };

  TJpegError FError;
  TDecompressor FDecompressor;
  jpeg_decompress_struct& FInfo = FDecompressor.Info;
};

// Each pixel of the result is the mean of the block of Picture's pixels it covers: every
// pixel of the picture counts, so fine detail turns to its mean colour rather than shimmer.
TPixels24 AverageDown(const TPixels24& Picture, int Width, int Height) {
  TPixels24 result = TPixels24::Blank(Width, Height);
  for (int y = 0; y < Height; ++y) {
    const int top = static_cast<int>(int64_t{y} * Picture.Height / Height);
    const int bottom =
        std::max(top + 1, static_cast<int>(int64_t{y + 1} * Picture.Height / Height));
    uint8_t* out = result.Row(y);
    for (int x = 0; x < Width; ++x) {
      const int left = static_cast<int>(int64_t{x} * Picture.Width / Width);
      const int right =
          std::max(left + 1, static_cast<int>(int64_t{x + 1} * Picture.Width / Width));
      uint32_t sum[3] = {0, 0, 0};
      for (int v = top; v < bottom; ++v) {
        const uint8_t* in = Picture.Row(v) + 3 * left;
        for (int u = left; u < right; ++u, in += 3)
          for (int c = 0; c < 3; ++c) sum[c] += in[c];
      }
      const uint32_t count = static_cast<uint32_t>((bottom - top) * (right - left));
      for (int c = 0; c < 3; ++c)
        out[3 * x + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return result;
}

}  // namespace

TPixels24 DecodeJpeg(const uint8_t* Data, size_t Size, int64_t MaxPixels) {
  TJpegReader reader(Data, Size, MaxPixels);
  return reader.Decode(8);
}

TPixels24 DecodeJpegToFit(const uint8_t* Data, size_t Size, int FitWidth, int FitHeight,
                          int64_t MaxPixels) {
  TJpegReader reader(Data, Size, MaxPixels);
  const int width = reader.Width(), height = reader.Height();
  if (FitWidth <= 0 || FitHeight <= 0 || (width <= FitWidth && height <= FitHeight))
    return reader.Decode(8);
  // The side that fills its bound sets the scale; the other follows, rounded, at least 1.
  int fitWidth = FitWidth, fitHeight = FitHeight;
  if (int64_t{width} * FitHeight > int64_t{height} * FitWidth)
    fitHeight = std::max(1, static_cast<int>((int64_t{height} * FitWidth + width / 2) / width));
  else
    fitWidth = std::max(1, static_cast<int>((int64_t{width} * FitHeight + height / 2) / height));
  // The library rounds a scaled side up: the smallest scale whose sides reach the fitted ones.
  unsigned eighths = 1;
  while (eighths < 8 && (int64_t{width} * eighths < int64_t{fitWidth} * 8 ||
                         int64_t{height} * eighths < int64_t{fitHeight} * 8))
    ++eighths;
  TPixels24 scaled = reader.Decode(eighths);
  if (scaled.Width == fitWidth && scaled.Height == fitHeight) return scaled;
  return AverageDown(scaled, fitWidth, fitHeight);
}
