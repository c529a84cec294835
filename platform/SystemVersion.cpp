/*
 * Answers the platform's major version from the kernel release, unless a nonzero number has been
 * stored to override it.
 */
#include "platform/SystemVersion.h"

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

// The first version that could make windows see-through.
constexpr int kTranslucentWindows = 5;

std::atomic<int> AnsweredVersion{0};

}  // namespace

int PlatformMajorVersion() {
  if (int answered = AnsweredVersion.load()) return answered;
  struct utsname name {};
  // atoi stops at the first non-digit, so "6.8.0" gives 6.
  const int kernel = ::uname(&name) == 0 ? std::atoi(name.release) : 0;
  return std::max(kernel, kTranslucentWindows);
}

void SetPlatformMajorVersion(int Value) { AnsweredVersion = Value; }
