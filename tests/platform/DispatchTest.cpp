#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "ManualQueue.h"
#include "RunLoop.h"
#include "SerialQueue.h"

TEST(ManualQueue, RunsDueTasksInDueOrderThenQueueOrder) {
  ManualQueue queue;
  std::vector<std::string> order;
  queue.asyncAfter(0.5, [&] { order.push_back("late"); });
  queue.async([&] { order.push_back("first"); });
  queue.asyncAfter(0.2, [&] { order.push_back("a"); });
  queue.asyncAfter(0.2, [&] { order.push_back("b"); });

  EXPECT_EQ(queue.runUntilIdle(), 1);
  EXPECT_EQ(queue.advance(0.19), 0);
  EXPECT_EQ(queue.advance(0.01), 2);
  EXPECT_EQ(queue.advance(1), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "b", "late"}));
}

TEST(ManualQueue, EachTaskSeesTheClockAtItsOwnDueTime) {
  ManualQueue queue;
  double start = queue.now();
  std::vector<double> seen;
  queue.asyncAfter(0.3, [&] {
    seen.push_back(queue.now() - start);
    // Work queued by a task for later still runs within the same advance.
    queue.asyncAfter(0.5, [&] { seen.push_back(queue.now() - start); });
  });
  queue.advance(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 0.3, 1e-9);
  EXPECT_NEAR(seen[1], 0.8, 1e-9);
  EXPECT_NEAR(queue.now() - start, 2, 1e-9);
}

TEST(ManualMainQueue, IsTheMainQueueAndTheClockWhileItLives) {
  auto before = Clock::current()->now();
  {
    ManualMainQueue main;
    EXPECT_EQ(DispatchQueue::main().get(), main.get().get());
    main->advance(5);
    EXPECT_DOUBLE_EQ(Clock::current()->now(), main->now());
  }
  EXPECT_GE(Clock::current()->now(), before);
}

// The process's own user-initiated queue works on a thread of its own and
// knows what it has not finished, so a closing window need not wait for it.
TEST(UserInitiatedQueue, RunsOffTheCallersThreadAndCountsWhatIsUnfinished) {
  auto installed = DispatchQueue::installUserInitiated(nullptr);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> ranOn;
  const int before = DispatchQueue::unfinishedUserInitiatedTasks();
  DispatchQueue::userInitiated()->async([&ranOn, released] {
    ranOn.set_value(std::this_thread::get_id());
    released.wait();
  });
  EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
  EXPECT_EQ(DispatchQueue::unfinishedUserInitiatedTasks(), before + 1) << "running";
  release.set_value();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (DispatchQueue::unfinishedUserInitiatedTasks() > before && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(DispatchQueue::unfinishedUserInitiatedTasks(), before);

  {
    ManualMainQueue main;
    EXPECT_EQ(DispatchQueue::userInitiated(), main.get()) << "a test's work runs when the test lets time pass";
  }
  DispatchQueue::installUserInitiated(installed);
}

TEST(SerialQueue, RunsTasksOneAtATimeInOrderOnItsOwnThread) {
  SerialQueue queue("com.tovarel.camera-queue");
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::promise<std::thread::id> threadId;
  for (int i = 0; i < 50; ++i) {
    queue.async([&, i] {
      if (++running > 1) overlapped = true;
      order.push_back(i);
      --running;
      // Last: once told, the test's locals may go at any moment.
      if (i == 49) threadId.set_value(std::this_thread::get_id());
    });
  }
  auto id = threadId.get_future().get();
  EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(queue.label(), "com.tovarel.camera-queue");
}

TEST(SerialQueue, DelayedTaskWaitsAtLeastItsDelay) {
  SerialQueue queue("delayed");
  auto start = std::chrono::steady_clock::now();
  std::promise<std::chrono::steady_clock::duration> waited;
  queue.asyncAfter(0.05, [&] { waited.set_value(std::chrono::steady_clock::now() - start); });
  EXPECT_GE(waited.get_future().get(), std::chrono::milliseconds(50));
}

TEST(SerialQueue, DestroyingTheQueueDropsTasksThatHaveNotStarted) {
  std::atomic<int> ran{0};
  {
    SerialQueue queue("dropping");
    queue.asyncAfter(10, [&] { ++ran; });
  }
  EXPECT_EQ(ran, 0);
}

// A frame task holding the output that owns the camera queue is the last
// owner when the scan screen closes: the queue goes from its own thread.
TEST(SerialQueue, ATaskMayDropTheQueuesLastOwner) {
  for (int round = 0; round < 20; ++round) {
    std::promise<void> released;
    auto done = released.get_future();
    struct Signal {
      explicit Signal(std::promise<void>* promise) : promise(promise) {}
      ~Signal() { promise->set_value(); }
      std::promise<void>* promise;
    };
    auto queue = std::make_shared<SerialQueue>("com.woofsy.test.last-owner");
    auto signal = std::make_shared<Signal>(&released);
    queue->async([queue, signal]() mutable {});
    signal.reset();
    queue.reset();  // the task now holds the only reference
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  }
  // The detached threads finish on their own; give them the moment they need
  // so a sanitizer sees what they touch.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(RunLoop, RunsTasksOnTheCallingThreadUntilStopped) {
  auto loop = std::make_shared<RunLoop>();
  std::vector<int> order;
  loop->asyncAfter(0.02, [&] {
    order.push_back(2);
    loop->stop(7);
  });
  loop->async([&] { order.push_back(1); });
  std::thread other([&] { loop->async([&] { order.push_back(0); }); });
  other.join();
  EXPECT_EQ(loop->run(), 7);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.back(), 2);
}
