#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

// Checks a property list's bytes before libplist parses them. The library
// stops the process (an assertion) when a string or key holds U+0000, and
// recurses once per nesting level while parsing and freeing; both are
// reachable from a file's content. Pure, safe from any thread.
namespace PlistInput {

// Deeper than any table we ship (two levels) by far.
inline constexpr std::size_t kMaximumDepth = 32;

// Why `bytes` must not be handed to libplist: a string or key with a NUL
// character, nesting deeper than kMaximumDepth, or a binary layout whose
// offsets point outside the file. None when it may be parsed (which may
// still fail, harmlessly).
std::optional<std::string> problem(std::span<const char> bytes);

}  // namespace PlistInput
