#pragma once
// The still frames of a movie file: the first video stream of an AVI file opened for reading,
// its frame count and picture size, and the frame at any index decoded into a 24-bit bitmap.
// Each object reads on the thread that uses it; objects on different files are independent.

#include <cstdint>
#include <string>

#include "framework/Exceptions.h"

class TBitmap;
struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// A movie file that cannot be opened or read; the message names the file and the cause.
FW_EXCEPTION(EAviFileError, Exception)

class TAviStillFrames {
 public:
  // Opens the first video stream of FileName. Raises EAviFileError when the file is missing,
  // is no movie, has no video stream or no decoder for it.
  explicit TAviStillFrames(const std::string& FileName);
  ~TAviStillFrames();
  TAviStillFrames(const TAviStillFrames&) = delete;
  TAviStillFrames& operator=(const TAviStillFrames&) = delete;

  // Frames of the stream, counting each time slot of the frame rate.
  int FrameCount() const { return FFrameCount; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The time one frame is shown, in microseconds (at least 1).
  int64_t MicroSecPerFrame() const { return FMicroSecPerFrame; }

  // Makes Dest a 24-bit picture of the frame shown at Index (a slot without a picture of its
  // own shows the one before it). Answers false and leaves Dest alone when Index lies outside
  // the movie; raises EAviFileError when the frame's data cannot be read or decoded.
  bool GetFrame(int Index, TBitmap& Dest);

 private:
  [[noreturn]] void Fail(const std::string& What, int Error) const;
  int CountFrames();
  int64_t IndexedSlot(int64_t Pos) const;
  bool DecodeUpTo(int64_t Index);
  bool DecodeFromSeek(int64_t Start, int64_t Index);
  void Release();

  std::string FFileName;
  AVFormatContext* FFormat = nullptr;
  AVCodecContext* FCodec = nullptr;
  AVFrame* FFrame = nullptr;
  AVFrame* FFound = nullptr;
  AVPacket* FPacket = nullptr;
  SwsContext* FConvert = nullptr;
  int FStream = -1;
  int FFrameCount = 0;
  int FWidth = 0;
  int FHeight = 0;
  int64_t FMicroSecPerFrame = 1;
};
