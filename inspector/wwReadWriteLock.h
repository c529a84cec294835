#pragma once
// A reader/writer lock that lets a waiting writer in before new readers, so that the GUI
// thread writing an option never waits behind a stream of readers on other threads.
// Usable with std::unique_lock and std::shared_lock; neither side may be taken twice
// by the same thread.

#include <pthread.h>

class TwwReadWriteLock {
 public:
  TwwReadWriteLock();
  ~TwwReadWriteLock();
  TwwReadWriteLock(const TwwReadWriteLock&) = delete;
  TwwReadWriteLock& operator=(const TwwReadWriteLock&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

 private:
  pthread_rwlock_t FLock;
};
