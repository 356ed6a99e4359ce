#include "LanguageModelConfiguration.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "Console.h"
#include "UntrustedText.h"

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

LanguageModelConfiguration LanguageModelConfiguration::fromEnvironment() {
  LanguageModelConfiguration configuration;
  configuration.url = environment("WOOFSY_LLM_URL");
  configuration.model = environment("WOOFSY_LLM_MODEL");
  configuration.apiKey = environment("WOOFSY_LLM_API_KEY");
  const std::string timeout = environment("WOOFSY_LLM_TIMEOUT");
  if (timeout.empty()) return configuration;
  double seconds = 0;
  auto [end, error] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), seconds);
  // "inf", "nan" and 1e300 parse as numbers too, but no clock can wait that
  // long: the time-out ends up as whole seconds and microseconds.
  if (error == std::errc() && end == timeout.data() + timeout.size() && seconds > 0 &&
      seconds <= kLongestRequestTimeout) {
    configuration.requestTimeout = seconds;
  } else {
    Console::warn("WOOFSY_LLM_TIMEOUT=" + withoutControlCharacters(timeout) + " is not a number of seconds from 0 to " +
                  std::to_string(static_cast<int>(kLongestRequestTimeout)) + "; waiting " +
                  std::to_string(static_cast<int>(configuration.requestTimeout)) + " s instead.");
  }
  return configuration;
}

std::string LanguageModelConfiguration::redacted(std::string text) const {
  if (apiKey.empty()) return text;
  // Besides the whole key, any start of it from kShortestBlankedPrefix
  // characters on: a server may echo a key it cut short. Keys shorter than
  // that are blanked only whole. One pass, so a key that looks like the
  // mask ("*", "***") cannot make it loop.
  const std::size_t shortest = std::min(apiKey.size(), kShortestBlankedPrefix);
  std::string clean;
  clean.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t matched = 0;
    while (matched < apiKey.size() && at + matched < text.size() && text[at + matched] == apiKey[matched]) ++matched;
    if (matched >= shortest) {
      clean += "***";
      at += matched;
    } else {
      clean += text[at];
      ++at;
    }
  }
  return clean;
}
