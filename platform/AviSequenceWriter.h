#pragma once
// Writes the frames of a streaming capture into an AVI file as motion JPEG, one frame per time
// slot of the capture's frame rate. Frames arrive as the capture delivers them: 24-bit blue-
// green-red, bottom row first, rows padded to a multiple of 4 bytes. Each frame is compressed
// by the program's JPEG codec and stored as one packet of the movie's only stream.

#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVPacket;
struct AVStream;

class TAviSequenceWriter {
 public:
  // Creates FileName for frames of Width x Height, MicroSecPerFrame apart. Raises ECaptureError
  // when the file cannot be created.
  TAviSequenceWriter(const std::string& FileName, int Width, int Height, uint32_t MicroSecPerFrame);
  // Finishes the file when Finish has not run, ignoring failures.
  ~TAviSequenceWriter();
  TAviSequenceWriter(const TAviSequenceWriter&) = delete;
  TAviSequenceWriter& operator=(const TAviSequenceWriter&) = delete;

  // Stores one frame shown from time slot Slot on; slots only grow, and a skipped slot shows
  // the frame before it. Raises ECaptureError when the frame cannot be stored.
  void WriteFrame(const uint8_t* Pixels, int64_t Slot);
  // Writes the index and closes the file. Raises ECaptureError when that fails.
  void Finish();

 private:
  void Release();
  [[noreturn]] void Fail(const std::string& What, int Error) const;

  std::string FFileName;
  int FWidth;
  int FHeight;
  uint32_t FMicroSecPerFrame;
  AVFormatContext* FFormat = nullptr;
  AVStream* FStream = nullptr;
  AVPacket* FPacket = nullptr;
  bool FFinished = false;
};
