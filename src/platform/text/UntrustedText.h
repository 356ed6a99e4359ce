#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Checks and clean-ups for text that comes from outside the program (a
// language-model server, a settings value another program wrote, a file)
// before it is parsed or shown. Pure functions, safe from any thread.

// The deepest nesting of JSON we accept anywhere. Our own documents are a few
// levels deep; the limit keeps the recursive walks over a parsed value (and
// its printing) far from the end of the stack.
inline constexpr std::size_t kMaximumJsonDepth = 64;

// Whether the arrays and objects in `json` nest no deeper than `maximumDepth`.
// Counts brackets outside strings, so it is linear and needs no parse; text
// that is not JSON at all passes and is left to the parser to refuse.
bool jsonNestingWithin(std::string_view json, std::size_t maximumDepth = kMaximumJsonDepth);

// `text` without the control characters a terminal or a renderer would act
// on: C0 controls other than tab and line feed, DEL, and the C1 controls
// (U+0080 to U+009F, where U+009B starts a terminal command like ESC [). A
// carriage return becomes a line feed so a line cannot overwrite another.
// The bidirectional controls go too (see isBidiControl): a model's answer
// must not turn the text around it backwards. Everything else, including
// bytes that are not valid UTF-8, is kept.
std::string withoutControlCharacters(std::string_view text);
