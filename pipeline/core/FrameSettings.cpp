/*
 * Joins a caption's clock and text in the chosen order, and reads a quality text as a whole
 * number.
 */
#include "pipeline/core/FrameSettings.h"

#include <cmath>

std::string TCaptionSettings::Says(TDateTime Now) const {
  const std::string time = CaptionDateTime(TimeFormat, Now, TimeShift);
  return TimeFirst ? JoinCaptionParts(TimeOn, time, TextOn, Text)
                   : JoinCaptionParts(TextOn, Text, TimeOn, time);
}

int JpegQualityOf(const std::string& Text) {
  double quality = 0;
  // NaN would slip past both range tests below, and its conversion to int is undefined.
  if (!TryStrToFloat(Trim(Text), quality) || std::isnan(quality)) return 0;
  if (quality < 0) return 0;
  if (quality > 100) return 100;
  return static_cast<int>(quality);
}
