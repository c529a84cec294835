#pragma once
// What a piece of work costs: the CPU time of the calling thread and how far the process's
// resident memory peaked above where it stood before. Tests of hostile input use it to show
// that the input is refused before it costs much.

#include <time.h>

#include <cstdint>
#include <fstream>
#include <string>

struct TResourceUse {
  double CpuSeconds = 0;
  int64_t PeakGrowthBytes = 0;
};

namespace resource_use {

inline int64_t StatusKilobytes(const std::string& Field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  int64_t value = 0;
  while (status >> name) {
    if (name == Field + ":" && status >> value) return value;
    status.ignore(4096, '\n');
  }
  return 0;
}

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace resource_use

template <class TWork>
TResourceUse MeasureResourceUse(TWork&& Work) {
  // Writing 5 resets the peak to the present size, so the peak read afterwards is this work's.
  std::ofstream("/proc/self/clear_refs") << "5";
  const int64_t before = resource_use::StatusKilobytes("VmRSS");
  const double start = resource_use::ThreadCpuSeconds();
  Work();
  TResourceUse use;
  use.CpuSeconds = resource_use::ThreadCpuSeconds() - start;
  use.PeakGrowthBytes = (resource_use::StatusKilobytes("VmHWM") - before) * 1024;
  return use;
}
