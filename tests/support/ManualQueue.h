#pragma once

#include <memory>
#include <mutex>

#include "Clock.h"
#include "DispatchQueue.h"
#include "TaskSchedule.h"

// A queue that runs nothing by itself: the test decides when time passes.
// It is also a clock, so code that asks Clock::current() for "now" sees the
// same virtual time. Tasks may be queued from any thread.
class ManualQueue final : public DispatchQueue, public Clock {
 public:
  explicit ManualQueue(std::string label = "manual-main") : DispatchQueue(std::move(label)) {}

  void async(Task task) override;
  void asyncAfter(double seconds, Task task) override;
  double now() const override;

  // Runs every task due now, including those they queue for now.
  // Returns how many ran.
  int runUntilIdle();
  // Moves the clock forward by `seconds`, running tasks in due order; each
  // task sees the clock at its own due time.
  int advance(double seconds);
  // Whether a task is waiting, due or not.
  bool hasPendingTasks() const;

 private:
  mutable std::mutex mutex_;
  TaskSchedule schedule_;
  double now_ = 1000.0;  // not zero, so "never happened" (0) is in the past
};

// Installs a fresh ManualQueue as the main queue, the user-initiated queue and
// the clock for the life of the object, and restores the previous ones
// afterwards: work the app hands to another thread runs when the test lets
// time pass.
class ManualMainQueue {
 public:
  ManualMainQueue();
  ~ManualMainQueue();
  ManualQueue& operator*() { return *queue_; }
  ManualQueue* operator->() { return queue_.get(); }
  std::shared_ptr<ManualQueue> get() { return queue_; }

 private:
  std::shared_ptr<ManualQueue> queue_;
  std::shared_ptr<DispatchQueue> previousMain_;
  std::shared_ptr<DispatchQueue> previousUserInitiated_;
  std::shared_ptr<Clock> previousClock_;
};
