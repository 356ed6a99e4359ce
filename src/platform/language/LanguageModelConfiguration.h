#pragma once

#include <cstddef>
#include <string>

// Where the language model lives and how long to wait for it. The model runs
// in a separate, local OpenAI-compatible server (llama.cpp server, Ollama,
// vLLM, LM Studio); nothing here is usable until an address is set.
//
//   WOOFSY_LLM_URL      the server's address, e.g. http://127.0.0.1:8080
//                       (a trailing /v1 is accepted); unset = not configured
//   WOOFSY_LLM_MODEL    the model to ask; unset = the first one the server lists
//   WOOFSY_LLM_API_KEY  sent as "Authorization: Bearer ..."; never printed
//   WOOFSY_LLM_TIMEOUT  seconds one answer may take in all (default 180, at
//                       most a day; anything else keeps the default with a
//                       console line)
struct LanguageModelConfiguration {
  std::string url;
  std::string model;
  std::string apiKey;  // a secret: never log it or put it in a message
  double connectTimeout = 3;
  double requestTimeout = 180;  // the whole of one answer, connection included
  double probeTimeout = 3;      // one availability check
  double availabilityRefreshInterval = 30;
  int maximumResponseTokens = 2048;

  static constexpr double kLongestRequestTimeout = 86400;
  static LanguageModelConfiguration fromEnvironment();
  bool isConfigured() const { return !url.empty(); }
  // `text` with every occurrence of the API key, and of any start of it at
  // least kShortestBlankedPrefix characters long, blanked out as "***": for
  // any text that comes back from the server before it reaches a person.
  // Redact before cutting a text short, or half a key survives the cut.
  std::string redacted(std::string text) const;
  static constexpr std::size_t kShortestBlankedPrefix = 4;
};
