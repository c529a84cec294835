#pragma once
// A video capture device as the capture window drives it: opened once, asked for a frame
// size, then read frame by frame in 24-bit blue-green-red. A driver is used by one thread at
// a time, except SetControl (below).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Exceptions.h"

// A device that cannot be opened, set up or read; the message names the device and the cause.
FW_EXCEPTION(ECaptureError, Exception)

struct TFrameSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TFrameSize&) const = default;
};

// A picture setting of the device (brightness, contrast, ...): a number within Minimum..
// Maximum in steps of Step, or an on/off switch (0 or 1).
struct TCaptureControl {
  int Id = 0;
  std::string Name;
  bool OnOff = false;
  int Minimum = 0;
  int Maximum = 0;
  int Step = 1;
  int Default = 0;
  int Value = 0;
};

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

  // What an opened device offers; none by default.
  virtual std::vector<TFrameSize> FrameSizes() { return {}; }
  virtual std::vector<TCaptureControl> Controls() { return {}; }
  // Sets control Id to Value (held to its range). Safe from any thread while another one
  // reads frames, so a picture setting can follow the user during a stream. Raises
  // ECaptureError when the device refuses.
  virtual void SetControl(int /*Id*/, int /*Value*/) {}
};
