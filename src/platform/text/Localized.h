#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Text people read, in their language. Screens below the front end cannot see
// Qt, so they ask here with the English text and a context (their class name,
// or "Breed" for the breed table's names); the front end installs a
// translator at start-up that answers from the shipped catalogues. Without
// one, or when it has no translation, the English text comes back, so the CLI,
// the tests and every stored value stay English.
//
// The translation tools find the texts by the spelling `localized("Context",
// "Text")` with literals; `localizable` marks a literal for them where it is
// kept and shown later. Any thread reads; the translator is installed on the
// main thread before screens exist, or by a test around its screens.

// The translation of `text` in `context`, or none when there is none.
using Translator = std::function<std::optional<std::string>(std::string_view context, std::string_view text)>;

// Replaces the translator (none for English only).
void installTranslator(Translator translator);

std::string localized(std::string_view context, std::string_view text);

// Marks a literal for the translation tools without translating it yet.
constexpr const char* localizable(const char* /*context*/, const char* text) { return text; }

// `text` with %1, %2 … replaced by `arguments`, in order of their number, so
// a translation may move them: localized's result for "Do you enjoy %1?".
std::string withArguments(std::string text, std::initializer_list<std::string_view> arguments);
