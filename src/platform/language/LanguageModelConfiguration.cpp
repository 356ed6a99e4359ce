#include "LanguageModelConfiguration.h"

#include <charconv>
#include <cstdlib>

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
  std::string timeout = environment("WOOFSY_LLM_TIMEOUT");
  double seconds = 0;
  auto [end, error] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), seconds);
  if (!timeout.empty() && error == std::errc() && end == timeout.data() + timeout.size() && seconds > 0) {
    configuration.requestTimeout = seconds;
  }
  return configuration;
}

std::string LanguageModelConfiguration::redacted(std::string text) const {
  if (apiKey.empty()) return text;
  for (auto at = text.find(apiKey); at != std::string::npos; at = text.find(apiKey, at)) {
    text.replace(at, apiKey.size(), "***");
  }
  return text;
}
