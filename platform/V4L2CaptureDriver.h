#pragma once
// A capture device of the kernel's video interface (a /dev/video node), read through libv4l2
// so that whatever the camera sends (YUYV, MJPEG, ...) arrives as 24-bit blue-green-red.
// Frames stream through memory-mapped buffers once the first one is read; a read takes the
// newest frame the device has ready, so a slow reader always gets a fresh picture.

#include <string>
#include <vector>

#include "platform/CaptureDriver.h"

class TV4L2CaptureDriver : public TCaptureDriver {
 public:
  explicit TV4L2CaptureDriver(std::string DevicePath);
  ~TV4L2CaptureDriver() override;

  void Open() override;
  void SetFrameSize(int& Width, int& Height) override;
  void ReadFrame(uint8_t* Top, ptrdiff_t Stride) override;
  // The sizes the device lists for 24-bit frames, and its user controls that are numbers or
  // switches. The kernel serialises a control change against the stream.
  std::vector<TFrameSize> FrameSizes() override;
  std::vector<TCaptureControl> Controls() override;
  void SetControl(int Id, int Value) override;

  const std::string& DevicePath() const { return FPath; }

  // The name and version of the capture device at Path; false when Path is no video
  // capture device that can stream.
  static bool Describe(const std::string& Path, std::string& Name, std::string& Version);

 private:
  struct TMappedBuffer {
    void* Start = nullptr;
    size_t Length = 0;
  };

  void Control(unsigned long Request, void* Argument, const char* What);
  void StartStreaming();
  void MapAndQueue(unsigned Index);
  void StopStreaming();
  // Index of the newest filled buffer, waiting for one when none is ready.
  unsigned DequeueNewest();
  void Requeue(unsigned Index);
  [[noreturn]] void Fail(const std::string& What, int Error) const;

  std::string FPath;
  int FHandle = -1;
  int FWidth = 0;
  int FHeight = 0;
  int FBytesPerLine = 0;
  std::vector<TMappedBuffer> FBuffers;
  bool FStreaming = false;
};
