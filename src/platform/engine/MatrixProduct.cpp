#include "MatrixProduct.h"

#include <oneapi/dnnl/dnnl.h>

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
  const auto m = dnnl_dim_t(rows), n = dnnl_dim_t(columns), k = dnnl_dim_t(depth);
  dnnl_sgemm(aTransposed ? 'T' : 'N', bTransposed ? 'T' : 'N', m, n, k, 1.0f, a.data(), aTransposed ? m : k, b.data(),
             bTransposed ? k : n, 0.0f, out.data(), n);
}
