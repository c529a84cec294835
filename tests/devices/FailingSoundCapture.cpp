// A sound capture device for the tests that fails in the middle of a recording, as a
// microphone that is unplugged does: it hands out its configuration's constant "level" for
// as many samples as its "samples" says, as fast as they are read, and then answers every
// read with "No such device". A module of the sound system's own plugin interface, so the program
// meets it exactly as it would meet a card: see FailingSoundCapture.h for how tests name it.

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

struct TDevice {
  snd_pcm_ioplug_t Io{};
  snd_pcm_uframes_t Limit = 0;
  int16_t Level = 0;
  snd_pcm_uframes_t Delivered = 0;
};

TDevice& Device(snd_pcm_ioplug_t* Io) { return *static_cast<TDevice*>(Io->private_data); }

int Start(snd_pcm_ioplug_t*) { return 0; }
int Stop(snd_pcm_ioplug_t*) { return 0; }

// Always one period ready beyond what was read: the device never keeps a reader waiting.
snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* Io) {
  return static_cast<snd_pcm_sframes_t>((Io->appl_ptr + Io->period_size) % Io->buffer_size);
}

snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* Io, const snd_pcm_channel_area_t* Areas,
                           snd_pcm_uframes_t Offset, snd_pcm_uframes_t Size) {
  TDevice& device = Device(Io);
  if (device.Delivered >= device.Limit) return -ENODEV;
  const snd_pcm_uframes_t count = std::min(Size, device.Limit - device.Delivered);
  auto* at = static_cast<uint8_t*>(Areas[0].addr) + (Areas[0].first + Areas[0].step * Offset) / 8;
  for (snd_pcm_uframes_t i = 0; i < count; ++i, at += Areas[0].step / 8)
    std::memcpy(at, &device.Level, sizeof device.Level);
  device.Delivered += count;
  return static_cast<snd_pcm_sframes_t>(count);
}

int Close(snd_pcm_ioplug_t* Io) {
  ::close(Io->poll_fd);
  delete &Device(Io);
  return 0;
}

const snd_pcm_ioplug_callback_t* Callbacks() {
  static const snd_pcm_ioplug_callback_t callbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = Start;
    c.stop = Stop;
    c.pointer = Pointer;
    c.transfer = Transfer;
    c.close = Close;
    return c;
  }();
  return &callbacks;
}

int SetConstraints(snd_pcm_ioplug_t* Io) {
  static const unsigned accesses[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
  static const unsigned formats[] = {SND_PCM_FORMAT_S16_LE};
  int result = snd_pcm_ioplug_set_param_list(Io, SND_PCM_IOPLUG_HW_ACCESS, 1, accesses);
  if (result >= 0) result = snd_pcm_ioplug_set_param_list(Io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats);
  if (result >= 0) result = snd_pcm_ioplug_set_param_minmax(Io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 1);
  if (result >= 0)
    result = snd_pcm_ioplug_set_param_minmax(Io, SND_PCM_IOPLUG_HW_RATE, 8000, 48000);
  if (result >= 0)
    result = snd_pcm_ioplug_set_param_minmax(Io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 1 << 16);
  if (result >= 0) result = snd_pcm_ioplug_set_param_minmax(Io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
  return result;
}

// The "samples" and the "level" of the device's configuration; -EINVAL for anything else.
int ReadSettings(snd_config_t* Conf, TDevice& Device) {
  snd_config_iterator_t i, next;
  snd_config_for_each(i, next, Conf) {
    snd_config_t* entry = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(entry, &id) < 0) continue;
    if (!std::strcmp(id, "comment") || !std::strcmp(id, "type") || !std::strcmp(id, "hint"))
      continue;
    long value = 0;
    if (snd_config_get_integer(entry, &value) < 0) return -EINVAL;
    if (!std::strcmp(id, "samples") && value >= 0)
      Device.Limit = static_cast<snd_pcm_uframes_t>(value);
    else if (!std::strcmp(id, "level") && value >= INT16_MIN && value <= INT16_MAX)
      Device.Level = static_cast<int16_t>(value);
    else
      return -EINVAL;
  }
  return 0;
}

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(vadoze_failing) {
  if (stream != SND_PCM_STREAM_CAPTURE) return -EINVAL;
  auto* device = new TDevice;
  int result = ReadSettings(conf, *device);
  // Always ready to be read: the reader is never kept waiting on the device.
  const int ready = result < 0 ? -1 : ::eventfd(1, EFD_NONBLOCK | EFD_CLOEXEC);
  if (result >= 0 && ready < 0) result = -errno;
  if (result < 0) {
    delete device;
    return result;
  }
  snd_pcm_ioplug_t& io = device->Io;
  io.version = SND_PCM_IOPLUG_VERSION;
  io.name = "Failing sound capture device of the tests";
  io.poll_fd = ready;
  io.poll_events = POLLIN;
  io.callback = Callbacks();
  io.private_data = device;
  result = snd_pcm_ioplug_create(&io, name, stream, mode);
  if (result < 0) {
    ::close(ready);
    delete device;
    return result;
  }
  result = SetConstraints(&io);
  if (result < 0) {
    snd_pcm_ioplug_delete(&io);
    return result;
  }
  *pcmp = io.pcm;
  return 0;
}

SND_PCM_PLUGIN_SYMBOL(vadoze_failing)

}  // extern "C"
