#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "DispatchQueue.h"
#include "TaskSchedule.h"

// A queue with its own thread, named after the label, running one task at a
// time. Destroying the queue drops the tasks that have not started and waits
// for the running one. A task running on the queue may drop the queue's last
// owner: the queue is then gone at once and its thread ends after the task,
// touching only the state it shares with the queue.
class SerialQueue final : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue() override;

  void async(Task task) override;
  void asyncAfter(double seconds, Task task) override;

  // Whether the calling thread is this queue's thread.
  bool isCurrent() const;

 private:
  // What the thread needs, owned by the queue and the thread together, so it
  // outlives a queue destroyed from one of its own tasks.
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    TaskSchedule schedule;
    bool stopping = false;
  };
  static void run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};
