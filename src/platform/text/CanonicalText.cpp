/*
 * Takes UTF-8 to UTF-16, has ICU compose it, and converts back. A failure at any ICU step that
 * reports a status returns the input bytes.
 */
#include "CanonicalText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

std::string canonicalText(std::string_view utf8) {
  // Plain ASCII, which every shipped label is, is already canonical.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(utf8);
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // With no buffer, ICU only measures; the overflow error is the expected answer here.
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(utf8);
  // ICU functions do nothing when handed a failed status, so the overflow has to be cleared.
  status = U_ZERO_ERROR;
  std::vector<UChar> units(static_cast<std::size_t>(length) + 1);
  u_strFromUTF8(units.data(), length + 1, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return std::string(utf8);

  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  // "e" followed by U+0301 (65 CC 81) becomes U+00E9 (C3 A9).
  icu::UnicodeString normalised = nfc->normalize(icu::UnicodeString(units.data(), length), status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  normalised.toUTF8String(out);
  return out;
}
