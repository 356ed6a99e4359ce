#include "TaskSchedule.h"

void TaskSchedule::add(double due, Task task) {
  heap_.push(Entry{due, nextSequence_++, std::move(task)});
}

std::optional<double> TaskSchedule::nextDue() const {
  if (heap_.empty()) return std::nullopt;
  return heap_.top().due;
}

std::optional<TaskSchedule::Task> TaskSchedule::takeDue(double now) {
  if (heap_.empty() || heap_.top().due > now) return std::nullopt;
  // priority_queue::top() is const; the entry is popped right after, so moving
  // its task out is safe.
  Task task = std::move(const_cast<Entry&>(heap_.top()).task);
  heap_.pop();
  return task;
}
