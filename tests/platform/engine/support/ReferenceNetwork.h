#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "NetworkGraph.h"
#include "Result.h"

// One tensor as the reference computes it: plain row-major values, floats
// for float tensors and whole numbers for the integer ones.
struct ReferenceTensor {
  ElementType type = ElementType::undefined;
  std::vector<std::int64_t> dims;
  std::vector<float> reals;
  std::vector<std::int32_t> integers;
};

// Runs an ONNX model the slow, obvious way: each operator as its definition
// reads, in loops over NCHW arrays, with the rounding the reference runtimes
// use (scale products in float, round half to even, then the zero point,
// then saturation). The engine's kernels must give the same numbers.
//
// Returns every tensor the graph's outputs and `extraOutputs` depend on,
// by name.
Result<std::map<std::string, ReferenceTensor>> runReference(std::span<const std::uint8_t> model,
                                                            std::span<const float> input,
                                                            const std::vector<std::string>& extraOutputs = {});
