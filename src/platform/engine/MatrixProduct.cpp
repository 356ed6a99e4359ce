#include "MatrixProduct.h"

#include <oneapi/dnnl/dnnl.hpp>

#include <algorithm>
#include <cassert>

#include "InferenceNetwork.h"
#include "ThreadCount.h"

void multiplyMatrices(std::span<const float> a, bool aTransposed, std::span<const float> b, bool bTransposed,
                      std::span<float> out, std::size_t rows, std::size_t depth, std::size_t columns, int threads) {
  assert(a.size() == rows * depth && b.size() == depth * columns && out.size() == rows * columns);
  if (rows == 0 || columns == 0) return;
  if (depth == 0) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  ThreadCountScope scope(threads > 0 ? threads : InferenceNetwork::availableCores());
  // A matmul primitive rather than dnnl_sgemm: sgemm makes every kernel of its
  // family on its first call (some 20 ms of a process's start), the primitive
  // only the one this shape needs, and oneDNN's primitive cache keeps it for
  // the next product of the same shape. Never destroyed: a product may still
  // run on a worker while the process ends.
  static const dnnl::engine* const engine = new dnnl::engine(dnnl::engine::kind::cpu, 0);
  using dnnl::memory;
  const auto m = memory::dim(rows), n = memory::dim(columns), k = memory::dim(depth);
  const memory::desc aDesc({m, k}, memory::data_type::f32, aTransposed ? memory::dims{1, m} : memory::dims{k, 1});
  const memory::desc bDesc({k, n}, memory::data_type::f32, bTransposed ? memory::dims{1, k} : memory::dims{n, 1});
  const memory::desc outDesc({m, n}, memory::data_type::f32, memory::dims{n, 1});
  try {
    const dnnl::matmul::primitive_desc descriptor(dnnl::matmul::desc(aDesc, bDesc, outDesc), *engine);
    const dnnl::matmul product(descriptor);
    dnnl::stream stream(*engine);
    memory aMemory(aDesc, *engine, const_cast<float*>(a.data()));
    memory bMemory(bDesc, *engine, const_cast<float*>(b.data()));
    memory outMemory(outDesc, *engine, out.data());
    product.execute(stream, {{DNNL_ARG_SRC, aMemory}, {DNNL_ARG_WEIGHTS, bMemory}, {DNNL_ARG_DST, outMemory}});
    stream.wait();
  } catch (const dnnl::error&) {
    // No matmul kernel for this machine or shape: the general routine has one for all.
    dnnl_sgemm(aTransposed ? 'T' : 'N', bTransposed ? 'T' : 'N', m, n, k, 1.0f, a.data(), aTransposed ? m : k,
               b.data(), bTransposed ? k : n, 0.0f, out.data(), n);
  }
}
