/*
 * Keeps tasks in a schedule ordered by virtual time and runs them on the thread that calls
 * advance. ManualMainQueue puts one such queue behind both dispatch queues and the clock, so they
 * share a single time.
 */
#include "ManualQueue.h"

void ManualQueue::async(Task task) { asyncAfter(0, std::move(task)); }

void ManualQueue::asyncAfter(double seconds, Task task) {
  std::lock_guard lock(mutex_);
  schedule_.add(now_ + std::max(0.0, seconds), std::move(task));
}

double ManualQueue::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

int ManualQueue::runUntilIdle() { return advance(0); }

int ManualQueue::advance(double seconds) {
  std::unique_lock lock(mutex_);
  const double target = now_ + seconds;
  int ran = 0;
  while (true) {
    auto due = schedule_.nextDue();
    if (!due || *due > target) break;
    now_ = std::max(now_, *due);
    auto task = schedule_.takeDue(now_);
    // Tasks run unlocked because they may call async or now, which take this same non-recursive
    // mutex.
    lock.unlock();
    (*task)();
    // Destroyed before locking again, so destructors of captured objects may use the queue too.
    task.reset();
    ++ran;
    lock.lock();
  }
  // From 1000, advance(5) runs a task due at 1002 with the clock at 1002, then ends at 1005.
  now_ = target;
  return ran;
}

bool ManualQueue::hasPendingTasks() const {
  std::lock_guard lock(mutex_);
  return !schedule_.empty();
}

ManualMainQueue::ManualMainQueue() : queue_(std::make_shared<ManualQueue>()) {
  previousMain_ = DispatchQueue::installMain(queue_);
  previousUserInitiated_ = DispatchQueue::installUserInitiated(queue_);
  previousClock_ = Clock::install(queue_);
}

ManualMainQueue::~ManualMainQueue() {
  DispatchQueue::installMain(previousMain_);
  DispatchQueue::installUserInitiated(previousUserInitiated_);
  Clock::install(previousClock_);
}
