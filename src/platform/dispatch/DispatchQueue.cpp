/*
 * Keeps the process's main queue in one slot behind a mutex; the slot starts empty, so
 * installMain() has to come before the first main().
 */
#include "DispatchQueue.h"

#include <mutex>

#include "Console.h"

namespace {
std::mutex& mainMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<DispatchQueue>& installedMain() {
  static std::shared_ptr<DispatchQueue> queue;
  return queue;
}
}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  std::lock_guard lock(mainMutex());
  if (!installedMain()) Console::fatal("no main queue is installed");
  return installedMain();
}

std::shared_ptr<DispatchQueue> DispatchQueue::installMain(std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard lock(mainMutex());
  // Moving out empties the slot until the next line refills it, both under the lock.
  auto previous = std::move(installedMain());
  installedMain() = std::move(queue);
  return previous;
}
