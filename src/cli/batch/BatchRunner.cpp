/*
 * The calling thread and the workers share two counters, a running count and a queue, all guarded
 * by one mutex until the threads are joined. A worker takes the next index under the lock,
 * processes it unlocked, then parks the record in the queue, whose front belongs to index
 * `delivered`. The calling thread hands out the front as soon as it is filled, which makes room
 * for the workers.
 */
#include "BatchRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

std::size_t BatchRunner::run(std::size_t count, unsigned workers, const Process& process, const Deliver& deliver,
                             const std::atomic<bool>& stop, const std::function<void()>& idle, std::size_t window) {
  workers = std::max(1u, workers);
  if (window == 0) window = 4 * static_cast<std::size_t>(workers);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;       // the next photo a worker takes
  std::size_t delivered = 0;  // photos handed back so far
  std::size_t running = 0;    // photos taken and not finished
  std::deque<std::optional<PhotoRecord>> waiting;  // finished records from `delivered` on

  auto work = [&](unsigned worker) {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return stop || next >= count || next < delivered + window; });
      if (stop || next >= count) break;
      std::size_t index = next++;
      ++running;
      lock.unlock();
      PhotoRecord record = process(index, worker);
      lock.lock();
      // Computed after processing because `delivered` may have moved meanwhile. With `delivered`
      // at 5, photo 7 goes to slot 2, and slots 0 and 1 stay empty until photos 5 and 6 finish.
      std::size_t slot = index - delivered;
      if (waiting.size() <= slot) waiting.resize(slot + 1);
      waiting[slot] = std::move(record);
      --running;
      changed.notify_all();
    }
    changed.notify_all();
  };
  std::vector<std::thread> threads;
  for (unsigned worker = 0; worker < workers; ++worker) threads.emplace_back(work, worker);

  {
    std::unique_lock lock(mutex);
    while (true) {
      // Everything finished in order goes out, without holding the lock.
      while (!waiting.empty() && waiting.front()) {
        PhotoRecord record = std::move(*waiting.front());
        waiting.pop_front();
        std::size_t index = delivered++;
        changed.notify_all();
        lock.unlock();
        deliver(index, std::move(record));
        lock.lock();
      }
      bool taking = !stop && next < count;
      if (!taking && running == 0 && (waiting.empty() || !waiting.front())) break;
      // The wait is timed because setting `stop` wakes nobody, and `idle` has to run while photos
      // take long.
      changed.wait_for(lock, std::chrono::milliseconds(100));
      if (stop) changed.notify_all();  // a worker waiting for room must see it too
      if (idle) {
        lock.unlock();
        idle();
        lock.lock();
      }
    }
  }
  changed.notify_all();
  for (auto& thread : threads) thread.join();
  return delivered;
}
