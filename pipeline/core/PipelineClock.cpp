/*
 * Answers the time from a replaceable function, or from Now while none is set.
 */
#include "pipeline/core/PipelineClock.h"

#include <mutex>

namespace {

std::mutex clockLock;
std::function<TDateTime()> clockSource;

}  // namespace

TDateTime PipelineNow() {
  std::lock_guard lock(clockLock);
  // The source runs under the lock, so it must not call PipelineNow or SetPipelineClock itself.
  return clockSource ? clockSource() : Now();
}

void SetPipelineClock(std::function<TDateTime()> Clock) {
  std::lock_guard lock(clockLock);
  clockSource = std::move(Clock);
}
