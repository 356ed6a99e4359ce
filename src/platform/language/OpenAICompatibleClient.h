#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GenerationError.h"
#include "GenerationOptions.h"
#include "LanguageModelConfiguration.h"

// The wire protocol of an OpenAI-compatible server: listing its models and
// asking for one chat completion under a JSON schema. Stateless: every call
// opens its own connection, so calls may run on several threads at once.
// Calls block the calling thread, never longer than the configured
// time-outs; do not call them on the main queue.
class OpenAICompatibleClient {
 public:
  // The most an answer may hold, before and after decompression; a profile
  // is a few kilobytes, so anything near this is not an answer.
  static constexpr std::size_t kMaximumAnswerBytes = std::size_t{1} << 20;

  explicit OpenAICompatibleClient(LanguageModelConfiguration configuration);

  // GET <url>/v1/models: the identifiers of the models the server offers.
  GenerationResult<std::vector<std::string>> listModels(double timeout) const;

  struct ChatRequest {
    std::string model;  // empty: left to the server
    std::string systemMessage;
    std::string userMessage;
    // When set, the answer is constrained to this JSON Schema (text).
    std::optional<std::string> schemaName;
    std::string schema;
    GenerationOptions options;
    double timeout = 0;  // 0: the configured request time-out
  };
  // POST <url>/v1/chat/completions: the text of the assistant's answer. An
  // answer cut off by the token cap is an error, not a shorter answer.
  GenerationResult<std::string> chat(const ChatRequest& request) const;

 private:
  LanguageModelConfiguration configuration_;
};
