#pragma once
// The records the capture service and its callers exchange: the picture header of a frame
// format, the header of one delivered frame, the driver's capabilities, the capture status
// and the streaming-capture settings.

#include <cstdint>

// The header of a device-independent bitmap: the video format a driver is asked for and the
// format it delivers. Laid out byte for byte as in a bitmap file, so that it can be written
// behind a bitmap file header as it stands.
struct TBitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  // Positive: the rows run bottom-up.
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

// biCompression of uncompressed pixels.
inline constexpr uint32_t BI_RGB = 0;

// One delivered frame. lpData holds dwBytesUsed bytes of pixels in the connected format (24-bit
// blue-green-red, bottom row first, rows padded to a multiple of 4 bytes); a video-stream
// callback may rewrite them, and the stream stores what it leaves there.
struct TVideoHeader {
  uint8_t* lpData = nullptr;
  uint32_t dwBufferLength = 0;
  uint32_t dwBytesUsed = 0;
  // Milliseconds since the start of the stream (0 for a single grabbed frame).
  uint32_t dwTimeCaptured = 0;
};

// What the connected driver offers. The dialog flags say which settings dialogs it has.
struct TCaptureDriverCaps {
  bool fHasDlgVideoSource = false;
  bool fHasDlgVideoFormat = false;
  bool fHasDlgVideoDisplay = false;
  bool fDriverSuppliesPalettes = false;
  bool fCaptureInitialized = false;
};

struct TCaptureStatus {
  uint32_t uiImageWidth = 0;
  uint32_t uiImageHeight = 0;
  // The capture never shows a live preview window of its own.
  bool fLiveWindow = false;
  // A streaming capture is running.
  bool fCapturingNow = false;
  // Frames delivered by the running or the last streaming capture.
  uint32_t dwCurrentVideoFrame = 0;
};

// Settings of a streaming capture.
struct TCaptureParms {
  // Time between two frames; frames the stream cannot take in time are skipped, so the
  // stored movie keeps real time.
  uint32_t dwRequestMicroSecPerFrame = 66667;
  // The capture runs on a thread of its own and the calls that start it return at once.
  // Streaming capture always works that way here; the flag is kept as set.
  bool fYield = true;
  uint16_t wPercentDropForError = 10;
  bool fAbortLeftMouse = false;
  bool fAbortRightMouse = false;
  bool fMCIControl = false;
  // A capture into a file records the sound of the default sound capture device too.
  bool fCaptureAudio = false;
  // With fLimitEnabled the capture ends by itself after wTimeLimit seconds.
  bool fLimitEnabled = false;
  uint32_t wTimeLimit = 0;
  uint32_t vKeyAbort = 0;
};
