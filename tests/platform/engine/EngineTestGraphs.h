#pragma once

// Small quantised graphs and the comparison every operator test makes: the
// engine's answer against the plain reference, for the same input.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "InferenceNetwork.h"
#include "OnnxModelBuilder.h"
#include "ReferenceNetwork.h"

// Input values spread over [-low, high], the same for every run of a seed.
inline std::vector<float> randomInput(std::size_t count, unsigned seed, float low = -3, float high = 3) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> spread(low, high);
  std::vector<float> values(count);
  for (auto& v : values) v = spread(generator);
  return values;
}

template <class T>
std::vector<T> randomIntegers(std::size_t count, unsigned seed, int low, int high) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> spread(low, high);
  std::vector<T> values(count);
  for (auto& v : values) v = T(spread(generator));
  return values;
}

// Runs `model` on the engine (with `threads` and `options`) and the reference; every output
// must agree to within `tolerance` (quantised outputs are compared after the
// graph's own dequantisation, so an off-by-one shows as one scale step).
inline void expectSameAsReference(const std::vector<std::uint8_t>& model, const std::vector<float>& input,
                                  float tolerance = 1e-5f, int threads = 1,
                                  const InferenceNetwork::Options& options = {}) {
  auto network = InferenceNetwork::create(model, options);
  ASSERT_TRUE(network) << network.error().message;
  auto outputs = (*network)->run(input, threads);
  ASSERT_TRUE(outputs) << outputs.error().message;
  ASSERT_EQ(outputs->size(), (*network)->outputs().size());
  auto reference = runReference(model, input, options.extraOutputs);
  ASSERT_TRUE(reference) << reference.error().message;
  for (const auto& output : *outputs) {
    const auto& expected = reference->at(output.name);
    ASSERT_EQ(output.dims, expected.dims) << output.name;
    ASSERT_EQ(output.values.size(), expected.reals.size()) << output.name;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < output.values.size(); ++i) {
      if (std::abs(output.values[i] - expected.reals[i]) > tolerance) {
        if (++wrong <= 3) {
          ADD_FAILURE() << output.name << "[" << i << "]: engine " << output.values[i] << ", reference "
                        << expected.reals[i];
        }
      }
    }
    EXPECT_EQ(wrong, 0u) << output.name << ": values that differ";
  }
}
