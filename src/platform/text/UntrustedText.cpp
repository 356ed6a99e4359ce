/*
 * Two single-pass scans that share no state. jsonNestingWithin tracks the bracket depth and stops
 * at the first bracket too deep; withoutControlCharacters copies the text and leaves out what must
 * not stay. Neither validates its input: mismatched brackets and ill-formed UTF-8 pass.
 */
#include "UntrustedText.h"

#include "Utf8.h"

bool jsonNestingWithin(std::string_view json, std::size_t maximumDepth) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : json) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maximumDepth) return false;
        break;
      case ']':
      case '}':
        // Without the test a stray closing bracket would wrap the unsigned depth, and the next
        // opening one would count as 0.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

std::string withoutControlCharacters(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r') {
      // "\r\n" is one line break; a lone "\r" would return the cursor.
      if (i + 1 >= text.size() || text[i + 1] != '\n') clean.push_back('\n');
      continue;
    }
    if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) continue;
    // C1 controls are U+0080..U+009F, encoded as C2 80..C2 9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    // The length is 0 for ill-formed bytes and 1 for ASCII, so both are copied below.
    if (std::size_t length = utf8SequenceLength(text.substr(i)); length > 1 && isBidiControl(text.substr(i, length))) {
      i += length - 1;
      continue;
    }
    clean.push_back(static_cast<char>(byte));
  }
  return clean;
}
