/*
 * Reads a K/N argument and tells from a hash of the path whether a photo belongs to that part.
 */
#include "Shard.h"

#include <charconv>

std::optional<Shard> Shard::parse(std::string_view text) {
  auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view digits) -> std::optional<std::uint32_t> {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit, so the end is compared too: "2/8x"
    // and "2/8/1" give none.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
  };
  auto index = number(text.substr(0, slash));
  auto count = number(text.substr(slash + 1));
  if (!index || !count || *count == 0 || *index == 0 || *index > *count) return std::nullopt;
  return Shard{*index, *count};
}

std::uint64_t Shard::hash(std::string_view path) {
  std::uint64_t value = 14695981039346656037ull;
  for (unsigned char byte : path) {
    value ^= byte;
    value *= 1099511628211ull;
  }
  return value;
}

// The remainder runs from 0 to count - 1 but index starts at 1: part 2/8 takes hashes with
// remainder 1, and the default 1/1 takes all.
bool Shard::contains(std::string_view path) const { return hash(path) % count == index - 1; }
