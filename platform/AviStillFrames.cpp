#include "platform/AviStillFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <utility>

#include "framework/Bitmap.h"
#include "platform/FFmpegError.h"

void TAviStillFrames::Fail(const std::string& What, int Error) const {
  throw EAviFileError(FFmpegFailureText(What, FFileName, Error));
}

TAviStillFrames::TAviStillFrames(const std::string& FileName) : FFileName(FileName) {
  try {
    // Only the AVI reader, and only local files: a probed format could take a text file for
    // a playlist and fetch whatever it names, over the network too.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (!avi) throw EAviFileError("No AVI reader to open movie file " + FileName);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = avformat_open_input(&FFormat, ("file:" + FileName).c_str(), avi, &options);
    av_dict_free(&options);
    if (result < 0) Fail("Can't open movie file", result);
    if ((result = avformat_find_stream_info(FFormat, nullptr)) < 0)
      Fail("Can't read movie file", result);
    const AVCodec* codec = nullptr;
    FStream = av_find_best_stream(FFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (FStream < 0) throw EAviFileError("No video stream in movie file " + FileName);
    const AVStream* stream = FFormat->streams[FStream];
    if (!codec) throw EAviFileError("No decoder for the video of movie file " + FileName);
    FCodec = avcodec_alloc_context3(codec);
    FFrame = av_frame_alloc();
    FFound = av_frame_alloc();
    FPacket = av_packet_alloc();
    if (!FCodec || !FFrame || !FFound || !FPacket) Fail("Can't read movie file", AVERROR(ENOMEM));
    if ((result = avcodec_parameters_to_context(FCodec, stream->codecpar)) < 0 ||
        (result = avcodec_open2(FCodec, codec, nullptr)) < 0)
      Fail("Can't decode the video of movie file", result);
    FWidth = stream->codecpar->width;
    FHeight = stream->codecpar->height;
    if (FWidth <= 0 || FHeight <= 0)
      throw EAviFileError("No picture size in movie file " + FileName);
    FMicroSecPerFrame = std::max<int64_t>(1, av_rescale_q(1, stream->time_base, {1, 1000000}));
    FFrameCount = CountFrames();
  } catch (...) {
    Release();
    throw;
  }
}

TAviStillFrames::~TAviStillFrames() { Release(); }

void TAviStillFrames::Release() {
  sws_freeContext(FConvert);
  FConvert = nullptr;
  av_frame_free(&FFrame);
  av_frame_free(&FFound);
  av_packet_free(&FPacket);
  avcodec_free_context(&FCodec);
  avformat_close_input(&FFormat);
}

// A movie stream counts in frames: its time base is the time of one frame, so a timestamp is
// the frame's index. The header's frame count holds when there is one; otherwise the packets
// are counted once.
int TAviStillFrames::CountFrames() {
  const AVStream* stream = FFormat->streams[FStream];
  if (stream->nb_frames > 0) return static_cast<int>(stream->nb_frames);
  int64_t last = -1;
  while (av_read_frame(FFormat, FPacket) >= 0) {
    if (FPacket->stream_index == FStream && FPacket->pts != AV_NOPTS_VALUE)
      last = std::max(last, FPacket->pts - std::max<int64_t>(stream->start_time, 0));
    av_packet_unref(FPacket);
  }
  av_seek_frame(FFormat, FStream, 0, AVSEEK_FLAG_BACKWARD);
  return static_cast<int>(last + 1);
}

// The slot of the picture stored at file position Pos, as the movie's index gives it; none
// when the index does not name the picture. After a seek the reader counts the slots of the
// pictures it reads on from where it landed, and in a movie with a sound track that can be
// ahead of the skipped slots (empty chunks, which the index leaves out) before the picture
// sought: the count then runs ahead by their number, while the index holds.
int64_t TAviStillFrames::IndexedSlot(int64_t Pos) const {
  // The index names a chunk by its header, which lies just ahead of the picture's data.
  constexpr int64_t kChunkHeader = 8;
  AVStream* stream = FFormat->streams[FStream];
  int low = 0, high = avformat_index_get_entries_count(stream);
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (avformat_index_get_entry(stream, middle)->pos + kChunkHeader < Pos)
      low = middle + 1;
    else
      high = middle;
  }
  const AVIndexEntry* entry = avformat_index_get_entry(stream, low);
  return entry && entry->pos + kChunkHeader == Pos ? entry->timestamp : AV_NOPTS_VALUE;
}

// Leaves in FFound the last picture whose timestamp is at most Index; false when none. A seek
// that still lands past the picture sought (a movie without an index) reads the pictures from
// the movie's start.
bool TAviStillFrames::DecodeUpTo(int64_t Index) {
  const AVStream* stream = FFormat->streams[FStream];
  const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  int result = av_seek_frame(FFormat, FStream, start + Index, AVSEEK_FLAG_BACKWARD);
  if (result >= 0 && DecodeFromSeek(start, Index)) return true;
  result = av_seek_frame(FFormat, FStream, start, AVSEEK_FLAG_BACKWARD);
  if (result < 0) Fail("Can't seek in movie file", result);
  return DecodeFromSeek(start, Index);
}

// DecodeUpTo's reading after a seek, Start being the stream's first timestamp.
bool TAviStillFrames::DecodeFromSeek(int64_t Start, int64_t Index) {
  avcodec_flush_buffers(FCodec);
  av_frame_unref(FFound);
  bool found = false;
  bool past = false;
  bool draining = false;
  while (!past && !draining) {
    int result = av_read_frame(FFormat, FPacket);
    if (result == AVERROR_EOF) {
      draining = true;
      avcodec_send_packet(FCodec, nullptr);
    } else if (result < 0) {
      Fail("Can't read movie file", result);
    } else {
      const bool picture = FPacket->stream_index == FStream && FPacket->size > 0;
      if (picture) {
        if (const int64_t slot = IndexedSlot(FPacket->pos); slot != AV_NOPTS_VALUE)
          FPacket->pts = FPacket->dts = slot;
        result = avcodec_send_packet(FCodec, FPacket);
      }
      av_packet_unref(FPacket);
      if (!picture) continue;
      if (result < 0 && result != AVERROR(EAGAIN)) Fail("Can't decode movie file", result);
    }
    while (avcodec_receive_frame(FCodec, FFrame) == 0) {
      const int64_t at = FFrame->best_effort_timestamp;
      if (at != AV_NOPTS_VALUE && at - Start > Index) {
        past = true;
        av_frame_unref(FFrame);
        break;
      }
      av_frame_unref(FFound);
      av_frame_move_ref(FFound, FFrame);
      found = true;
    }
  }
  return found;
}

bool TAviStillFrames::GetFrame(int Index, TBitmap& Dest) {
  if (Index < 0 || Index >= FFrameCount) return false;
  if (!DecodeUpTo(Index))
    throw EAviFileError("No picture at frame " + std::to_string(Index) + " of movie file " +
                        FFileName);
  // Motion JPEG pictures use the full range of levels, whichever way the decoder marks it;
  // the scaler takes the range as a setting rather than as a format of its own.
  AVPixelFormat format = static_cast<AVPixelFormat>(FFound->format);
  int fullRange = FFound->color_range == AVCOL_RANGE_JPEG;
  for (auto [full, plain] : {std::pair{AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P},
                             std::pair{AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
                             std::pair{AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P}})
    if (format == full) {
      format = plain;
      fullRange = 1;
    }
  FConvert = sws_getCachedContext(FConvert, FFound->width, FFound->height, format, FFound->width,
                                  FFound->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
  if (!FConvert) throw EAviFileError("Can't convert the pictures of movie file " + FFileName);
  const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
  sws_setColorspaceDetails(FConvert, coefficients, fullRange, coefficients, 1, 0, 1 << 16, 1 << 16);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(FFound->width, FFound->height);
  uint8_t* rows[1] = {picture.ScanLine(0)};
  const int strides[1] = {picture.RowStride()};
  sws_scale(FConvert, FFound->data, FFound->linesize, 0, FFound->height, rows, strides);
  Dest.Assign(&picture);
  return true;
}
