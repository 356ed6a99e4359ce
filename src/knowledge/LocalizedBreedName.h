#pragma once

#include <string>
#include <string_view>

// A breed's name as the screens show it: the table's English name in the
// user's language where a translation exists, else as it is (a name typed by
// the user, a breed new to the table). Only for display: the English name
// stays the key everywhere a breed is stored, looked up, spoken or asked
// about. Any thread.
std::string localizedBreedName(std::string_view englishName);
