#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// One of N parts of a photo library, so N machines (or N jobs of a cluster)
// can each identify their part and their outputs be joined. A photo's part
// follows from a stable hash of its path as reported, never from the order
// or the number of photos, so every shard given the same arguments agrees.
// A plain value.
struct Shard {
  std::uint32_t index = 1;  // 1 to count
  std::uint32_t count = 1;

  // "K/N" with 1 <= K <= N; none for anything else.
  static std::optional<Shard> parse(std::string_view text);

  bool contains(std::string_view path) const;

  // 64-bit FNV-1a: small, well known, and the same on every machine.
  static std::uint64_t hash(std::string_view path);
};
