#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

// Tasks ordered by due time, then by the order they were added. Not locked:
// the queues that use it guard it themselves.
class TaskSchedule {
 public:
  using Task = std::function<void()>;

  void add(double due, Task task);
  bool empty() const { return heap_.empty(); }
  // Due time of the earliest task, if any.
  std::optional<double> nextDue() const;
  // Removes and returns the earliest task when it is due at `now`.
  std::optional<Task> takeDue(double now);
  void clear() { heap_ = {}; }

 private:
  struct Entry {
    double due;
    std::uint64_t sequence;
    Task task;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  std::uint64_t nextSequence_ = 0;
};
