/*
 * Sends a prompt with fixed instructions to the server and returns an answer checked against a
 * schema. respond builds the request, sends it, strips a code fence, parses, validates and then
 * stamps a new identifier; the first failure ends it and is returned as an error. prewarm sends a
 * one-token request from a detached thread and drops the result. Each request gets a client of its
 * own.
 */
#include "LanguageModelSession.h"

#include <thread>

#include "OpenAICompatibleClient.h"

namespace {

// Models like to wrap JSON in a Markdown code fence even when told not to.
std::string_view withoutCodeFence(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // Six characters are the least that hold two separate fences, so the same backticks never count
  // as both. The rest of the opening line goes too, since it may name a language such as json.
  if (text.size() >= 6 && text.substr(0, 3) == "```" && text.substr(text.size() - 3) == "```") {
    text.remove_suffix(3);
    auto firstLineEnd = text.find('\n');
    text.remove_prefix(firstLineEnd == std::string_view::npos ? text.size() : firstLineEnd + 1);
  }
  return text;
}

std::string systemMessage(const std::string& instructions, const GenerationSchema* schema) {
  if (!schema) return instructions;
  return instructions +
         "\n\nRespond with a single JSON object and nothing else. It must follow this JSON schema:\n" +
         schema->jsonSchema();
}

}  // namespace

LanguageModelSession::LanguageModelSession(std::shared_ptr<SystemLanguageModel> model, std::string instructions)
    : model_(std::move(model)), instructions_(std::move(instructions)) {}

void LanguageModelSession::prewarm(std::optional<std::string> promptPrefix) {
  if (!model_->configuration().isConfigured()) return;
  model_->startAvailabilityCheck();
  auto self = weak_from_this().lock();
  if (!self) return;  // only shared sessions warm up in the background
  // exchange sets the flag and reads its old value in one step, so of two callers at once just one
  // starts a thread.
  if (prewarming_.exchange(true)) return;
  // One token is enough to make the server load the model and read the
  // instructions into its prompt cache.
  std::thread([self = std::move(self), prefix = promptPrefix.value_or("")] {
    OpenAICompatibleClient client(self->model_->configuration());
    OpenAICompatibleClient::ChatRequest request;
    request.model = self->model_->modelName();
    request.systemMessage = self->instructions_;
    request.userMessage = prefix;
    request.options.maximumResponseTokens = 1;
    (void)client.chat(request);
    self->prewarming_ = false;
  }).detach();
}

GenerationResult<LanguageModelResponse<GeneratedContent>> LanguageModelSession::respond(
    std::string_view prompt, const GenerationSchema& schema, bool includeSchemaInPrompt,
    const GenerationOptions& options) {
  // A count and not a flag, as requests may overlap: with two running, the first to end leaves 1
  // and isResponding stays true. Done lowers it on every way out, early error returns included.
  ++responding_;
  struct Done {
    std::atomic<int>& count;
    ~Done() { --count; }
  } done{responding_};

  OpenAICompatibleClient client(model_->configuration());
  OpenAICompatibleClient::ChatRequest request;
  request.model = model_->modelName();
  request.systemMessage = systemMessage(instructions_, includeSchemaInPrompt ? &schema : nullptr);
  request.userMessage = std::string(prompt);
  request.schemaName = schema.type();
  request.schema = schema.jsonSchema();
  request.options = options;
  auto answer = client.chat(request);
  if (!answer) return answer.error();

  // The stripped view points into the string held by answer, which must outlive the parse.
  auto content = GeneratedContent::fromJSON(withoutCodeFence(answer.value()));
  if (!content) return GenerationError{GenerationError::Kind::invalidResponse, "the answer is not JSON"};
  // Must come before the properties are taken: it refuses anything but a structure, so
  // properties() holds a value below.
  if (auto fault = schema.validate(*content)) return *fault;
  // Every answer is one generation, with an identifier of its own.
  auto identified = GeneratedContent::fromProperties(*content->properties(), GenerationID());
  return LanguageModelResponse<GeneratedContent>{identified, identified};
}
