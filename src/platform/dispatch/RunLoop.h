#pragma once

#include <condition_variable>
#include <mutex>

#include "DispatchQueue.h"
#include "TaskSchedule.h"

// The main queue of a program without a window: tasks run on the thread that
// calls run(), until stop() is called (from any thread or from a task).
class RunLoop final : public DispatchQueue {
 public:
  explicit RunLoop(std::string label = "com.apple.main-thread");

  void async(Task task) override;
  void asyncAfter(double seconds, Task task) override;

  // Runs tasks as they fall due until stop(); returns the status given to stop().
  int run();
  void stop(int status = 0);

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  TaskSchedule schedule_;
  bool stopped_ = false;
  int status_ = 0;
};
