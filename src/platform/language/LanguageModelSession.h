#pragma once

#include <atomic>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "GeneratedContent.h"
#include "GenerationError.h"
#include "GenerationOptions.h"
#include "GenerationSchema.h"
#include "SystemLanguageModel.h"

// A type the model can generate: it has a schema, converts from the model's
// structured output (failing with an error when something is missing or of
// the wrong kind), and converts back.
template <typename T>
concept Generable = requires(const GeneratedContent& content, const T& value) {
  { T::generationSchema() } -> std::convertible_to<GenerationSchema>;
  { T::fromGeneratedContent(content) } -> std::same_as<GenerationResult<T>>;
  { value.generatedContent() } -> std::convertible_to<GeneratedContent>;
};

// One answer of the model: the converted value and the content it came from.
template <typename T>
struct LanguageModelResponse {
  T content;
  GeneratedContent rawContent;
};

// A conversation with the model under fixed instructions, which go with
// every request as the system message; each prompt is the user message. A
// request does not see earlier ones (every answer is made afresh). Requests
// block the calling thread up to the configured time-out, so make them on a
// worker, never on the main queue; several may run at once. Shared by
// whoever holds it; a request keeps its session alive while it runs.
class LanguageModelSession : public std::enable_shared_from_this<LanguageModelSession> {
 public:
  LanguageModelSession(std::shared_ptr<SystemLanguageModel> model, std::string instructions);

  const std::shared_ptr<SystemLanguageModel>& model() const { return model_; }
  const std::string& instructions() const { return instructions_; }
  // Whether a request on this session is running.
  bool isResponding() const { return responding_.load() > 0; }

  // Readies the server for a request starting with `promptPrefix` (loads the
  // model and reads the instructions) in the background; returns at once.
  // Does nothing when the model is not configured or a warm-up is running.
  void prewarm(std::optional<std::string> promptPrefix = std::nullopt);

  // Asks for content of `schema`. With `includeSchemaInPrompt` the schema is
  // also spelled out in the system message, for servers that ignore the
  // response format. The answer must be a complete instance of the schema.
  GenerationResult<LanguageModelResponse<GeneratedContent>> respond(std::string_view prompt,
                                                                    const GenerationSchema& schema,
                                                                    bool includeSchemaInPrompt = true,
                                                                    const GenerationOptions& options = {});

  // Asks for a value of the generable type T.
  template <Generable T>
  GenerationResult<LanguageModelResponse<T>> respond(std::string_view prompt, std::type_identity<T> /*generating*/,
                                                     bool includeSchemaInPrompt = true,
                                                     const GenerationOptions& options = {}) {
    auto answer = respond(prompt, T::generationSchema(), includeSchemaInPrompt, options);
    if (!answer) return answer.error();
    auto converted = T::fromGeneratedContent(answer.value().content);
    if (!converted) return converted.error();
    return LanguageModelResponse<T>{std::move(converted).value(), answer.value().content};
  }

 private:
  std::shared_ptr<SystemLanguageModel> model_;
  std::string instructions_;
  std::atomic<int> responding_{0};
  std::atomic<bool> prewarming_{false};
};
