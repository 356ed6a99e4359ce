#pragma once

// What every benchmark reports alike: medians, and how busy the machine was.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The middle value (the mean of the middle two for an even count); 0 for none.
inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The kernel's load averages over 1, 5 and 15 minutes, as "0.52 0.61 0.70".
inline std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace bench
