/*
 * Wraps a POSIX rwlock so that a failure to create or take it surfaces as std::system_error, while
 * releasing and destroying it ignore the result code.
 */
#include "inspector/wwReadWriteLock.h"

#include <system_error>

namespace {

void Check(int Result, const char* What) {
  if (Result != 0) throw std::system_error(Result, std::generic_category(), What);
}

}  // namespace

TwwReadWriteLock::TwwReadWriteLock() {
  pthread_rwlockattr_t attributes;
  Check(pthread_rwlockattr_init(&attributes), "rwlock attributes");
  // glibc honours writer preference only for this non-recursive kind.
  pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
  const int result = pthread_rwlock_init(&FLock, &attributes);
  // Destroyed before the result is checked, so a throw does not leave the attributes behind.
  pthread_rwlockattr_destroy(&attributes);
  Check(result, "rwlock");
}

TwwReadWriteLock::~TwwReadWriteLock() { pthread_rwlock_destroy(&FLock); }

void TwwReadWriteLock::lock() { Check(pthread_rwlock_wrlock(&FLock), "rwlock write"); }

void TwwReadWriteLock::unlock() { pthread_rwlock_unlock(&FLock); }

void TwwReadWriteLock::lock_shared() { Check(pthread_rwlock_rdlock(&FLock), "rwlock read"); }

void TwwReadWriteLock::unlock_shared() { pthread_rwlock_unlock(&FLock); }
