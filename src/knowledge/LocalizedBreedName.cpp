/*
 * Compares breed names for searching and sorting, using both the stored English name and its
 * translation. Searching ignores only ASCII case, while sorting goes through orderKey(), which
 * also folds accents.
 */
#include "LocalizedBreedName.h"

#include "Localized.h"
#include "TextCase.h"

namespace {

// The name folded for ordering: ASCII letters in lower case, the accented
// Latin letters of Western European names as their base letters (UTF-8 C3 xx).
std::string orderKey(std::string_view name) {
  // Indexed by the second byte minus 0x80: U+00C0…U+00FF.
  static const char* const kLatin1[64] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", nullptr, "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", nullptr, "y"};
  std::string key;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (byte == 0xC3 && i + 1 < name.size()) {
      auto next = static_cast<unsigned char>(name[i + 1]);
      // For example, Ä is C3 84, so index 4 gives "a". Letters with a null entry keep their own
      // bytes and sort after ASCII.
      if (next >= 0x80 && next <= 0xBF && kLatin1[next - 0x80]) {
        key += kLatin1[next - 0x80];
        ++i;
        continue;
      }
    }
    key += name[i];
  }
  return asciiLowercase(key);
}

}  // namespace

std::string localizedBreedName(std::string_view englishName) { return localized("Breed", englishName); }

bool breedNameContains(std::string_view englishName, std::string_view search) {
  // A blank search becomes empty here, and find() then matches at position 0 of every name.
  std::string wanted = asciiLowercase(trimmed(search));
  return asciiLowercase(englishName).find(wanted) != std::string::npos ||
         asciiLowercase(localizedBreedName(englishName)).find(wanted) != std::string::npos;
}

bool shownTextBefore(std::string_view a, std::string_view b) {
  std::string keyA = orderKey(a), keyB = orderKey(b);
  if (keyA != keyB) return keyA < keyB;
  // Texts with equal keys, such as "Épagneul" and "epagneul", are ordered by their bytes, so only
  // identical texts count as equal.
  return a < b;
}

bool breedNameBefore(std::string_view englishA, std::string_view englishB) {
  std::string a = orderKey(localizedBreedName(englishA));
  std::string b = orderKey(localizedBreedName(englishB));
  if (a != b) return a < b;
  // Reached when two translations fold to the same key; the English names then keep the order
  // stable.
  return asciiLowercase(englishA) < asciiLowercase(englishB);
}
