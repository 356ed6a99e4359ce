#include <algorithm>
#include <thread>

#include "MLPredictionOptions.h"

namespace {

thread_local int threadCount = 0;  // 0: every core

}  // namespace

int MLComputeThreads::allCores() { return std::max(1, int(std::thread::hardware_concurrency())); }

int MLComputeThreads::current() { return threadCount > 0 ? threadCount : allCores(); }

MLComputeThreads::Scope::Scope(int threads) : previous_(threadCount) { threadCount = std::max(0, threads); }

MLComputeThreads::Scope::~Scope() { threadCount = previous_; }
