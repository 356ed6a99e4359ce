#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "DogFacts.h"
#include "LanguageModelSession.h"
#include "SystemLanguageModel.h"
#include "UserDefaults.h"

// Asks the language model for breed profiles and keeps every profile it
// receives, keyed by the breed's display name, under "LLM_CACHE" in the
// settings store (one JSON object from name to profile, read and written
// whole). One per process (`shared()`), never torn down.
//
// Requests run on a worker thread of their own and call their completion
// once, on the main queue. Cache reads and writes may come from any thread;
// changes are serialised, so two requests finishing together keep both
// entries.
class LLMManager : public std::enable_shared_from_this<LLMManager> {
 public:
  using Completion = std::function<void(std::optional<DogFacts>)>;

  static constexpr std::string_view kStorageKey = "LLM_CACHE";
  // The instructions of every session.
  static const std::string factsInstructions;

  // The process's manager: the default model and the standard store. The
  // first call prints "INITIALIZING MANAGER".
  static std::shared_ptr<LLMManager> shared();
  // Forgets the shared manager, as a new process would. For tests.
  static void resetSharedForTesting();

  LLMManager(std::shared_ptr<SystemLanguageModel> model, std::shared_ptr<UserDefaults> userDefaults);

  // Callers ask it whether it is available.
  const std::shared_ptr<SystemLanguageModel>& model() const { return model_; }
  // The session every new request uses.
  std::shared_ptr<LanguageModelSession> session() const;
  // Replaces the session; requests already running keep theirs.
  void setSession(std::shared_ptr<LanguageModelSession> session);
  // A new session built like the first: the same model, the facts instructions.
  std::shared_ptr<LanguageModelSession> makeSession() const;

  const std::shared_ptr<UserDefaults>& userDefaults() const { return userDefaults_; }

  // Every cached profile; empty when nothing usable is stored (the stored
  // value is then left as it is).
  std::map<std::string, DogFacts> loadCache() const;
  // Inserts or replaces one entry and writes the whole cache back.
  void saveFacts(const DogFacts& facts, const std::string& forKey);
  // Removes one entry, if there, and writes the whole cache back.
  void removeFacts(const std::string& forKey);

  // Asks the current session for the profile of `prompt` on a worker thread,
  // caches an answer under `cacheKey` before calling `completion` with it on
  // the main queue; calls it with none when the model fails.
  void requestFacts(std::string prompt, std::string cacheKey, Completion completion);
  // The profile of `breedName`: from the cache at once, on the calling
  // thread, when it holds one; else requested as above. Both screens that
  // offer a profile ask this way, so they share one cache and one prompt.
  void cachedOrRequestedFacts(const std::string& breedName, Completion completion);
  // Why the latest failed request failed (the console only says "Failed"),
  // for tools that tell the user more.
  std::optional<GenerationError> lastFailure() const;

 private:
  void store(const std::map<std::string, DogFacts>& cache);

  std::shared_ptr<SystemLanguageModel> model_;
  std::shared_ptr<UserDefaults> userDefaults_;
  mutable std::mutex sessionMutex_;
  std::shared_ptr<LanguageModelSession> session_;
  std::mutex cacheMutex_;  // one read-change-write at a time
  mutable std::mutex failureMutex_;
  std::optional<GenerationError> lastFailure_;
};
