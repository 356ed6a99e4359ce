#include "Utf8.h"

#include <cstdio>
#include <utility>

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

bool continuation(std::string_view text, std::size_t i) {
  return i < text.size() && (byteAt(text, i) & 0xC0) == 0x80;
}

// The second byte's range for a lead byte, which rules out overlong forms,
// surrogates and code points past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return second >= 0x80 && second <= 0xBF;
}

std::size_t expectedLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// How many bytes at `i` form the maximal start of a sequence that turned out
// ill-formed (at least one): they become one U+FFFD.
std::size_t illFormedLength(std::string_view text, std::size_t i) {
  const unsigned char lead = byteAt(text, i);
  const std::size_t expected = expectedLength(lead);
  if (expected < 2 || i + 1 >= text.size() || !secondByteFits(lead, byteAt(text, i + 1))) return 1;
  std::size_t length = 2;
  while (length < expected && continuation(text, i + length)) ++length;
  return length;
}

bool isControl(std::string_view sequence) {
  const unsigned char lead = static_cast<unsigned char>(sequence[0]);
  if (lead < 0x20 || lead == 0x7F) return true;
  // C1 controls, U+0080 to U+009F: U+009B starts a terminal command as ESC [ does.
  return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

void appendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  char octal[8];
  std::snprintf(octal, sizeof octal, "\\%03o", byte);
  out += octal;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char lead = byteAt(text, 0);
  const std::size_t expected = expectedLength(lead);
  if (expected <= 1) return expected;
  if (text.size() < expected || !secondByteFits(lead, byteAt(text, 1))) return 0;
  for (std::size_t i = 2; i < expected; ++i) {
    if (!continuation(text, i)) return 0;
  }
  return expected;
}

std::string validUtf8(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::size_t length = utf8SequenceLength(text.substr(i))) {
      clean.append(text.substr(i, length));
      i += length;
    } else {
      clean += "\xEF\xBF\xBD";
      i += illFormedLength(text, i);
    }
  }
  return clean;
}

bool isBidiControl(std::string_view sequence) {
  if (sequence.size() == 2) return sequence == "\xD8\x9C";  // U+061C ARABIC LETTER MARK
  if (sequence.size() != 3 || sequence[0] != '\xE2') return false;
  const auto second = static_cast<unsigned char>(sequence[1]);
  const auto third = static_cast<unsigned char>(sequence[2]);
  if (second == 0x80) return third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE);
  return second == 0x81 && third >= 0xA6 && third <= 0xA9;
}

namespace {

// The escaped form of `text`, and whether anything needed escaping.
std::pair<std::string, bool> escapedForTerminal(std::string_view text, bool escapeQuotes) {
  std::string escaped;
  escaped.reserve(text.size());
  bool changed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = utf8SequenceLength(text.substr(i));
    const std::string_view sequence = text.substr(i, length ? length : 1);
    if (length == 0 || isControl(sequence) || isBidiControl(sequence)) {
      changed = true;
      for (char byte : sequence) appendEscaped(escaped, static_cast<unsigned char>(byte));
    } else if (escapeQuotes && (sequence == "\"" || sequence == "\\")) {
      escaped += '\\';
      escaped += sequence;
    } else {
      escaped += sequence;
    }
    i += sequence.size();
  }
  return {std::move(escaped), changed};
}

}  // namespace

std::string terminalQuoted(std::string_view text) {
  auto [escaped, changed] = escapedForTerminal(text, true);
  // A name that itself starts with a quote is quoted too, so no plain name
  // reads like a quoted one.
  if (!changed && !text.starts_with('"')) return std::string(text);
  return "\"" + escaped + "\"";
}

std::string terminalSafe(std::string_view text) { return escapedForTerminal(text, false).first; }
