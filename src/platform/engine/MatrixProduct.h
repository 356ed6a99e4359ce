#pragma once

#include <cstddef>
#include <span>

// out (rows x columns, row by row) = a x b, where a is rows x depth and b is
// depth x columns, each stored row by row or, when its flag says so, as its
// transpose (a: depth x rows, b: columns x depth). oneDNN's single-precision
// kernel on `threads` threads (0: every core), for the few large products
// outside a network, such as a classifier applied at every position of a
// feature map. The spans must hold exactly the sizes given; nothing happens
// for an empty product. Safe from several threads.
void multiplyMatrices(std::span<const float> a, bool aTransposed, std::span<const float> b, bool bTransposed,
                      std::span<float> out, std::size_t rows, std::size_t depth, std::size_t columns,
                      int threads = 0);
