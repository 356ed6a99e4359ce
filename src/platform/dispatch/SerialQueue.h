#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "DispatchQueue.h"
#include "TaskSchedule.h"

// A queue with its own thread, named after the label, running one task at a
// time. Destroying the queue drops the tasks that have not started and waits
// for the running one.
class SerialQueue final : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue() override;

  void async(Task task) override;
  void asyncAfter(double seconds, Task task) override;

  // Whether the calling thread is this queue's thread.
  bool isCurrent() const;

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  TaskSchedule schedule_;
  bool stopping_ = false;
  std::thread thread_;
};
