#pragma once
// The message of a failed FFmpeg call, shared by the movie and sound file readers and writer.

#include <string>

// "<What> <FileName>: <FFmpeg's text for Error>".
std::string FFmpegFailureText(const std::string& What, const std::string& FileName, int Error);
