#pragma once

#include <functional>
#include <memory>
#include <string>

// A queue of tasks run one at a time, in order, like the platform's dispatch
// queues. The main queue is whatever the program installs: the Qt event loop
// in the app, a run loop in the CLI, a ManualQueue with virtual time in tests.
// Every other queue is a SerialQueue with its own named thread.
class DispatchQueue {
 public:
  using Task = std::function<void()>;

  explicit DispatchQueue(std::string label) : label_(std::move(label)) {}
  virtual ~DispatchQueue() = default;
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  // Queues `task`; callable from any thread. Tasks queued from one thread run
  // in the order they were queued.
  virtual void async(Task task) = 0;
  // Queues `task` to run once `seconds` have passed on this queue's clock.
  // Tasks due at the same moment run in the order they were queued.
  virtual void asyncAfter(double seconds, Task task) = 0;

  const std::string& label() const { return label_; }

  // The installed main queue. Stops the program when nothing is installed:
  // a task for the main queue with nowhere to run is a programming error.
  static std::shared_ptr<DispatchQueue> main();
  // Installs the main queue for the whole process; returns the previous one.
  static std::shared_ptr<DispatchQueue> installMain(std::shared_ptr<DispatchQueue> queue);

  // Work the user waits for that must not hold up the window: a picked
  // photo's classification. Unless one is installed, one SerialQueue for
  // the process, made on first use and never destroyed, since a task may
  // still run while the process ends. Tests install their manual queue.
  static std::shared_ptr<DispatchQueue> userInitiated();
  // Installs the queue userInitiated() answers (nullptr: the process's own
  // again); returns the previous one.
  static std::shared_ptr<DispatchQueue> installUserInitiated(std::shared_ptr<DispatchQueue> queue);
  // How many tasks queued on the process's own userInitiated queue have not
  // finished (queued or running); any thread.
  static int unfinishedUserInitiatedTasks();

 private:
  std::string label_;
};
