#pragma once
// The current-frame picture as the publishing cycles take it: encoded into a file's bytes and
// copied into the last-shot imager, each read under the cycle's own hold of the frame lock.

#include <string>

#include "pipeline/core/CurrentFrame.h"

// The current picture as the bytes of a JPEG file at "Jpeg Quality" (Jpeg) or of a bitmap
// file: read under the Consumer's hold, encoded after it (the JPEG once per picture and
// quality, whoever asks for it). Answers why there is no file to publish (the source has given
// no picture, in either format, or it could not be copied for the JPEG), for the cycle's
// failure line; empty when Content holds the file. Raises when the encoding fails or the
// bitmap cannot be written.
std::string EncodeCurrentPicture(TFrameConsumer Consumer, bool Jpeg, std::string& Content);
// The picture into the last-shot imager, which the compositor leaves alone meanwhile. False
// (and FailureText in the error history) when it cannot be copied.
bool CopyLastShot(TFrameConsumer Consumer, const char* FailureText);
