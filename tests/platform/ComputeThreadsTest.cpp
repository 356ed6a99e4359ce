// How many threads a forward pass gets when other programs keep this
// process's cores busy.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "MLPredictionOptions.h"

namespace {

// A process spinning on each of `cores` until the object goes.
class BusyCores {
 public:
  explicit BusyCores(const std::vector<int>& cores) {
    for (int core : cores) {
      pid_t child = ::fork();
      if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that crashed
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        ::sched_setaffinity(0, sizeof one, &one);
        volatile unsigned long spins = 0;
        while (true) spins = spins + 1;
      }
      if (child > 0) children_.push_back(child);
    }
  }
  ~BusyCores() {
    for (pid_t child : children_) ::kill(child, SIGKILL);
    for (pid_t child : children_) ::waitpid(child, nullptr, 0);
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::vector<pid_t> children_;
};

}  // namespace

TEST(ComputeThreads, AForwardOnCoresOtherProgramsKeepBusyGetsOneThread) {
  cpu_set_t previous;
  CPU_ZERO(&previous);
  ASSERT_EQ(::sched_getaffinity(0, sizeof previous, &previous), 0);
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 2; ++cpu) {
    if (CPU_ISSET(cpu, &previous)) cores.push_back(cpu);
  }
  if (cores.size() < 2) GTEST_SKIP() << "needs two cores";
  // This thread alone moves to the two cores; the gauge reads the calling
  // thread's cores, as a forward pass's caller would.
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int core : cores) CPU_SET(core, &two);
  ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
  ASSERT_EQ(MLComputeThreads::allCores(), 2);

  int team = 0, idle = 0;
  {
    BusyCores busy(cores);
    MLComputeThreads::Scope both(2);
    // The gauge judges over a tenth of a second or more; the first look
    // after a pause only starts one.
    for (int look = 0; look < 6; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      team = MLComputeThreads::teamFor(2);
      idle = MLComputeThreads::idleCores();
    }
  }
  ::sched_setaffinity(0, sizeof previous, &previous);
  EXPECT_EQ(team, 1);
  EXPECT_EQ(idle, 1);
  EXPECT_EQ(MLComputeThreads::teamFor(1), 1) << "one thread asked for is one thread";
}
