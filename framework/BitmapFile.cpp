// The Windows bitmap file format: file header, info header (or the old core header),
// colour table, optional bit-field masks and the rows, bottom-up unless the height is negative.

#include <algorithm>
#include <bit>
#include <cstring>

#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "framework/internal/BitmapImage.h"

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
// Larger images are refused as corrupt rather than allocated.
constexpr int64_t MaxPixelBytes = int64_t{1} << 30;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

void ReadExact(TStream* Stream, void* Buffer, int64_t Count) {
  // A short read counts as a corrupt file; a count of 0 does not touch the stream.
  if (Count > 0 && Stream->Read(Buffer, Count) != Count) Invalid();
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // The bytes are little-endian whatever the machine. The top byte is made unsigned first, so that
  // values from 0x80 up are not shifted into the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Both header kinds are brought into this form. The core header has no compression or colour
// count, so the defaults stand for it; Masks are in red, green, blue order.
struct THeader {
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t Planes = 0;
  uint16_t BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ColorsUsed = 0;
  uint32_t Masks[3] = {0, 0, 0};
  bool Core = false;
};

THeader ReadHeader(TStream* Stream) {
  uint8_t sizeBytes[4];
  ReadExact(Stream, sizeBytes, 4);
  const uint32_t size = U32(sizeBytes);
  // The lower limit of 40 guarantees the fields read below, up to byte 35; the upper one bounds
  // the buffer a file can ask for.
  if (size != 12 && (size < 40 || size > 1024)) Invalid();
  std::vector<uint8_t> h(size);
  std::memcpy(h.data(), sizeBytes, 4);
  ReadExact(Stream, h.data() + 4, size - 4);
  THeader header;
  if (size == 12) {
    header.Core = true;
    header.Width = U16(&h[4]);
    // The sign is extended, so 0xFFF0 becomes -16, meaning 16 rows stored top-down.
    header.Height = static_cast<int16_t>(U16(&h[6]));
    header.Planes = U16(&h[8]);
    header.BitCount = U16(&h[10]);
    return header;
  }
  header.Width = static_cast<int32_t>(U32(&h[4]));
  header.Height = static_cast<int32_t>(U32(&h[8]));
  header.Planes = U16(&h[12]);
  header.BitCount = U16(&h[14]);
  header.Compression = U32(&h[16]);
  header.ColorsUsed = U32(&h[32]);
  if (header.Compression == BI_BITFIELDS) {
    uint8_t masks[12];
    // From 52 bytes on the header contains the masks itself; with a shorter one they follow it in
    // the stream and must be read now, before whatever comes next.
    if (size >= 52)
      std::memcpy(masks, &h[40], 12);
    else
      ReadExact(Stream, masks, 12);
    for (int i = 0; i < 3; ++i) header.Masks[i] = U32(masks + 4 * i);
  }
  return header;
}

void Validate(const THeader& h) {
  const bool knownBits = h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 ||
                         h.BitCount == 16 || h.BitCount == 24 || h.BitCount == 32;
  const bool knownCompression = h.Compression == BI_RGB || (h.Compression == BI_BITFIELDS &&
                                                            (h.BitCount == 16 || h.BitCount == 32));
  // INT32_MIN has no positive counterpart, so the reader could not negate it to get the number of
  // rows.
  if (h.Planes != 1 || !knownBits || !knownCompression || h.Width < 0 || h.Height == INT32_MIN)
    Invalid();
  // A bitmap with no pixels has no rows either: a zero width cannot carry a height.
  if ((h.Width == 0) != (h.Height == 0)) Invalid();
  // An 8-bit pixel can address 256 entries, so a larger table is refused.
  if (h.BitCount <= 8 && h.ColorsUsed > (1u << h.BitCount)) Invalid();
  const int64_t rows = h.Height < 0 ? -int64_t{h.Height} : h.Height;
  const int64_t rowBytes = (static_cast<int64_t>(h.Width) * h.BitCount + 31) / 32 * 4;
  // Divided rather than multiplied: both sides can reach 2^31, whose product overflows.
  const int64_t widest = std::max(rowBytes, static_cast<int64_t>(h.Width) * 4);
  // At 24 bits, 16384 by 16384 gives 65536 on both sides and just passes; 32768 by 32768 gives
  // 131072 against 32768 and is refused.
  if (rows > 0 && widest > MaxPixelBytes / rows) Invalid();
}

// A channel of a bit-field pixel scaled to 0..255.
uint8_t Channel(uint32_t Value, uint32_t Mask) {
  // A channel without a mask reads as 0, and the division below never sees a zero.
  if (!Mask) return 0;
  const int shift = std::countr_zero(Mask);
  const uint32_t max = Mask >> shift;
  // With mask 0x7E0 the shift is 5 and the maximum 63, so a field of 32 becomes 32 * 255 / 63 =
  // 129.
  return static_cast<uint8_t>(((Value & Mask) >> shift) * 255 / max);
}

// The result pfCustom means that the masks match none of the stored formats; ReadBitmapFile then
// decodes each pixel through Channel into 24 bits.
TPixelFormat FormatOf(const THeader& h) {
  auto masks = [&h](uint32_t r, uint32_t g, uint32_t b) {
    return h.Masks[0] == r && h.Masks[1] == g && h.Masks[2] == b;
  };
  switch (h.BitCount) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16:
      // Without masks, 16-bit pixels are 5-5-5.
      if (h.Compression == BI_RGB || masks(0x7C00, 0x3E0, 0x1F)) return pf15bit;
      return masks(0xF800, 0x7E0, 0x1F) ? pf16bit : pfCustom;
    case 32: return h.Compression == BI_RGB || masks(0xFF0000, 0xFF00, 0xFF) ? pf32bit : pfCustom;
    default: return pf24bit;
  }
}

}  // namespace

TBitmapImage ReadBitmapFile(TStream* Stream) {
  // Offsets in the file count from here, so a bitmap can also be read from the middle of a longer
  // stream.
  const int64_t start = Stream->Position();
  uint8_t fileHeader[14];
  ReadExact(Stream, fileHeader, 14);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid();
  const uint32_t offBits = U32(fileHeader + 10);
  const THeader h = ReadHeader(Stream);
  Validate(h);

  std::vector<TRGBQuad> colors;
  if (h.BitCount <= 8) {
    // A count of 0 stands for the full table, which is also how a core header ends up here.
    const uint32_t count = h.ColorsUsed ? h.ColorsUsed : (1u << h.BitCount);
    const int entry = h.Core ? 3 : 4;
    std::vector<uint8_t> table(static_cast<size_t>(count) * entry);
    ReadExact(Stream, table.data(), static_cast<int64_t>(table.size()));
    for (uint32_t i = 0; i < count; ++i)
      colors.push_back({table[i * entry], table[i * entry + 1], table[i * entry + 2], 0});
    // A shorter table is padded to 2, 16 or 256 entries, so every index a pixel can hold has one.
    colors.resize(size_t{1} << h.BitCount);
  }
  // An offset of 0 means that the rows follow at once. Otherwise a gap is skipped, but an offset
  // pointing back into the headers or table is refused.
  if (offBits != 0) {
    const int64_t here = Stream->Position() - start;
    if (offBits < here) Invalid();
    Stream->SetPosition(start + offBits);
  }

  const TPixelFormat fileFormat = FormatOf(h);
  // The negation cannot overflow, as Validate has refused INT32_MIN.
  const int rows = h.Height < 0 ? -h.Height : h.Height;
  const bool topDown = h.Height < 0;
  const int fileStride = TBitmapImage::StrideFor(h.Width, h.BitCount);
  // The header's size is only a claim: the stream must hold the rows before they are reserved.
  const int64_t pixelBytes = static_cast<int64_t>(fileStride) * rows;
  if (pixelBytes > Stream->Size() - Stream->Position()) Invalid();

  // Every row is read into the store below, so it is not painted white first (a video frame
  // is loaded this way many times a second).
  TBitmapImage image;
  image.Width = h.Width;
  image.Height = rows;
  image.Format = fileFormat == pfCustom ? pf24bit : fileFormat;
  image.Stride = TBitmapImage::StrideFor(h.Width, TBitmapImage::BitCount(image.Format));
  image.Colors =
      colors.empty() ? TBitmapImage::StandardColors(TBitmapImage::BitCount(image.Format)) : colors;
  image.Bits.resize(static_cast<size_t>(image.Stride) * rows);
  std::vector<uint8_t> masked(fileFormat == pfCustom ? static_cast<size_t>(fileStride) : 0);
  for (int row = 0; row < rows; ++row) {  // in the file's order
    // Rows are kept top-down: the first of ten in a bottom-up file goes to row 9.
    uint8_t* to =
        image.Bits.data() + static_cast<size_t>(topDown ? row : rows - 1 - row) * image.Stride;
    // Here the stored stride equals that of the file, so the row is read in one piece with its
    // padding.
    if (fileFormat != pfCustom) {
      ReadExact(Stream, to, fileStride);
      continue;
    }
    ReadExact(Stream, masked.data(), fileStride);
    const uint8_t* from = masked.data();
    for (int x = 0; x < h.Width; ++x) {
      const uint32_t v = h.BitCount == 16 ? U16(from + 2 * x) : U32(from + 4 * x);
      // Stored pixels are blue, green, red, while the masks begin with red, hence the reversed
      // indices.
      to[3 * x] = Channel(v, h.Masks[2]);
      to[3 * x + 1] = Channel(v, h.Masks[1]);
      to[3 * x + 2] = Channel(v, h.Masks[0]);
    }
  }
  return image;
}

namespace {

void Put16(std::vector<uint8_t>& Out, uint32_t V) {
  Out.push_back(static_cast<uint8_t>(V));
  Out.push_back(static_cast<uint8_t>(V >> 8));
}
void Put32(std::vector<uint8_t>& Out, uint32_t V) {
  Put16(Out, V & 0xFFFF);
  Put16(Out, V >> 16);
}

}  // namespace

void WriteBitmapFile(TStream* Stream, const TBitmapImage& Image) {
  const int bits = TBitmapImage::BitCount(Image.Format);
  // Only 5-6-5 needs masks, because a 16-bit file without them is read as 5-5-5.
  const bool bitFields = bits == 16;
  const uint32_t tableBytes = static_cast<uint32_t>(Image.Colors.size()) * 4;
  // The file header has 14 bytes and the info header 40: an 8-bit image with 256 colours has its
  // rows at 1078, a 5-6-5 one at 66.
  const uint32_t offBits = 14 + 40 + (bitFields ? 12 : 0) + tableBytes;
  const uint32_t imageBytes = static_cast<uint32_t>(Image.Stride) * Image.Height;
  std::vector<uint8_t> head;
  head.push_back('B');
  head.push_back('M');
  Put32(head, offBits + imageBytes);
  Put32(head, 0);
  Put32(head, offBits);
  Put32(head, 40);
  Put32(head, static_cast<uint32_t>(Image.Width));
  // A positive height declares the rows bottom-up, which the loop at the end has to match.
  Put32(head, static_cast<uint32_t>(Image.Height));
  Put16(head, 1);
  Put16(head, bits == 15 ? 16 : bits);
  Put32(head, bitFields ? BI_BITFIELDS : BI_RGB);
  Put32(head, imageBytes);
  Put32(head, 0);
  Put32(head, 0);
  Put32(head, static_cast<uint32_t>(Image.Colors.size()));
  Put32(head, 0);
  if (bitFields) {
    Put32(head, 0xF800);
    Put32(head, 0x7E0);
    Put32(head, 0x1F);
  }
  for (const TRGBQuad& q : Image.Colors) {
    head.insert(head.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  }
  Stream->WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
  // Rows go out with their padding, since they are stored with the same 4-byte alignment the file
  // uses.
  for (int y = Image.Height - 1; y >= 0; --y)
    Stream->WriteBuffer(Image.Bits.data() + static_cast<size_t>(y) * Image.Stride, Image.Stride);
}
