#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

#include "PhotoRecord.h"

// Runs one job per photo on several worker threads and hands the records
// back in input order, whatever order the workers finish in.
//
// Workers take photos in order; one may run ahead of the oldest photo not
// yet handed back by at most `window` photos, so memory stays bounded (one
// decoded photo per worker, a few small records waiting) however large the
// library. `deliver` and `idle` run on the calling thread; `process` runs on
// the workers, each with the worker's number, so each can use its own
// classifier. Once `stop` is set, no photo is started; the ones in hand are
// finished and handed back, and run() returns how many were handed back.
struct BatchRunner {
  using Process = std::function<PhotoRecord(std::size_t index, unsigned worker)>;
  using Deliver = std::function<void(std::size_t index, PhotoRecord&& record)>;

  static std::size_t run(std::size_t count, unsigned workers, const Process& process, const Deliver& deliver,
                         const std::atomic<bool>& stop, const std::function<void()>& idle = {},
                         std::size_t window = 0);  // 0: four per worker
};
