#pragma once

#include <oneapi/dnnl/dnnl.hpp>

#if DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_OMP
#include <omp.h>
#endif

// Internal to the engine. oneDNN's kernels take their thread count from the
// threading runtime of the calling thread. Debian builds oneDNN on OpenMP,
// where that count belongs to each calling thread, so setting it for a scope
// touches no other caller. With another runtime the scope does nothing.
class ThreadCountScope {
 public:
  explicit ThreadCountScope(int threads) {
#if DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_OMP
    previous_ = omp_get_max_threads();
    omp_set_num_threads(threads);
#else
    (void)threads;
#endif
  }
  ~ThreadCountScope() {
#if DNNL_CPU_THREADING_RUNTIME == DNNL_RUNTIME_OMP
    omp_set_num_threads(previous_);
#endif
  }
  ThreadCountScope(const ThreadCountScope&) = delete;
  ThreadCountScope& operator=(const ThreadCountScope&) = delete;

 private:
  int previous_ = 1;
};
