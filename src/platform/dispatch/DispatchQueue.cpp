/*
 * Holds the process-wide main and user-initiated queues and lets either be replaced. One mutex
 * guards both slots. The main queue must be installed before main() is called, while the
 * user-initiated one is created on first use. That built-in queue counts its tasks from submission
 * to completion, and unfinishedUserInitiatedTasks reads the count.
 */
#include "DispatchQueue.h"

#include <atomic>
#include <mutex>

#include "Console.h"
#include "SerialQueue.h"

namespace {
std::mutex& mainMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<DispatchQueue>& installedMain() {
  static std::shared_ptr<DispatchQueue> queue;
  return queue;
}

std::atomic<int>& unfinishedTasks() {
  static std::atomic<int> count{0};
  return count;
}

// A serial queue that counts what it has not finished, so the process can
// tell whether ending now would cut a task short.
class CountingQueue final : public DispatchQueue {
 public:
  CountingQueue() : DispatchQueue("user-initiated"), queue_("user-initiated") {}
  void async(Task task) override {
    // Counted before queueing, so a task still waiting its turn is already seen as unfinished.
    ++unfinishedTasks();
    queue_.async([task = std::move(task)] {
      task();
      --unfinishedTasks();
    });
  }
  void asyncAfter(double seconds, Task task) override {
    // A delayed task counts during its delay as well, not just while it runs.
    ++unfinishedTasks();
    queue_.asyncAfter(seconds, [task = std::move(task)] {
      task();
      --unfinishedTasks();
    });
  }

 private:
  SerialQueue queue_;
};

std::shared_ptr<DispatchQueue>& installedUserInitiated() {
  static std::shared_ptr<DispatchQueue> queue;
  return queue;
}
}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  std::lock_guard lock(mainMutex());
  // fatal does not return, so a null queue is never handed out.
  if (!installedMain()) Console::fatal("no main queue is installed");
  return installedMain();
}

std::shared_ptr<DispatchQueue> DispatchQueue::installMain(std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard lock(mainMutex());
  auto previous = std::move(installedMain());
  installedMain() = std::move(queue);
  return previous;
}

std::shared_ptr<DispatchQueue> DispatchQueue::userInitiated() {
  std::lock_guard lock(mainMutex());
  // A replacement takes precedence, and its tasks are not counted here; installing null brings the
  // built-in queue back.
  if (installedUserInitiated()) return installedUserInitiated();
  // Never destroyed: its thread may still be classifying while the process ends.
  static auto* own = new std::shared_ptr<DispatchQueue>(std::make_shared<CountingQueue>());
  return *own;
}

std::shared_ptr<DispatchQueue> DispatchQueue::installUserInitiated(std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard lock(mainMutex());
  auto previous = std::move(installedUserInitiated());
  installedUserInitiated() = std::move(queue);
  return previous;
}

// A snapshot only: other threads may add or finish tasks right after the load.
int DispatchQueue::unfinishedUserInitiatedTasks() { return unfinishedTasks().load(); }
