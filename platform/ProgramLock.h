#pragma once
// One running copy per program folder. The first start takes the lock file "vz.lock" in the
// folder and holds it while it runs; the system lets go of it when the process ends, a crash
// included. A later start from the same folder finds it held, asks the holder to bring its
// window to the front, and ends.

#include <functional>
#include <string>

class TProgramLock {
 public:
  // Tries to take the lock file in Folder (with its trailing separator). The application
  // must be initialised: the holder listens for requests from later starts from here on.
  explicit TProgramLock(const std::string& Folder);
  ~TProgramLock();
  TProgramLock(const TProgramLock&) = delete;
  TProgramLock& operator=(const TProgramLock&) = delete;

  // Whether this process holds the lock; false also when the file cannot be made, in which
  // case no other copy is known of either (see Refused).
  bool Held() const { return FHeld; }
  // Another running copy holds the lock.
  bool Refused() const { return FRefused; }

  // From a later start: asks the holder to show its window; false when it could not be
  // reached (it ended meanwhile, or never wrote its process number).
  bool AskHolderToShow() const;

  // In the holder: OnShow runs on the GUI thread for each request of a later start; a
  // request that came before is run now.
  void SetOnShowRequest(std::function<void()> OnShow);

 private:
  std::string FFileName;
  int FFile = -1;
  bool FHeld = false;
  bool FRefused = false;
};
