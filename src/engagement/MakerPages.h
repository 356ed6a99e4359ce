#pragma once

#include <string>

// Opens one of the maker's addresses with the desktop. A store address
// ("itms-apps:") that nothing on this machine handles opens the maker's web
// site instead, so the user still lands somewhere useful. The outcome is not
// observed.
void openMakerPage(const std::string& url);
