#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as it comes from outside (file names from an old disk, a typed
// correction, a model's answer). Pure functions, safe from any thread.

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// when it does not start with one (an invalid byte, an overlong form, a
// surrogate, a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD (one per maximal
// ill-formed part, as browsers and ICU do).
std::string validUtf8(std::string_view text);

// Whether the character at the start of `sequence` (one well-formed
// sequence) changes the order text is shown in: the bidirectional
// embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069)
// and the direction marks (U+200E, U+200F, U+061C). A name holding U+202E
// can show "gpj.exe" as "exe.jpg".
bool isBidiControl(std::string_view sequence);

// `text` as a terminal may show it: unchanged when every character is
// printable; otherwise in double quotes with C escapes (\n, \t, \033, \\,
// \") for control characters, bytes that are not UTF-8 and bidi controls,
// as git quotes paths. Escape sequences in a file name then cannot retitle
// the window, clear the screen or split a row.
std::string terminalQuoted(std::string_view text);

// `text` with the same escapes but no quotes: for a whole diagnostic line
// that holds a name somewhere inside.
std::string terminalSafe(std::string_view text);
