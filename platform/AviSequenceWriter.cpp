#include "platform/AviSequenceWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/CaptureDriver.h"
#include "platform/FFmpegError.h"

namespace {

// Fixed picture quality (the JPEG quantiser scale: lower is finer).
constexpr int kQuantiser = 3;

}  // namespace

void TAviSequenceWriter::Fail(const std::string& What, int Error) const {
  throw ECaptureError(FFmpegFailureText(What, FFileName, Error));
}

TAviSequenceWriter::TAviSequenceWriter(const std::string& FileName, int Width, int Height,
                                       uint32_t MicroSecPerFrame)
    : FFileName(FileName), FWidth(Width), FHeight(Height) {
  try {
    int result = avformat_alloc_output_context2(&FFormat, nullptr, "avi", FileName.c_str());
    if (result < 0) Fail("Can't create movie file", result);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) throw ECaptureError("No motion JPEG encoder for movie file " + FileName);
    FStream = avformat_new_stream(FFormat, nullptr);
    FCodec = avcodec_alloc_context3(codec);
    FFrame = av_frame_alloc();
    FPacket = av_packet_alloc();
    if (!FStream || !FCodec || !FFrame || !FPacket)
      Fail("Can't create movie file", AVERROR(ENOMEM));
    FCodec->width = Width;
    FCodec->height = Height;
    FCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    FCodec->color_range = AVCOL_RANGE_JPEG;
    av_reduce(&FCodec->time_base.num, &FCodec->time_base.den,
              MicroSecPerFrame ? MicroSecPerFrame : 1, 1000000, INT32_MAX);
    FCodec->flags |= AV_CODEC_FLAG_QSCALE;
    FCodec->global_quality = FF_QP2LAMBDA * kQuantiser;
    if (FFormat->oformat->flags & AVFMT_GLOBALHEADER) FCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((result = avcodec_open2(FCodec, codec, nullptr)) < 0)
      Fail("Can't set up the encoder of movie file", result);
    avcodec_parameters_from_context(FStream->codecpar, FCodec);
    FStream->time_base = FCodec->time_base;
    if ((result = avio_open(&FFormat->pb, FileName.c_str(), AVIO_FLAG_WRITE)) < 0)
      Fail("Can't create movie file", result);
    if ((result = avformat_write_header(FFormat, nullptr)) < 0)
      Fail("Can't write movie file", result);
    FFrame->format = FCodec->pix_fmt;
    FFrame->width = Width;
    FFrame->height = Height;
    FFrame->color_range = AVCOL_RANGE_JPEG;
    if ((result = av_frame_get_buffer(FFrame, 0)) < 0) Fail("Can't write movie file", result);
    // Accurate rounding also keeps the scaler off its shortcut from blue-green-red to 4:2:0,
    // which writes studio-range levels whatever range is asked for.
    FConvert = sws_getContext(Width, Height, AV_PIX_FMT_BGR24, Width, Height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!FConvert) throw ECaptureError("Can't convert frames for movie file " + FileName);
    const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
    sws_setColorspaceDetails(FConvert, coefficients, 1, coefficients, 1, 0, 1 << 16, 1 << 16);
  } catch (...) {
    Release();
    throw;
  }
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

void TAviSequenceWriter::Release() {
  sws_freeContext(FConvert);
  FConvert = nullptr;
  av_frame_free(&FFrame);
  av_packet_free(&FPacket);
  avcodec_free_context(&FCodec);
  if (FFormat) {
    if (FFormat->pb) avio_closep(&FFormat->pb);
    avformat_free_context(FFormat);
    FFormat = nullptr;
  }
}

void TAviSequenceWriter::Send(AVFrame* Frame) {
  int result = avcodec_send_frame(FCodec, Frame);
  if (result < 0) Fail("Can't encode a frame of movie file", result);
  for (;;) {
    result = avcodec_receive_packet(FCodec, FPacket);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
    if (result < 0) Fail("Can't encode a frame of movie file", result);
    av_packet_rescale_ts(FPacket, FCodec->time_base, FStream->time_base);
    FPacket->stream_index = FStream->index;
    result = av_interleaved_write_frame(FFormat, FPacket);
    if (result < 0) Fail("Can't write movie file", result);
  }
}

void TAviSequenceWriter::WriteFrame(const uint8_t* Pixels, int64_t Slot) {
  if (FFinished) throw ECaptureError("Movie file " + FFileName + " is already finished");
  int result = av_frame_make_writable(FFrame);
  if (result < 0) Fail("Can't encode a frame of movie file", result);
  // Bottom-up rows: start at the last row in memory and walk backwards.
  const int rowBytes = (FWidth * 3 + 3) & ~3;
  const uint8_t* top[1] = {Pixels + static_cast<ptrdiff_t>(FHeight - 1) * rowBytes};
  const int strides[1] = {-rowBytes};
  sws_scale(FConvert, top, strides, 0, FHeight, FFrame->data, FFrame->linesize);
  FFrame->pts = Slot;
  FFrame->quality = FCodec->global_quality;
  Send(FFrame);
}

void TAviSequenceWriter::Finish() {
  if (FFinished) return;
  FFinished = true;
  Send(nullptr);
  const int result = av_write_trailer(FFormat);
  if (result < 0) Fail("Can't finish movie file", result);
  if ((FFormat->pb->error) < 0) Fail("Can't write movie file", FFormat->pb->error);
  avio_closep(&FFormat->pb);
}
