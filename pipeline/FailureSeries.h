#pragma once
// The failures of a publishing cycle, run after run: a cause that fails every run alike (a
// missing folder, a source that gives no picture) is written to the error history once, and
// again only once the series has ended with a run that went through, or a change the user made.

#include <set>
#include <string>

class TFailureSeries {
 public:
  // True when Text is news to the series, which remembers it then. The digits of a text
  // (milliseconds, byte counts, picture numbers) differ from run to run without making it
  // another failure.
  bool Adds(const std::string& Text);
  void End() { FTexts.clear(); }
  // The cycle's button shows the failing colour meanwhile.
  bool Failing() const { return !FTexts.empty(); }

 private:
  std::set<std::string> FTexts;
};
