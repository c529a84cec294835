/*
 * Moves bytes between callers, memory and files through one interface. Read, Write and Seek are
 * the primitives a stream class supplies; ReadBuffer, WriteBuffer, CopyFrom and the default Size
 * are built on them. The memory stream keeps its data in FData with FPosition as its cursor, while
 * the file stream leaves the position to the C library's FILE.
 */
#include "framework/Stream.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "framework/Exceptions.h"

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  // A Count of 150000 moves as 65536, 65536 and 18928 bytes; an empty source gives an empty buffer
  // and the loop does not run.
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(Count, 65536)));
  for (int64_t left = Count; left > 0;) {
    const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(chunk.size()));
    Source->ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= n;
  }
  return Count;
}

int64_t TStream::Size() {
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream cannot change its size"); }

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  // Past the end the difference is negative and becomes 0. With 10 bytes, position 8 and Count 5,
  // 2 bytes are read.
  const int64_t n = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
  if (n > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // Seek may leave the position past the end; resize then fills the gap with zeros, so writing 2
  // bytes at position 6 of a 4 byte stream gives 8 bytes, with bytes 4 and 5 zero.
  if (FPosition + Count > Size()) FData.resize(static_cast<size_t>(FPosition + Count));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : Size();
  FPosition = std::max<int64_t>(0, base + Offset);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  if (NewCapacity > Capacity())
    FData.reserve(static_cast<size_t>(NewCapacity));
  else if (NewCapacity == 0 && FData.empty())
    FData.shrink_to_fit();
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const int64_t size = Stream->Size();
  FData.resize(static_cast<size_t>(size));
  Stream->ReadBuffer(FData.data(), size);
  FPosition = 0;
}

// Writes the whole content whatever FPosition is, starting at the target's current position.
void TMemoryStream::SaveToStream(TStream* Stream) { Stream->WriteBuffer(FData.data(), Size()); }

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(&file);
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
  // Compared whole and first, because fmCreate & 3 is 0 and would pass for fmOpenRead below.
  if (Mode == fmCreate) {
    FFile = std::fopen(FileName.c_str(), "w+b");
    if (!FFile) throw EFCreateError("Cannot create file \"" + FileName + "\"");
    return;
  }
  // Both write modes use r+b, which needs an existing file and keeps its content.
  const char* how = (Mode & 3) == fmOpenRead ? "rb" : "r+b";
  FFile = std::fopen(FileName.c_str(), how);
  if (!FFile) throw EFOpenError("Cannot open file \"" + FileName + "\"");
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  return static_cast<int64_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  return static_cast<int64_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  std::fseek(FFile, Offset, whence);
  return std::ftell(FFile);
}

void TFileStream::SetSize(int64_t NewSize) {
  // Buffered writes must reach the file first; flushed after the cut, they could lengthen it
  // again.
  std::fflush(FFile);
  if (ftruncate(fileno(FFile), NewSize) != 0)
    throw EStreamError("Cannot set the size of \"" + FFileName + "\"");
}
