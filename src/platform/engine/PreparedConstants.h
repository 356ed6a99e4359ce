#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <oneapi/dnnl/dnnl.hpp>
#include <unordered_map>

// Internal to the engine: weights brought into the layouts kernels read,
// shared by every plan made with it. One network has a plan for each thread
// count, and a network that reads pictures of any size is made again for
// each size; their kernels mostly read the same weights in the same layout,
// which is then prepared (and kept in memory) once.
//
// Safe from several threads; a prepared constant is only read afterwards.
// Every plan sharing it is made with its engine.
class PreparedConstants {
 public:
  PreparedConstants() : engine_(dnnl::engine::kind::cpu, 0) {}
  PreparedConstants(const PreparedConstants&) = delete;
  PreparedConstants& operator=(const PreparedConstants&) = delete;

  const dnnl::engine& engine() const { return engine_; }

  // `from` (a constant's bytes, as the graph holds them) in layout `to`:
  // made by `make` the first time, the same memory every time after. A
  // constant is known by its bytes, not its name, so plans of different
  // graphs never mix theirs up.
  dnnl::memory reordered(const dnnl::memory& from, const dnnl::memory::desc& to,
                         const std::function<dnnl::memory()>& make);

 private:
  struct Entry {
    dnnl::memory::desc from, to;
    dnnl::memory value;
  };
  dnnl::engine engine_;
  std::mutex mutex_;  // guards entries_
  std::unordered_multimap<std::size_t, Entry> entries_;  // by the hash of the bytes
};
