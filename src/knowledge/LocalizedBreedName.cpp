#include "LocalizedBreedName.h"

#include "Localized.h"

std::string localizedBreedName(std::string_view englishName) { return localized("Breed", englishName); }
