/*
 * Turns an FFmpeg error code into readable text, prefixed with the action and file.
 */
#include "platform/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

std::string FFmpegFailureText(const std::string& What, const std::string& FileName, int Error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(Error, text, sizeof text);
  return What + " " + FileName + ": " + text;
}
