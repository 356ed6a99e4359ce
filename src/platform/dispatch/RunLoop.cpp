/*
 * Runs queued tasks on the thread inside run(); one mutex guards the schedule, the stop flag and
 * the status.
 */
#include "RunLoop.h"

#include "Clock.h"

namespace {
double monotonicNow() { return SystemClock().now(); }
}  // namespace

RunLoop::RunLoop(std::string label) : DispatchQueue(std::move(label)) {}

void RunLoop::async(Task task) { asyncAfter(0, std::move(task)); }

void RunLoop::asyncAfter(double seconds, Task task) {
  {
    std::lock_guard lock(mutex_);
    schedule_.add(monotonicNow() + std::max(0.0, seconds), std::move(task));
  }
  wake_.notify_one();
}

int RunLoop::run() {
  std::unique_lock lock(mutex_);
  stopped_ = false;
  while (!stopped_) {
    if (auto task = schedule_.takeDue(monotonicNow())) {
      // Unlocked while the task runs, so it can call async() or stop() itself without deadlock.
      lock.unlock();
      (*task)();
      task.reset();
      lock.lock();
      continue;
    }
    if (auto due = schedule_.nextDue()) {
      // A notify ends the wait early, so a newly added earlier task is picked up on time.
      wake_.wait_for(lock, std::chrono::duration<double>(*due - monotonicNow()));
    } else {
      wake_.wait(lock);
    }
  }
  return status_;
}

void RunLoop::stop(int status) {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    status_ = status;
  }
  wake_.notify_all();
}
