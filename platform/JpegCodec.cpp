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

// A destination that grows one malloc'd buffer; the buffer is always reachable from here, so
// it is kept or released whatever happens.
struct TGrowingDestination {
  jpeg_destination_mgr Manager;  // first, as above
  JOCTET* Buffer;
  size_t Capacity;
};

// Fresh pages about to be written are faulted in with one call: taken one at a time, as the
// first write to each page does, a fault costs tens of microseconds on some virtual machines,
// some twenty times what populating the range costs. Pages already there cost a look each.
void PopulateForWriting(void* Data, size_t Size) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(Data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(Data) + Size) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

// Camera pictures at the usual qualities take well under one byte for eight pixels; starting
// there spares growing the buffer (and copying what it holds) while the stream is written.
size_t ExpectedSize(const jpeg_compress_struct& Info) {
  return std::max<size_t>(size_t{Info.image_width} * Info.image_height / 8, 16 * 1024);
}

void InitDestination(j_compress_ptr Info) {
  auto* dest = reinterpret_cast<TGrowingDestination*>(Info->dest);
  const size_t capacity = ExpectedSize(*Info);
  if (dest->Capacity < capacity) {
    auto* bigger = static_cast<JOCTET*>(std::realloc(dest->Buffer, capacity));
    if (!bigger) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
    PopulateForWriting(bigger + dest->Capacity, capacity - dest->Capacity);
    dest->Buffer = bigger;
    dest->Capacity = capacity;
  }
  dest->Manager.next_output_byte = dest->Buffer;
  dest->Manager.free_in_buffer = dest->Capacity;
}

boolean GrowDestination(j_compress_ptr Info) {
  auto* dest = reinterpret_cast<TGrowingDestination*>(Info->dest);
  const size_t used = dest->Capacity;  // called only when the buffer is full
  auto* bigger = static_cast<JOCTET*>(std::realloc(dest->Buffer, used * 2));
  if (!bigger) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 1);
  PopulateForWriting(bigger + used, used);
  dest->Buffer = bigger;
  dest->Capacity = used * 2;
  dest->Manager.next_output_byte = dest->Buffer + used;
  dest->Manager.free_in_buffer = dest->Capacity - used;
  return TRUE;
}

void TermDestination(j_compress_ptr) {}

// The functions below are the only ones that call into the library. Each sets its own jump
// point and holds nothing with a destructor, so an error jumps back over library frames only.

bool Compress(jpeg_compress_struct* Info, TJpegError* Error, TGrowingDestination* Dest,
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

// The output buffers of finished encodings, kept for the next ones: a buffer of this size comes
// from the system as fresh pages and goes back to it when freed, so a new one each time would
// make every encoding pay for faulting its pages in. They are shared by every thread, so the
// program holds only as many as it encodes at once, and a buffer made ahead of time serves
// whichever thread encodes first. One for a picture far beyond the video sizes is let go.
class TKeptOutputs {
 public:
  static constexpr size_t kLargest = size_t{8} << 20;
  struct TOutput {
    JOCTET* Buffer = nullptr;
    size_t Capacity = 0;
  };

  // The largest kept buffer, or none.
  TOutput Take() {
    std::lock_guard lock(FLock);
    if (FOutputs.empty()) return {};
    const auto largest = std::max_element(
        FOutputs.begin(), FOutputs.end(),
        [](const TOutput& A, const TOutput& B) { return A.Capacity < B.Capacity; });
    const TOutput output = *largest;
    FOutputs.erase(largest);
    return output;
  }
  void Give(TOutput Output) {
    if (Output.Capacity > kLargest) {
      std::free(Output.Buffer);
      return;
    }
    std::lock_guard lock(FLock);
    FOutputs.push_back(Output);
  }
  ~TKeptOutputs() {
    for (const TOutput& output : FOutputs) std::free(output.Buffer);
  }

 private:
  std::mutex FLock;
  std::vector<TOutput> FOutputs;
};

TKeptOutputs& KeptOutputs() {
  static TKeptOutputs outputs;
  return outputs;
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

std::vector<uint8_t> EncodeJpeg(const TPixels24View& Picture, int Quality) {
  if (!Picture.Data || Picture.Width <= 0 || Picture.Height <= 0)
    throw EJPEG("Cannot encode an empty picture as JPEG");
  if (Picture.Width > JPEG_MAX_DIMENSION || Picture.Height > JPEG_MAX_DIMENSION)
    throw EJPEG("The picture is too large for JPEG");
  jpeg_compress_struct info{};
  TJpegError error;
  SetUpError(error);
  info.err = &error.Manager;
  const TKeptOutputs::TOutput kept = KeptOutputs().Take();
  TGrowingDestination dest{};
  dest.Buffer = kept.Buffer;
  dest.Capacity = kept.Capacity;
  const bool done = Compress(&info, &error, &dest, &Picture,
                             Quality < 1     ? 1
                             : Quality > 100 ? 100
                                             : Quality);
  const size_t size = dest.Capacity - dest.Manager.free_in_buffer;
  std::vector<uint8_t> result;
  if (done) {
    result.reserve(size);
    PopulateForWriting(result.data(), size);
    result.assign(dest.Buffer, dest.Buffer + size);
  }
  jpeg_destroy_compress(&info);
  KeptOutputs().Give({dest.Buffer, dest.Capacity});
  if (!done) Fail("Cannot encode the picture as JPEG", error);
  return result;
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
  TKeptOutputs::TOutput output = KeptOutputs().Take();
  if (output.Capacity < generous && generous <= TKeptOutputs::kLargest) {
    if (auto* bigger = static_cast<JOCTET*>(std::realloc(output.Buffer, generous))) {
      PopulateForWriting(bigger + output.Capacity, generous - output.Capacity);
      output = {bigger, generous};
    }
  }
  KeptOutputs().Give(output);
}

TPixels24 DecodeJpeg(const uint8_t* Data, size_t Size, int64_t MaxPixels) {
  if (!Data || Size == 0) throw EJPEG("Cannot decode the JPEG picture: the data is empty");
  jpeg_decompress_struct info{};
  TJpegError error;
  SetUpError(error);
  info.err = &error.Manager;
  struct TRelease {
    jpeg_decompress_struct* Info;
    ~TRelease() { jpeg_destroy_decompress(Info); }
  } release{&info};
  if (!ReadHeader(&info, &error, Data, Size)) Fail("Cannot decode the JPEG picture", error);
  if (int64_t{info.image_width} * info.image_height > std::min(MaxPixels, kMaxJpegPixels))
    Refuse(info, "is too large");
  // Arithmetic coding gives no such floor (a flat picture of any size fits in a few bytes);
  // pictures are written with Huffman coding all but everywhere, so it is refused instead.
  if (info.arith_code)
    throw EJPEG("Cannot decode the JPEG picture: arithmetic coding is not supported");
  if (FarTooShort(info, Size)) Refuse(info, "do not fit in " + std::to_string(Size) + " bytes");
  TPixels24 picture =
      TPixels24::Blank(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
  if (!Decompress(&info, &error, picture.Bytes.data(), picture.Stride))
    Fail("Cannot decode the JPEG picture", error);
  return picture;
}
