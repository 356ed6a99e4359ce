#include <sched.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "MLPredictionOptions.h"

namespace {

thread_local int threadCount = 0;  // 0: every core

}  // namespace

int MLComputeThreads::allCores() {
  // The cores this process may run on: a scheduler's job (Slurm's cpuset),
  // taskset or a container may give it fewer than the machine has, and a
  // team larger than those waits on itself at every step.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max(1, int(std::thread::hardware_concurrency()));
}

int MLComputeThreads::idleCores() {
  // /proc/loadavg: "0.52 0.58 0.59 3/518 12345"; the fourth field counts the
  // runnable tasks, this one included.
  std::ifstream file("/proc/loadavg");
  double oneMinute = 0, fiveMinutes = 0, fifteenMinutes = 0;
  int runnable = 0, tasks = 0;
  char slash = 0;
  if (!(file >> oneMinute >> fiveMinutes >> fifteenMinutes >> runnable >> slash >> tasks) || slash != '/') {
    return current();
  }
  return std::clamp(allCores() - std::max(0, runnable - 1), 1, current());
}

int MLComputeThreads::current() { return threadCount > 0 ? threadCount : allCores(); }

MLComputeThreads::Scope::Scope(int threads) : previous_(threadCount) { threadCount = std::max(0, threads); }

MLComputeThreads::Scope::~Scope() { threadCount = previous_; }
