#pragma once

#include <string>
#include <string_view>

// ASCII letters in lower case, every other byte as it is: for comparing file
// extensions, address schemes, language tags and searches without caring
// about case. Not a Unicode case fold (a breed's "É" stays as it is).
std::string asciiLowercase(std::string_view text);

// `text` without the spaces and tabs around it, for what a user typed or a
// table cell holds.
std::string_view trimmed(std::string_view text);
