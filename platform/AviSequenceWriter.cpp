/*
 * Builds an AVI movie through libavformat from raw frames and, if wanted, mono sound. The
 * constructor sets up the streams and writes the header; WriteFrame and ShowLastFrameUntil then
 * move the end of the video forward, and Finish writes the trailer. Sound passes through a waiting
 * buffer, from which StoreSound releases only what the video already covers. The picture and sound
 * paths share one packet object, and each fills it and hands it to the muxer before the other uses
 * it.
 */
#include "platform/AviSequenceWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/CaptureDriver.h"
#include "platform/FFmpegError.h"
#include "platform/JpegCodec.h"

namespace {

// The picture quality of a movie frame: close to the source, about a tenth of its size.
constexpr int kJpegQuality = 90;
// The longest stretch of sound in one packet, in seconds: silence filled in at the end is
// stored in pieces of this length, as players expect short chunks.
constexpr int kSoundPacketSeconds = 1;

}  // namespace

void TAviSequenceWriter::Fail(const std::string& What, int Error) const {
  throw ECaptureError(FFmpegFailureText(What, FFileName, Error));
}

// A frame time of 0 is taken as 1 microsecond, which keeps the time base from being zero. The
// destructor does not run when a constructor throws, so the catch block frees what was made so
// far.
TAviSequenceWriter::TAviSequenceWriter(const std::string& FileName, int Width, int Height,
                                       uint32_t MicroSecPerFrame, int SoundRate)
    : FFileName(FileName),
      FWidth(Width),
      FHeight(Height),
      FMicroSecPerFrame(MicroSecPerFrame ? MicroSecPerFrame : 1) {
  try {
    int result = avformat_alloc_output_context2(&FFormat, nullptr, "avi", FileName.c_str());
    if (result < 0) Fail("Can't create movie file", result);
    FStream = avformat_new_stream(FFormat, nullptr);
    FPacket = av_packet_alloc();
    if (!FStream || !FPacket) Fail("Can't create movie file", AVERROR(ENOMEM));
    AVCodecParameters* stream = FStream->codecpar;
    stream->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codec_id = AV_CODEC_ID_MJPEG;
    stream->codec_tag = MKTAG('M', 'J', 'P', 'G');
    stream->width = Width;
    stream->height = Height;
    stream->bits_per_coded_sample = 24;
    stream->format = AV_PIX_FMT_YUVJ420P;
    stream->color_range = AVCOL_RANGE_JPEG;
    // 40000 microseconds reduce to 1/25, which the next line inverts to 25 frames a second.
    av_reduce(&FStream->time_base.num, &FStream->time_base.den, FMicroSecPerFrame, 1000000,
              INT32_MAX);
    FStream->avg_frame_rate = av_inv_q(FStream->time_base);
    // The muxer needs to know its streams before the header is written.
    if (SoundRate > 0) AddSoundStream(SoundRate);
    if ((result = avio_open(&FFormat->pb, FileName.c_str(), AVIO_FLAG_WRITE)) < 0)
      Fail("Can't create movie file", result);
    if ((result = avformat_write_header(FFormat, nullptr)) < 0)
      Fail("Can't write movie file", result);
  } catch (...) {
    Release();
    throw;
  }
}

void TAviSequenceWriter::AddSoundStream(int SoundRate) {
  FSoundStream = avformat_new_stream(FFormat, nullptr);
  if (!FSoundStream) Fail("Can't create movie file", AVERROR(ENOMEM));
  FSoundRate = SoundRate;
  AVCodecParameters* sound = FSoundStream->codecpar;
  sound->codec_type = AVMEDIA_TYPE_AUDIO;
  sound->codec_id = AV_CODEC_ID_PCM_S16LE;
  sound->format = AV_SAMPLE_FMT_S16;
  sound->sample_rate = SoundRate;
  av_channel_layout_default(&sound->ch_layout, 1);
  sound->bits_per_coded_sample = 16;
  // One mono sample of 16 bits takes 2 bytes; at 22050 samples a second the bit rate is 352800.
  sound->block_align = 2;
  sound->bit_rate = int64_t{SoundRate} * 16;
  FSoundStream->time_base = {1, SoundRate};
}

TAviSequenceWriter::~TAviSequenceWriter() {
  if (!FFinished) {
    try {
      Finish();
    } catch (const ECaptureError&) {
      // The file stays as far as it got; nobody is left to tell.
    }
  }
  Release();
}

// Copes with a half-built writer as well as a finished one: av_packet_free accepts a null packet,
// and avio_closep has left pb null after Finish. The streams belong to FFormat and go with it.
void TAviSequenceWriter::Release() {
  av_packet_free(&FPacket);
  if (FFormat) {
    if (FFormat->pb) avio_closep(&FFormat->pb);
    avformat_free_context(FFormat);
    FFormat = nullptr;
  }
}

// Rows are padded to 4 bytes, so a width of 5 takes 16 bytes rather than 15. The encoder gets the
// address of the top row and a negative stride, which turns the picture upright without a copy.
void TAviSequenceWriter::WriteFrame(const uint8_t* Pixels, int64_t Slot) {
  if (FFinished) throw ECaptureError("Movie file " + FFileName + " is already finished");
  // Bottom-up rows: the top row is the last in memory, and each next row lies before it.
  const int rowBytes = (FWidth * 3 + 3) & ~3;
  TJpegStream jpeg;
  try {
    jpeg = EncodeJpeg(
        {Pixels + static_cast<ptrdiff_t>(FHeight - 1) * rowBytes, FWidth, FHeight, -rowBytes},
        kJpegQuality);
  } catch (const std::exception& e) {
    throw ECaptureError("Can't encode a frame of movie file " + FFileName + ": " + e.what());
  }
  int result = av_new_packet(FPacket, static_cast<int>(jpeg.size()));
  if (result < 0) Fail("Can't write movie file", result);
  std::memcpy(FPacket->data, jpeg.data(), jpeg.size());
  // The muxer may have chosen a time base of its own for the stream.
  const AVRational frames = {static_cast<int>(FMicroSecPerFrame), 1000000};
  // Slot 50 at 40000 microseconds a frame is 2 seconds in, which is timestamp 50 in a time base of
  // 1/25.
  FPacket->pts = FPacket->dts = av_rescale_q(Slot, frames, FStream->time_base);
  FPacket->duration = av_rescale_q(1, frames, FStream->time_base);
  // Each JPEG picture decodes without its neighbours, so each packet is a key frame.
  FPacket->flags |= AV_PKT_FLAG_KEY;
  FPacket->stream_index = FStream->index;
  // The muxer takes over the packet's data and leaves FPacket blank, ready for StoreSound to use.
  result = av_interleaved_write_frame(FFormat, FPacket);
  if (result < 0) Fail("Can't write movie file", result);
  // Set before StoreSound, because VideoEndSample is worked out from it.
  FVideoEnd = Slot + 1;
  StoreSound(VideoEndSample(), false);
}

void TAviSequenceWriter::ShowLastFrameUntil(int64_t End) {
  if (FFinished) throw ECaptureError("Movie file " + FFileName + " is already finished");
  if (End <= FVideoEnd || FVideoEnd == 0) return;
  // An empty packet in the movie's last slot: the slots up to it are skipped, as between two
  // frames, and the movie lasts to its end.
  av_packet_unref(FPacket);
  const AVRational frames = {static_cast<int>(FMicroSecPerFrame), 1000000};
  // With frames up to slot 10 and End 15, the packet goes into slot 14 and lasts one slot, so the
  // movie ends at 15.
  FPacket->pts = FPacket->dts = av_rescale_q(End - 1, frames, FStream->time_base);
  FPacket->duration = av_rescale_q(1, frames, FStream->time_base);
  FPacket->stream_index = FStream->index;
  const int result = av_interleaved_write_frame(FFormat, FPacket);
  if (result < 0) Fail("Can't write movie file", result);
  FVideoEnd = End;
  StoreSound(VideoEndSample(), false);
}

int64_t TAviSequenceWriter::VideoEndSample() const {
  // Counted from the movie's start rather than added up frame by frame, so rounding does not build
  // up: 3 frames of 33333 microseconds at 8000 samples a second end at sample 800.
  return av_rescale(FVideoEnd * FMicroSecPerFrame, FSoundRate, 1000000);
}

void TAviSequenceWriter::WriteSound(const int16_t* Samples, size_t Count) {
  if (FFinished) throw ECaptureError("Movie file " + FFileName + " is already finished");
  if (!FSoundStream || Count == 0) return;
  // Sound may run ahead of the video; what lies past the last frame stays here until later frames
  // reach it.
  FSoundWaiting.insert(FSoundWaiting.end(), Samples, Samples + Count);
  StoreSound(VideoEndSample(), false);
}

void TAviSequenceWriter::FillSoundToLastFrame() {
  if (FFinished) throw ECaptureError("Movie file " + FFileName + " is already finished");
  StoreSound(VideoEndSample(), true);
}

void TAviSequenceWriter::StoreSound(int64_t End, bool Fill) {
  if (!FSoundStream) return;
  // With 1500 samples stored, 200 waiting and End at 2000, the buffer grows to 500, the last 300
  // of them silence.
  if (Fill && FSoundStored + static_cast<int64_t>(FSoundWaiting.size()) < End)
    FSoundWaiting.resize(static_cast<size_t>(End - FSoundStored), 0);
  size_t taken = 0;
  while (FSoundStored < End && taken < FSoundWaiting.size()) {
    // The smallest of the room up to End, the samples at hand and one second of sound: 30000
    // samples at 8000 a second go out as three packets of 8000 and one of 6000.
    const int64_t count =
        std::min({End - FSoundStored, static_cast<int64_t>(FSoundWaiting.size() - taken),
                  int64_t{FSoundRate} * kSoundPacketSeconds});
    int result = av_new_packet(FPacket, static_cast<int>(count * 2));
    if (result < 0) Fail("Can't write movie file", result);
    // Stored as the machine holds them: little-endian, as the stream says.
    std::memcpy(FPacket->data, FSoundWaiting.data() + taken, static_cast<size_t>(count) * 2);
    const AVRational samples = {1, FSoundRate};
    // The samples stored so far give the packet's start time, so the sound track has no gaps.
    FPacket->pts = FPacket->dts = av_rescale_q(FSoundStored, samples, FSoundStream->time_base);
    FPacket->duration = av_rescale_q(count, samples, FSoundStream->time_base);
    FPacket->flags |= AV_PKT_FLAG_KEY;
    FPacket->stream_index = FSoundStream->index;
    result = av_interleaved_write_frame(FFormat, FPacket);
    if (result < 0) Fail("Can't write movie file", result);
    FSoundStored += count;
    taken += static_cast<size_t>(count);
  }
  FSoundWaiting.erase(FSoundWaiting.begin(), FSoundWaiting.begin() + static_cast<ptrdiff_t>(taken));
}

void TAviSequenceWriter::Finish() {
  if (FFinished) return;
  // Set first, so that after a failure here the destructor does not try to finish again.
  // StoreSound does not look at the flag and still works.
  FFinished = true;
  // Sound past the last frame is dropped.
  StoreSound(VideoEndSample(), true);
  FSoundWaiting.clear();
  const int result = av_write_trailer(FFormat);
  if (result < 0) Fail("Can't finish movie file", result);
  // Output is buffered and a failed write is remembered in pb->error, which has to be read before
  // avio_closep clears pb.
  if ((FFormat->pb->error) < 0) Fail("Can't write movie file", FFormat->pb->error);
  avio_closep(&FFormat->pb);
}
