/*
 * Captures 24-bit frames from a video node through libv4l2. Open must succeed before the other
 * calls that use the handle, and SetFrameSize must have fixed the format before ReadFrame. The
 * first read sets up the mapped buffers and starts the stream; later reads drain the filled
 * buffers, copy the newest and hand it back to the driver. Setting a size or closing tears the
 * stream down, and the next read after a new size builds it again. Failures surface as
 * ECaptureError, except during teardown, which ignores them.
 */
#include "platform/V4L2CaptureDriver.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned kBufferCount = 4;
constexpr int kFrameTimeoutSeconds = 2;

// The capabilities of the opened node itself, not of the whole device it belongs to.
uint32_t NodeCaps(const v4l2_capability& Caps) {
  return (Caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? Caps.device_caps : Caps.capabilities;
}

bool CanCapture(const v4l2_capability& Caps) {
  const uint32_t caps = NodeCaps(Caps);
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

std::string KernelVersion(uint32_t Version) {
  // The version packs one byte per part: 0x060802 reads "6.8.2".
  return std::to_string((Version >> 16) & 0xFF) + "." + std::to_string((Version >> 8) & 0xFF) +
         "." + std::to_string(Version & 0xFF);
}

std::string Text(const uint8_t* Bytes, size_t Size) {
  // The length stops at the first zero byte or at Size, so a field filled to its last byte is not
  // read past its end.
  return std::string(reinterpret_cast<const char*>(Bytes),
                     strnlen(reinterpret_cast<const char*>(Bytes), Size));
}

// A memory-mapped capture buffer, as the buffer ioctls take it.
v4l2_buffer MappedBuffer(unsigned Index = 0) {
  v4l2_buffer buffer{};
  buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buffer.memory = V4L2_MEMORY_MMAP;
  buffer.index = Index;
  return buffer;
}

}  // namespace

TV4L2CaptureDriver::TV4L2CaptureDriver(std::string DevicePath) : FPath(std::move(DevicePath)) {}

// The buffers are unmapped and given back while the handle is still open, since releasing them
// needs it.
TV4L2CaptureDriver::~TV4L2CaptureDriver() {
  if (FHandle < 0) return;
  StopStreaming();
  v4l2_close(FHandle);
}

bool TV4L2CaptureDriver::Describe(const std::string& Path, std::string& Name,
                                  std::string& Version) {
  // Opens the plain node only to query it, so no stream or format is touched. Name and Version are
  // written only on success.
  const int handle = open(Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return false;
  v4l2_capability caps{};
  const bool ok = ioctl(handle, VIDIOC_QUERYCAP, &caps) == 0 && CanCapture(caps);
  close(handle);
  if (!ok) return false;
  Name = Text(caps.card, sizeof caps.card);
  Version = Text(caps.driver, sizeof caps.driver) + " " + KernelVersion(caps.version);
  return true;
}

void TV4L2CaptureDriver::Fail(const std::string& What, int Error) const {
  throw ECaptureError(What + " " + FPath + ": " + strerror(Error));
}

// Repeats a request that a signal interrupted and raises on any other failure. The driver writes
// its answer into Argument, so callers read the adjusted values from the structure they passed.
void TV4L2CaptureDriver::Control(unsigned long Request, void* Argument, const char* What) {
  int result;
  do {
    result = v4l2_ioctl(FHandle, Request, Argument);
  } while (result < 0 && errno == EINTR);
  if (result < 0) Fail(What, errno);
}

void TV4L2CaptureDriver::Open() {
  // Checked on the plain node first: libv4l2 would complain on the console about anything else.
  const int handle = open(FPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) Fail("Can't open video device", errno);
  v4l2_capability caps{};
  if (ioctl(handle, VIDIOC_QUERYCAP, &caps) < 0 || !CanCapture(caps)) {
    close(handle);
    throw ECaptureError(FPath + " is not a video capture device");
  }
  // On success the library works on this same descriptor, so FHandle is the only one left to
  // close. On failure the plain handle is still ours.
  FHandle = v4l2_fd_open(handle, 0);
  if (FHandle < 0) {
    // Saved first, because close may overwrite errno and the message would name the wrong cause.
    const int error = errno;
    close(handle);
    Fail("Can't open video device", error);
  }
}

void TV4L2CaptureDriver::SetFrameSize(int& Width, int& Height) {
  // Drivers refuse a new format while buffers are allocated, so the stream is ended first.
  StopStreaming();
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = static_cast<uint32_t>(Width);
  format.fmt.pix.height = static_cast<uint32_t>(Height);
  format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  Control(VIDIOC_S_FMT, &format, "Can't set the video format of");
  // A driver may answer a format request with the nearest one it supports instead of failing, so
  // success alone does not prove that the frames are 24-bit. The width and height taken below can
  // differ from the request for the same reason.
  if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_BGR24)
    throw ECaptureError(FPath + " delivers no 24-bit frames");
  FWidth = Width = static_cast<int>(format.fmt.pix.width);
  FHeight = Height = static_cast<int>(format.fmt.pix.height);
  FBytesPerLine = static_cast<int>(format.fmt.pix.bytesperline);
  // Rows may be padded, so the driver's own row length counts; one shorter than the pixels need is
  // raised to width times 3, for example 1920 for a width of 640.
  if (FBytesPerLine < FWidth * 3) FBytesPerLine = FWidth * 3;
}

void TV4L2CaptureDriver::StartStreaming() {
  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  Control(VIDIOC_REQBUFS, &request, "Can't get frame buffers of");
  FStreaming = true;  // from here StopStreaming releases what was set up
  try {
    // The driver may grant another number of buffers than kBufferCount and writes it back into
    // count, so the loop goes by that.
    for (unsigned i = 0; i < request.count; ++i) MapAndQueue(i);
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Control(VIDIOC_STREAMON, &type, "Can't start streaming from");
  } catch (const ECaptureError&) {
    StopStreaming();  // the next read starts over
    throw;
  }
}

void TV4L2CaptureDriver::MapAndQueue(unsigned Index) {
  v4l2_buffer buffer = MappedBuffer(Index);
  Control(VIDIOC_QUERYBUF, &buffer, "Can't get frame buffers of");
  void* start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, FHandle,
                          buffer.m.offset);
  if (start == MAP_FAILED) Fail("Can't map the frame buffers of", errno);
  // Recorded before it is queued, so that StopStreaming unmaps it if queueing fails. Mapping in
  // index order keeps the position in FBuffers equal to the driver's buffer index, which ReadFrame
  // relies on.
  FBuffers.push_back({start, buffer.length});
  Control(VIDIOC_QBUF, &buffer, "Can't queue a frame buffer of");
}

void TV4L2CaptureDriver::StopStreaming() {
  if (!FStreaming) return;
  FStreaming = false;
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // Calls the library directly rather than through Control, because this runs in the destructor
  // and while another error is being handled, where raising would do harm.
  v4l2_ioctl(FHandle, VIDIOC_STREAMOFF, &type);
  for (const TMappedBuffer& buffer : FBuffers) v4l2_munmap(buffer.Start, buffer.Length);
  FBuffers.clear();
  v4l2_requestbuffers release{};
  release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  release.memory = V4L2_MEMORY_MMAP;
  // The count left at zero asks the driver to free its buffers, which is why they are unmapped
  // first.
  v4l2_ioctl(FHandle, VIDIOC_REQBUFS, &release);
}

void TV4L2CaptureDriver::Requeue(unsigned Index) {
  v4l2_buffer buffer = MappedBuffer(Index);
  Control(VIDIOC_QBUF, &buffer, "Can't queue a frame buffer of");
}

// Takes filled buffers until the queue is empty, giving each older one back as soon as a newer one
// arrives. With buffers 0, 1 and 2 filled in that order, 0 and 1 are requeued and 2 is returned.
// The returned buffer stays out of the driver's queue until the caller requeues it.
unsigned TV4L2CaptureDriver::DequeueNewest() {
  bool have = false;
  unsigned newest = 0;
  for (;;) {
    v4l2_buffer buffer = MappedBuffer();
    if (v4l2_ioctl(FHandle, VIDIOC_DQBUF, &buffer) == 0) {
      if (have) Requeue(newest);
      newest = buffer.index;
      have = true;
      continue;
    }
    if (errno == EINTR) continue;
    // The handle is non-blocking, so EAGAIN means only that no filled buffer is left.
    if (errno != EAGAIN) Fail("Can't read a frame from", errno);
    if (have) return newest;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(FHandle, &ready);
    timeval timeout{kFrameTimeoutSeconds, 0};
    const int result = select(FHandle + 1, &ready, nullptr, nullptr, &timeout);
    if (result == 0)
      throw ECaptureError("No frame from " + FPath + " within " +
                          std::to_string(kFrameTimeoutSeconds) + " seconds");
    // An interrupted wait goes round the loop again and starts with the full timeout.
    if (result < 0 && errno != EINTR) Fail("Can't wait for a frame from", errno);
  }
}

void TV4L2CaptureDriver::ReadFrame(uint8_t* Top, ptrdiff_t Stride) {
  if (FWidth <= 0) throw ECaptureError(FPath + " has no frame size set");
  if (!FStreaming) StartStreaming();
  const unsigned index = DequeueNewest();
  const size_t rowBytes = static_cast<size_t>(FWidth) * 3;
  // Both the index and the size are checked against the mapping before copying, so a wrong answer
  // from the driver cannot make memcpy read outside it.
  const bool whole = index < FBuffers.size() &&
                     static_cast<size_t>(FBytesPerLine) * FHeight <= FBuffers[index].Length;
  if (whole) {
    const auto* source = static_cast<const uint8_t*>(FBuffers[index].Start);
    for (int y = 0; y < FHeight; ++y)
      memcpy(Top + y * Stride, source + static_cast<size_t>(y) * FBytesPerLine, rowBytes);
  }
  // Requeued before raising, or each bad frame would cost the stream one buffer.
  Requeue(index);
  if (!whole) throw ECaptureError(FPath + " delivered a frame smaller than its format");
}

std::vector<TFrameSize> TV4L2CaptureDriver::FrameSizes() {
  std::vector<TFrameSize> sizes;
  v4l2_frmsizeenum size{};
  size.pixel_format = V4L2_PIX_FMT_BGR24;
  // The driver ends the list by failing the request for an index past the last size.
  for (size.index = 0; v4l2_ioctl(FHandle, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
    if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
      sizes.push_back(
          {static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height)});
      continue;
    }
    // A range: its two ends.
    sizes.push_back(
        {static_cast<int>(size.stepwise.min_width), static_cast<int>(size.stepwise.min_height)});
    sizes.push_back(
        {static_cast<int>(size.stepwise.max_width), static_cast<int>(size.stepwise.max_height)});
    // A range is described by a single entry, so there is nothing further to ask for.
    break;
  }
  return sizes;
}

std::vector<TCaptureControl> TV4L2CaptureDriver::Controls() {
  std::vector<TCaptureControl> controls;
  v4l2_queryctrl query{};
  // With the next-control flag the driver answers with the first control above the given id, so
  // the walk skips gaps in the numbering and ends at the first control of another class.
  query.id = V4L2_CTRL_CLASS_USER | V4L2_CTRL_FLAG_NEXT_CTRL;
  while (v4l2_ioctl(FHandle, VIDIOC_QUERYCTRL, &query) == 0 &&
         V4L2_CTRL_ID2CLASS(query.id) == V4L2_CTRL_CLASS_USER) {
    const bool onOff = query.type == V4L2_CTRL_TYPE_BOOLEAN;
    v4l2_control current{};
    current.id = query.id;
    // Menus, buttons and other kinds are left out, as are controls whose current value cannot be
    // read.
    if ((onOff || query.type == V4L2_CTRL_TYPE_INTEGER) &&
        !(query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)) &&
        v4l2_ioctl(FHandle, VIDIOC_G_CTRL, &current) == 0)
      controls.push_back({static_cast<int>(query.id), Text(query.name, sizeof query.name), onOff,
                          query.minimum, query.maximum, std::max(query.step, 1),
                          query.default_value, current.value});
    // The answer replaced the id with the control's own, so the flag has to be set again to move
    // on.
    query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
  }
  return controls;
}

// Value goes to the driver unclamped; a refusal raises ECaptureError.
void TV4L2CaptureDriver::SetControl(int Id, int Value) {
  v4l2_control control{};
  control.id = static_cast<uint32_t>(Id);
  control.value = Value;
  Control(VIDIOC_S_CTRL, &control, "Can't change a control of");
}
