#include "LocalizedBreedName.h"

#include "Localized.h"
#include "TextCase.h"

std::string localizedBreedName(std::string_view englishName) { return localized("Breed", englishName); }

bool breedNameContains(std::string_view englishName, std::string_view search) {
  auto first = search.find_first_not_of(" \t");
  if (first == std::string_view::npos) return true;
  search = search.substr(first, search.find_last_not_of(" \t") - first + 1);
  std::string wanted = asciiLowercase(search);
  return asciiLowercase(englishName).find(wanted) != std::string::npos ||
         asciiLowercase(localizedBreedName(englishName)).find(wanted) != std::string::npos;
}
