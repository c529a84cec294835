#pragma once
// The settings every composed frame and every JPEG encoding reads: what the two captions say
// and how they are drawn, where the watermark goes and how opaque it is, the view the frame is
// shown in, and the JPEG quality. The change handlers of their option rows and view actions
// keep them up to date, so a frame looks no row or action up.

#include <atomic>
#include <string>

#include "framework/SysUtils.h"
#include "pipeline/core/Captions.h"

// One caption: a fixed text and the clock in a format, each switched on or off.
struct TCaptionSettings {
  bool TextOn = false;
  std::string Text;  // blanks trimmed
  bool TimeOn = false;
  std::string TimeFormat;
  double TimeShift = 0;  // hours added to the clock
  bool TimeFirst = false;
  TCaptionStyle Style;

  // What the caption says at Now; empty when neither part is on.
  std::string Says(TDateTime Now) const;
};

struct TWatermarkPlacement {
  bool On = false;
  double Left = 0;
  double FromBottom = 0;
  float Opacity = 1;  // 1: no transparency
};

// How the window shows the picture, as its view actions say: the gamer view leaves the
// captions out unless they are asked for or full screen is on, and full screen shows each
// frame over the whole screen.
struct TFrameView {
  bool Gamers = false;
  bool FullScreen = false;
};

struct TFrameSettings {
  TCaptionSettings TextCaption;
  TCaptionSettings TimeCaption;
  TWatermarkPlacement Watermark;
  TFrameView View;
  // Read by the picture server's connection threads as well.
  std::atomic<int> JpegQuality{90};
};

// The quality a "Jpeg Quality" text stands for: its number truncated, held within 0 to 100;
// 0 for a text that is no number.
int JpegQualityOf(const std::string& Text);
