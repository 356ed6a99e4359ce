#pragma once

#include <cstdint>
#include <optional>

// How tokens are picked. Greedy always takes the likeliest token; the random
// modes sample among the top k tokens or the smallest set whose probability
// reaches a threshold, optionally from a fixed seed.
struct SamplingMode {
  enum class Kind { greedy, topK, probabilityThreshold };
  Kind kind = Kind::greedy;
  int top = 0;
  double probabilityThreshold = 0;
  std::optional<std::uint64_t> seed;

  static SamplingMode greedy() { return {}; }
  static SamplingMode random(int top, std::optional<std::uint64_t> seed = std::nullopt) {
    return {Kind::topK, top, 0, seed};
  }
  static SamplingMode random(double probabilityThreshold, std::optional<std::uint64_t> seed = std::nullopt) {
    return {Kind::probabilityThreshold, 0, probabilityThreshold, seed};
  }
};

// Options of one request; anything left empty takes the backend's default
// (its own sampling and temperature, and the configured cap on response
// tokens).
struct GenerationOptions {
  std::optional<SamplingMode> sampling;
  std::optional<double> temperature;
  std::optional<int> maximumResponseTokens;
};
