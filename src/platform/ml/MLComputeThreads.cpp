#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "MLPredictionOptions.h"

namespace {

thread_local int threadCount = 0;  // 0: every core

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The clock ticks the kernel counts as busy on this process's cores, from
// /proc/stat ("cpuN user nice system idle iowait irq softirq steal ...");
// time stolen by a hypervisor is as lost to us as time another program ran.
bool busySecondsOfOurCores(double& seconds) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  std::ifstream file("/proc/stat");
  std::string line;
  long long ticks = 0;
  bool any = false;
  while (std::getline(file, line)) {
    if (!line.starts_with("cpu")) break;
    if (line.size() < 4 || line[3] < '0' || line[3] > '9') continue;  // the machine's total
    std::istringstream fields(line.substr(3));
    int cpu = -1;
    long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    if (!(fields >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal)) return false;
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed)) continue;
    ticks += user + nice + system + irq + softirq + steal;
    any = true;
  }
  if (!any) return false;
  seconds = double(ticks) / double(::sysconf(_SC_CLK_TCK));
  return true;
}

// What other programs leave of this process's cores, judged over the last
// tenth of a second or more: the cores' busy time less this process's own.
// The kernel counts busy time in ticks, so a shorter look says nothing; in
// between, the last judgement stands. None before a first look, or after a
// pause long enough that the last one no longer tells.
class FreeCoreGauge {
 public:
  std::optional<int> freeCores() {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    const double since = std::chrono::duration<double>(now - lookedAt_).count();
    if (looked_ && since < kShortestLook) return judged_;
    double busy = 0;
    if (!busySecondsOfOurCores(busy)) return std::nullopt;
    const double own = processCpuSeconds();
    if (looked_ && since < kLongestLook) {
      const double others = std::max(0.0, (busy - busy_) - (own - own_)) / since;
      judged_ = std::max(1, MLComputeThreads::allCores() - int(std::lround(others)));
    } else {
      judged_.reset();
    }
    looked_ = true, lookedAt_ = now, busy_ = busy, own_ = own;
    return judged_;
  }

 private:
  static constexpr double kShortestLook = 0.1, kLongestLook = 2.0;
  std::mutex mutex_;
  bool looked_ = false;
  std::chrono::steady_clock::time_point lookedAt_;
  double busy_ = 0, own_ = 0;
  std::optional<int> judged_;
};

// Before the gauge can tell: the kernel's count of runnable tasks
// (/proc/loadavg: "0.52 0.58 0.59 3/518 12345", this one included), which
// is the whole machine's, so it may see other cores' work as ours.
int freeCoresByRunnableTasks() {
  std::ifstream file("/proc/loadavg");
  double oneMinute = 0, fiveMinutes = 0, fifteenMinutes = 0;
  int runnable = 0, tasks = 0;
  char slash = 0;
  if (!(file >> oneMinute >> fiveMinutes >> fifteenMinutes >> runnable >> slash >> tasks) || slash != '/') {
    return MLComputeThreads::allCores();
  }
  return std::max(1, MLComputeThreads::allCores() - std::max(0, runnable - 1));
}

int freeCores() {
  static FreeCoreGauge gauge;
  if (auto free = gauge.freeCores()) return *free;
  return freeCoresByRunnableTasks();
}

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

int MLComputeThreads::idleCores() { return std::clamp(freeCores(), 1, current()); }

int MLComputeThreads::teamFor(int threads) { return threads <= 1 ? 1 : std::clamp(freeCores(), 1, threads); }

int MLComputeThreads::current() { return threadCount > 0 ? threadCount : allCores(); }

MLComputeThreads::Scope::Scope(int threads) : previous_(threadCount) { threadCount = std::max(0, threads); }

MLComputeThreads::Scope::~Scope() { threadCount = previous_; }
