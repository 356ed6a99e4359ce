/*
 * Runs exiv2 with its output sent to a file beside the sidecar, then splits each printed line into
 * a key and its value.
 */
#include "Exiv2Reading.h"

#include <sstream>

#include "ChildProcess.h"

std::map<std::string, std::string> exiv2Values(const std::filesystem::path& sidecar) {
  const std::filesystem::path out = sidecar.string() + ".exiv2.txt";
  ChildProcess::Options options;
  options.arguments = {"exiv2", "-px", sidecar.string()};
  options.standardOutput = out;
  const auto ending = ChildProcess::run(options, 60);
  std::map<std::string, std::string> values;
  if (!ending.exited) values["exiv2 did not run"] = ending.describe();
  std::istringstream lines(readWholeFile(out));
  // The text is already in memory, so the file can go before the lines are parsed.
  std::filesystem::remove(out);
  for (std::string line; std::getline(lines, line);) {
    // "KEY  TYPE  COUNT  VALUE", the columns padded with spaces.
    std::istringstream fields(line);
    std::string key, type, count, value;
    fields >> key >> type >> count;
    // Skipping the padding first and then taking the rest of the line keeps spaces inside a value,
    // as in "Dog, Beagle".
    std::getline(fields >> std::ws, value);
    values[key] = value;
  }
  return values;
}

std::string describeValues(const std::map<std::string, std::string>& values) {
  std::string text;
  for (const auto& [key, value] : values) text += key + " = " + value + "\n";
  return text;
}
