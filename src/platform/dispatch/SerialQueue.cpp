#include "SerialQueue.h"

#include <pthread.h>

#include "Clock.h"

namespace {
double monotonicNow() { return SystemClock().now(); }

// Thread names are limited to 15 characters; keep the most telling part.
std::string threadName(const std::string& label) {
  if (label.size() <= 15) return label;
  auto dot = label.find_last_of('.');
  std::string tail = dot == std::string::npos ? label : label.substr(dot + 1);
  return tail.substr(0, 15);
}
}  // namespace

SerialQueue::SerialQueue(std::string label) : DispatchQueue(std::move(label)) {
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), threadName(this->label()).c_str());
    run();
  });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    schedule_.clear();
  }
  wake_.notify_all();
  // The last owner may be a task running on this very queue.
  if (isCurrent()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void SerialQueue::async(Task task) { asyncAfter(0, std::move(task)); }

void SerialQueue::asyncAfter(double seconds, Task task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    schedule_.add(monotonicNow() + std::max(0.0, seconds), std::move(task));
  }
  wake_.notify_one();
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void SerialQueue::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (auto task = schedule_.takeDue(monotonicNow())) {
      lock.unlock();
      (*task)();
      // Destroy whatever the task captured before taking the lock again.
      task.reset();
      lock.lock();
      continue;
    }
    if (auto due = schedule_.nextDue()) {
      auto wait = std::chrono::duration<double>(*due - monotonicNow());
      wake_.wait_for(lock, wait);
    } else {
      wake_.wait(lock);
    }
  }
}
