#pragma once
// The text and time captions of a composed frame: their texts and their drawing with a
// shadow.

#include <string>
#include <vector>

#include "framework/Color.h"
#include "framework/GraphicsObjects.h"
#include "framework/SysUtils.h"
#include "framework/Types.h"

class TCanvas;

// How one caption is drawn, as its option rows say.
struct TCaptionStyle {
  std::string FontName;  // empty: the canvas keeps its font
  float FontSize = 8;
  TFontCharset Charset = ANSI_CHARSET;
  TColor Color = clBlack;
  TColor ShadowColor = clNone;  // clNone: no shadow
  float X = 0;
  float Y = 0;
};

// Time moved by Hours (whole hours; the time of day rolls over into the next or the last day)
// in Format.
std::string CaptionDateTime(const std::string& Format, TDateTime Time, double Hours);
// First and Second as they are switched on, two blanks between them.
std::string JoinCaptionParts(bool FirstOn, const std::string& First, bool SecondOn,
                             const std::string& Second);
// Draws Text with no background at (X x ScaleX, Y x Scale), font size FontSize x Scale,
// after its shadow one pixel right and below, on more lines where it is wider than the
// picture, moved in from an edge of the picture that it would cross, and off the boxes of Avoid
// (the watermark, a caption drawn before) where moving in put it there. Answers the box it
// covers, shadow included; a font size that truncates to 0 draws nothing and answers an empty
// box.
TRect DrawCaption(TCanvas& Canvas, const std::string& Text, const TCaptionStyle& Style,
                  float ScaleX, float Scale, const std::vector<TRect>& Avoid = {});
