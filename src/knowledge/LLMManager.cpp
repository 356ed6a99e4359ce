/*
 * Fetches breed profiles from the language model and caches them as one JSON value in the settings
 * store. cachedOrRequestedFacts() answers from the cache or passes on to requestFacts(), whose
 * worker thread asks the session, saves the answer and then queues the completion on the main
 * queue. The session, cache changes and last failure each have their own mutex, and none is held
 * while the model is working or a completion runs.
 */
#include "LLMManager.h"

#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "Console.h"
#include "DispatchQueue.h"
#include "UntrustedText.h"

// Ordered, so each stored profile keeps its fields in their declared order.
using Json = nlohmann::ordered_json;

const std::string LLMManager::factsInstructions =
    "Write a profile for the dog breed containing an overall description of the breed, the ideal home "
    "environment and owner personality, specific dietary considerations or common food sensitivities, 3 most "
    "common health concerns, suggested amount of daily exercise including minimum walk duration, mental "
    "stimulation requirements and ideal activities. And also a funny detail about the breed. Each time you are "
    "asked, generate a different version with varied details and phrasing.";

namespace {

// The mutex and the instance are function-local statics, created on first use, so shared() does
// not depend on the order in which source files initialise their globals.
std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<LLMManager>& sharedInstance() {
  static std::shared_ptr<LLMManager> instance;
  return instance;
}

}  // namespace

std::shared_ptr<LLMManager> LLMManager::shared() {
  // Held through construction, so two threads making the first call get the same manager. The
  // constructor must therefore not call shared(), as this mutex is not recursive.
  std::lock_guard lock(sharedMutex());
  if (!sharedInstance()) {
    sharedInstance() = std::make_shared<LLMManager>(SystemLanguageModel::defaultModel(), UserDefaults::standard());
  }
  return sharedInstance();
}

void LLMManager::resetSharedForTesting() {
  std::lock_guard lock(sharedMutex());
  // Drops only this reference: callers that hold the manager, and requests still running, keep the
  // old one alive.
  sharedInstance().reset();
}

LLMManager::LLMManager(std::shared_ptr<SystemLanguageModel> model, std::shared_ptr<UserDefaults> userDefaults)
    : model_(std::move(model)), userDefaults_(std::move(userDefaults)) {
  Console::print("INITIALIZING MANAGER");
  session_ = makeSession();
}

std::shared_ptr<LanguageModelSession> LLMManager::session() const {
  std::lock_guard lock(sessionMutex_);
  return session_;
}

void LLMManager::setSession(std::shared_ptr<LanguageModelSession> session) {
  std::lock_guard lock(sessionMutex_);
  session_ = std::move(session);
}

std::shared_ptr<LanguageModelSession> LLMManager::makeSession() const {
  return std::make_shared<LanguageModelSession>(model_, factsInstructions);
}

std::map<std::string, DogFacts> LLMManager::loadCache() const {
  auto stored = userDefaults_->object(kStorageKey);
  if (!stored || !std::holds_alternative<Data>(*stored)) return {};
  const Data& bytes = std::get<Data>(*stored);
  // Another program may have written anything here; each entry is walked
  // recursively below, so a value nested too deep counts as unreadable.
  if (!jsonNestingWithin(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) return {};
  Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!json.is_object()) return {};
  std::map<std::string, DogFacts> cache;
  for (const auto& [name, value] : json.items()) {
    // One unreadable entry makes the whole cache unreadable.
    auto facts = value.is_object() ? DogFacts::decode(value.dump()) : std::nullopt;
    // With three stored profiles, one of them lacking its diet, the result is an empty map.
    // Nothing is written here, but the next saveFacts() starts from that map and replaces the
    // stored value with its single entry.
    if (!facts) return {};
    cache[name] = std::move(*facts);
  }
  return cache;
}

void LLMManager::store(const std::map<std::string, DogFacts>& cache) {
  Json json = Json::object();
  // The encoded text is parsed again so that each profile nests as an object; added as a plain
  // string it would fail the object check in loadCache().
  for (const auto& [name, facts] : cache) json[name] = Json::parse(facts.encoded());
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  userDefaults_->set(Data(text.begin(), text.end()), kStorageKey);
}

void LLMManager::saveFacts(const DogFacts& facts, const std::string& forKey) {
  // The lock spans load, change and write. Without it two requests could load the same map, and
  // the second write would lose the first one's entry.
  std::lock_guard lock(cacheMutex_);
  auto cache = loadCache();
  cache[forKey] = facts;
  store(cache);
}

void LLMManager::removeFacts(const std::string& forKey) {
  std::lock_guard lock(cacheMutex_);
  auto cache = loadCache();
  cache.erase(forKey);
  store(cache);
}

void LLMManager::cachedOrRequestedFacts(const std::string& breedName, Completion completion) {
  auto cache = loadCache();
  if (auto cached = cache.find(breedName); cached != cache.end()) {
    // On a hit the completion runs before this call returns, so the caller must not hold a lock
    // that the completion also takes.
    completion(cached->second);
    return;
  }
  requestFacts(breedName, breedName, std::move(completion));
}

void LLMManager::requestFacts(std::string prompt, std::string cacheKey, Completion completion) {
  // The session as it is now: replacing it later does not touch this request.
  auto session = this->session();
  // The thread is detached, so it holds its own reference to the manager until it ends.
  // shared_from_this() throws unless a shared_ptr already owns the manager. The lambda is mutable
  // so that the completion can be moved out of it.
  std::thread([self = shared_from_this(), session = std::move(session), prompt = std::move(prompt),
               cacheKey = std::move(cacheKey), completion = std::move(completion)]() mutable {
    Console::print("Prompting model...");
    GenerationOptions options{std::nullopt, std::nullopt, std::nullopt};
    auto response = session->respond(prompt, std::type_identity<DogFacts>(), true, options);
    if (!response) {
      Console::print("Failed");
      {
        // Recorded before the completion is queued, so a completion called with none can already
        // read the reason from lastFailure(). A later success does not clear it. The inner block
        // releases the lock before dispatching.
        std::lock_guard lock(self->failureMutex_);
        self->lastFailure_ = response.error();
      }
      DispatchQueue::main()->async([completion = std::move(completion)] { completion(std::nullopt); });
      return;
    }
    DogFacts facts = std::move(response).value().content;
    Console::print("Got response!");
    // Saved first, so the profile has been handed to the store by the time the completion runs and
    // may look it up.
    self->saveFacts(facts, cacheKey);
    DispatchQueue::main()->async(
        [completion = std::move(completion), facts = std::move(facts)]() mutable { completion(std::move(facts)); });
  }).detach();
}

std::optional<GenerationError> LLMManager::lastFailure() const {
  std::lock_guard lock(failureMutex_);
  return lastFailure_;
}
