#pragma once
// The clock of the frame path: caption times, schedule gates and time stamps of the video
// pipeline all read it, so that a test can fix the time the pipeline sees.

#include <functional>

#include "framework/SysUtils.h"

// The local date and time as the pipeline sees it; Now unless a clock was set.
TDateTime PipelineNow();
// Makes PipelineNow answer from Clock; an empty function gives Now back. Any thread.
void SetPipelineClock(std::function<TDateTime()> Clock);
