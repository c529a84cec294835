/*
 * Decodes a sound file into memory through FFmpeg. Run opens the file, feeds the packets of the
 * chosen audio stream to the decoder, and has Receive pass each decoded frame to Convert, which
 * appends it to the clip as 16-bit samples. At the end of the file the decoder is emptied first
 * and the resampler after it. Failures leave as ESoundError, and the FFmpeg objects are released
 * by the destructor of TDecode.
 */
#include "platform/SoundClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>

#include "platform/FFmpegError.h"

namespace {

// The FFmpeg objects of one decode, released together.
struct TDecode {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  SwrContext* Resample = nullptr;
  AVFrame* Frame = nullptr;
  AVPacket* Packet = nullptr;
  // Each of these calls accepts an object that was never made, so an exception at any step of Open
  // leaves nothing behind.
  ~TDecode() {
    av_packet_free(&Packet);
    av_frame_free(&Frame);
    swr_free(&Resample);
    avcodec_free_context(&Codec);
    avformat_close_input(&Format);
  }
};

// Good for a single Run, which moves the clip out at the end.
class TDecoder {
 public:
  explicit TDecoder(const std::string& FileName) : FFileName(FileName) {}
  TSoundClip Run();

 private:
  [[noreturn]] void Fail(const std::string& What, int Error) const {
    throw ESoundError(FFmpegFailureText(What, FFileName, Error));
  }
  void Open();
  void Convert(const AVFrame* Frame);
  void Receive();

  std::string FFileName;
  TDecode F;
  int FStream = -1;
  TSoundClip FClip;
};

void TDecoder::Open() {
  // Only local files: the name is a path whatever it looks like, and what a probed playlist
  // names is opened only when it is a local file too, never over the network.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  int result = avformat_open_input(&F.Format, ("file:" + FFileName).c_str(), nullptr, &options);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not the
  // file opened.
  av_dict_free(&options);
  if (result < 0) Fail("Can't open sound file", result);
  if ((result = avformat_find_stream_info(F.Format, nullptr)) < 0)
    Fail("Can't read sound file", result);
  const AVCodec* codec = nullptr;
  FStream = av_find_best_stream(F.Format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (FStream < 0 || !codec) throw ESoundError("No sound in file " + FFileName);
  F.Codec = avcodec_alloc_context3(codec);
  F.Frame = av_frame_alloc();
  F.Packet = av_packet_alloc();
  if (!F.Codec || !F.Frame || !F.Packet) Fail("Can't read sound file", AVERROR(ENOMEM));
  if ((result = avcodec_parameters_to_context(F.Codec, F.Format->streams[FStream]->codecpar)) < 0 ||
      (result = avcodec_open2(F.Codec, codec, nullptr)) < 0)
    Fail("Can't decode sound file", result);
  if (F.Codec->sample_rate <= 0 || F.Codec->ch_layout.nb_channels <= 0)
    throw ESoundError("No sample rate or channels in sound file " + FFileName);
  FClip.SampleRate = F.Codec->sample_rate;
  // Mono stays mono and anything else becomes stereo: six channels are mixed down to two.
  FClip.Channels = F.Codec->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout out;
  av_channel_layout_default(&out, FClip.Channels);
  // The rate is the same on both sides; only the sample format and the channel layout change.
  result = swr_alloc_set_opts2(&F.Resample, &out, AV_SAMPLE_FMT_S16, FClip.SampleRate,
                               &F.Codec->ch_layout, F.Codec->sample_fmt, F.Codec->sample_rate, 0,
                               nullptr);
  if (result < 0 || (result = swr_init(F.Resample)) < 0)
    Fail("Can't convert the samples of sound file", result);
}

// Appends one frame to the clip; a null Frame takes out what the resampler still holds.
void TDecoder::Convert(const AVFrame* Frame) {
  // This is an upper bound, so the clip is grown to it first and cut to the number really made
  // afterwards.
  const int frames = swr_get_out_samples(F.Resample, Frame ? Frame->nb_samples : 0);
  if (frames <= 0) return;
  const size_t before = FClip.Samples.size();
  // Checked before the clip grows, so the limit bounds the memory too: at 44100 Hz it is 600 *
  // 44100 = 26460000 frames.
  if (FClip.FrameCount() + frames > int64_t{kMaxSoundSeconds} * FClip.SampleRate)
    throw ESoundError("Sound file " + FFileName + " is longer than " +
                      std::to_string(kMaxSoundSeconds) + " seconds");
  FClip.Samples.resize(before + static_cast<size_t>(frames) * FClip.Channels);
  // Taken after the resize, which may have moved the samples.
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(FClip.Samples.data() + before)};
  const int made = swr_convert(F.Resample, out, frames,
                               Frame ? const_cast<const uint8_t**>(Frame->extended_data) : nullptr,
                               Frame ? Frame->nb_samples : 0);
  if (made < 0) Fail("Can't convert the samples of sound file", made);
  FClip.Samples.resize(before + static_cast<size_t>(made) * FClip.Channels);
}

void TDecoder::Receive() {
  int result;
  while ((result = avcodec_receive_frame(F.Codec, F.Frame)) == 0) {
    Convert(F.Frame);
    av_frame_unref(F.Frame);
  }
  // EAGAIN means the decoder wants another packet and EOF that it is empty; both are normal ends
  // of the loop.
  if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) Fail("Can't decode sound file", result);
}

TSoundClip TDecoder::Run() {
  Open();
  int result;
  while ((result = av_read_frame(F.Format, F.Packet)) >= 0) {
    if (F.Packet->stream_index == FStream) {
      result = avcodec_send_packet(F.Codec, F.Packet);
      // Released before the result is checked, so the packet is free for the next read on every
      // path.
      av_packet_unref(F.Packet);
      if (result < 0) Fail("Can't decode sound file", result);
      Receive();
    } else {
      av_packet_unref(F.Packet);
    }
  }
  if (result != AVERROR_EOF) Fail("Can't read sound file", result);
  // A null packet tells the decoder that no more input comes, so that Receive gets the frames it
  // held back. The resampler is emptied last, since those frames still pass through it.
  avcodec_send_packet(F.Codec, nullptr);
  Receive();
  Convert(nullptr);
  if (FClip.Samples.empty()) throw ESoundError("No samples in sound file " + FFileName);
  // FClip is a member, so without the move the return would copy all the samples.
  return std::move(FClip);
}

}  // namespace

TSoundClip DecodeSoundFile(const std::string& FileName) { return TDecoder(FileName).Run(); }
