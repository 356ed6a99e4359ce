/*
 * Checks that the whole text is valid UTF-8, then encodes it byte by byte against the chosen
 * character set. The check runs first, so no partial result is returned for bad input.
 */
#include "PercentEncoding.h"

#include <cstdint>

namespace {

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one.
    std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    // Strips the length bits from the lead byte. E2 82 AC has length 3, so E2 & 0x0F is 2, and the
    // two following bytes bring it to 0x20AC.
    std::uint32_t code = length == 1 ? byte : byte & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past the
    // Unicode range.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool isUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool isQueryAllowed(char c) {
  if (isUnreserved(c)) return true;
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case '-':
    case '.': case '/': case ':': case ';': case '=': case '?': case '@': case '_': case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> addingPercentEncoding(std::string_view text, URLCharacterSet allowed) {
  if (!isValidUtf8(text)) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    // "%" is in neither set, so text that is already encoded is encoded again: "%20" becomes
    // "%2520".
    bool keep = allowed == URLCharacterSet::urlQueryAllowed ? isQueryAllowed(c) : isUnreserved(c);
    if (keep) {
      encoded.push_back(c);
    } else {
      // Made unsigned first, since a negative char would index outside kHex.
      auto byte = static_cast<std::uint8_t>(c);
      encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return encoded;
}
