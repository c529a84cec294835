/*
 * Gives each distinct name its own number, counting up from 0xC000, and repeats it on later calls.
 */
#include <map>
#include <mutex>

#include "framework/MessageQueue.h"

unsigned RegisterWindowMessage(const std::string& Name) {
  static std::mutex lock;
  static std::map<std::string, unsigned> registered;
  std::lock_guard<std::mutex> guard(lock);
  auto [it, added] = registered.emplace(Name, 0xC000 + static_cast<unsigned>(registered.size()));
  return it->second;
}
