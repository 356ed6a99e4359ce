#pragma once

#include <string>
#include <string_view>

// The one HTML escaping every page the programs write uses (identify's
// report, the history export). A pure function, any thread.

// `text` safe inside HTML text and quoted attribute values: & < > " ' as
// character references, every other byte as it is.
std::string htmlEscaped(std::string_view text);
