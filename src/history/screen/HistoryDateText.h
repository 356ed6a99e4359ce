#pragma once

#include <cstdint>
#include <string>

// When a scan was kept, as the history list says it, in local time:
// "Today, 14:03", "Yesterday, 09:12", "Sat 11 May, 18:40" within the week,
// "12 May 2023, 14:03" before. `now` is the moment of reading. Any thread.
std::string historyDateText(std::int64_t millisecondsSinceEpoch, std::int64_t nowMillisecondsSinceEpoch);
