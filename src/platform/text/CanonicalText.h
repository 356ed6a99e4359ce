#pragma once

#include <string>
#include <string_view>

// Text in Unicode normalisation form C, so labels that differ only in how
// their accents are composed compare equal. Bytes that are not valid UTF-8
// are returned unchanged (they then compare byte for byte).
std::string canonicalText(std::string_view utf8);
