#pragma once

#include <string>
#include <string_view>

// A breed's name as the screens show it: the table's English name in the
// user's language where a translation exists, else as it is (a name typed by
// the user, a breed new to the table). Only for display: the English name
// stays the key everywhere a breed is stored, looked up, spoken or asked
// about. Any thread.
std::string localizedBreedName(std::string_view englishName);

// Whether `search` finds the breed: it is part of the English name or of the
// name as shown, in any case of ASCII letters, ignoring spaces around it. An
// empty search finds every breed. Any thread.
bool breedNameContains(std::string_view englishName, std::string_view search);

// Whether breed `a` comes before breed `b` in a list ordered by the names as
// shown: case aside, a letter with an accent or umlaut goes with its base
// letter (Ä with A, ß as ss), as a reader looking for it expects; the English
// names decide between equal ones. Any thread.
bool breedNameBefore(std::string_view englishA, std::string_view englishB);

// Whether text `a` comes before `b` in a list ordered as it is shown (a
// breed's country of origin, say), by the same rule: case aside, an accented
// letter with its base letter. Any thread.
bool shownTextBefore(std::string_view a, std::string_view b);
