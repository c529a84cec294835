#pragma once
// The text a movie's time label shows for a position or a length counted in a time format.

#include <string>

#include "platform/MediaPlayer.h"

std::string MovieTimeText(TMPTimeFormats Format, int Value);
