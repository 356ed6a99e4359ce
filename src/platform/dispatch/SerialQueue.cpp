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

SerialQueue::SerialQueue(std::string label)
    : DispatchQueue(std::move(label)), state_(std::make_shared<State>()) {
  thread_ = std::thread([state = state_, name = threadName(this->label())] {
    pthread_setname_np(pthread_self(), name.c_str());
    run(state);
  });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->schedule.clear();
  }
  state_->wake.notify_all();
  // The last owner may be a task running on this very queue: the thread
  // finishes that task on the shared state alone.
  if (isCurrent()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void SerialQueue::async(Task task) { asyncAfter(0, std::move(task)); }

void SerialQueue::asyncAfter(double seconds, Task task) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->schedule.add(monotonicNow() + std::max(0.0, seconds), std::move(task));
  }
  state_->wake.notify_one();
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void SerialQueue::run(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  while (!state->stopping) {
    if (auto task = state->schedule.takeDue(monotonicNow())) {
      lock.unlock();
      (*task)();
      // Destroy whatever the task captured before taking the lock again; it
      // may hold the queue's last owner.
      task.reset();
      lock.lock();
      continue;
    }
    if (auto due = state->schedule.nextDue()) {
      auto wait = std::chrono::duration<double>(*due - monotonicNow());
      state->wake.wait_for(lock, wait);
    } else {
      state->wake.wait(lock);
    }
  }
}
