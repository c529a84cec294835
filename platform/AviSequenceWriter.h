#pragma once
// Writes the frames of a streaming capture into an AVI file as motion JPEG, one frame per time
// slot of the capture's frame rate. Frames arrive as the capture delivers them: 24-bit blue-
// green-red, bottom row first, rows padded to a multiple of 4 bytes. Each frame is compressed
// by the program's JPEG codec and stored as one packet of the movie's video stream.
//
// A movie with sound has a second stream of 16-bit mono PCM samples, interleaved with the
// frames by time. The sound track follows the video: samples are stored only as far as the
// frames written reach, and the finished file's sound is cut or filled with silence at the
// end of the last frame, so both streams last as long.

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVPacket;
struct AVStream;

class TAviSequenceWriter {
 public:
  // Creates FileName for frames of Width x Height, MicroSecPerFrame apart, with a sound stream
  // of SoundRate samples a second (none when 0). Raises ECaptureError when the file cannot be
  // created.
  TAviSequenceWriter(const std::string& FileName, int Width, int Height, uint32_t MicroSecPerFrame,
                     int SoundRate = 0);
  // Finishes the file when Finish has not run, ignoring failures.
  ~TAviSequenceWriter();
  TAviSequenceWriter(const TAviSequenceWriter&) = delete;
  TAviSequenceWriter& operator=(const TAviSequenceWriter&) = delete;

  // Stores one frame shown from time slot Slot on; slots only grow, and a skipped slot shows
  // the frame before it. Raises ECaptureError when the frame cannot be stored.
  void WriteFrame(const uint8_t* Pixels, int64_t Slot);
  // Makes the movie last up to time slot End, the last frame written shown until then, as
  // through skipped slots; nothing when no frame was written or the movie lasts that long.
  // Raises ECaptureError when that cannot be stored.
  void ShowLastFrameUntil(int64_t End);
  // Adds Count samples to the sound track, after those added before; nothing in a movie
  // without sound. Raises ECaptureError when they cannot be stored.
  void WriteSound(const int16_t* Samples, size_t Count);
  // Stores the samples added so far and fills the sound track with silence up to the end of
  // the last frame written: for a sound source that has ended. Raises ECaptureError when they
  // cannot be stored.
  void FillSoundToLastFrame();
  // Ends the sound track at the end of the last frame, writes the index and closes the file. Raises
  // ECaptureError when that fails.
  void Finish();

 private:
  void Release();
  void AddSoundStream(int SoundRate);
  // Stores the waiting samples up to sample End of the sound track, filling up to there with
  // silence when Fill is set.
  void StoreSound(int64_t End, bool Fill);
  // The sample of the sound track at which the last frame written ends.
  int64_t VideoEndSample() const;
  [[noreturn]] void Fail(const std::string& What, int Error) const;

  std::string FFileName;
  int FWidth;
  int FHeight;
  uint32_t FMicroSecPerFrame;
  AVFormatContext* FFormat = nullptr;
  AVStream* FStream = nullptr;
  AVPacket* FPacket = nullptr;
  AVStream* FSoundStream = nullptr;
  int FSoundRate = 0;
  // Samples added but not stored yet, and the samples stored so far.
  std::vector<int16_t> FSoundWaiting;
  int64_t FSoundStored = 0;
  // The time slot after the last frame written.
  int64_t FVideoEnd = 0;
  bool FFinished = false;
};
