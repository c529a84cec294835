#pragma once
// A video capture device as the capture window drives it: opened once, asked for a frame
// size, then read frame by frame in 24-bit blue-green-red. A driver is used by one thread at
// a time.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/Exceptions.h"

// A device that cannot be opened, set up or read; the message names the device and the cause.
FW_EXCEPTION(ECaptureError, Exception)

class TCaptureDriver {
 public:
  virtual ~TCaptureDriver() = default;
  // Opens the device. Raises ECaptureError when it cannot be used for capture.
  virtual void Open() = 0;
  // Asks for frames of Width x Height; Width and Height come back as the size the device
  // delivers from now on. Raises ECaptureError when the device refuses every size.
  virtual void SetFrameSize(int& Width, int& Height) = 0;
  // Writes the newest frame at the current size: row y (0 the top row) of Width blue-green-
  // red triples starts at Top + y * Stride (Stride may be negative, for bottom-up buffers).
  // Raises ECaptureError when no frame comes.
  virtual void ReadFrame(uint8_t* Top, ptrdiff_t Stride) = 0;
};
