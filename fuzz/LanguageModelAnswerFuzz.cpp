// What a language-model server sends back and what the profile cache holds:
// the answer's JSON into a profile, a cached profile, the key blanking of
// error texts and the removal of control characters, with their promises
// checked (a broken promise aborts).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "DogFacts.h"
#include "FuzzTargets.h"
#include "GeneratedContent.h"
#include "LLMManager.h"
#include "LanguageModelConfiguration.h"
#include "SystemLanguageModel.h"
#include "UntrustedText.h"
#include "UserDefaults.h"

namespace {

void require(bool promise) {
  if (!promise) std::abort();
}

// A profile cache on a store in memory where the machine has one, removed
// when the process ends.
struct ScratchStore {
  std::filesystem::path file =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path()) /
      ("woofsy-fuzz-cache-" + std::to_string(getpid()) + ".sqlite");
  std::shared_ptr<LLMManager> manager = std::make_shared<LLMManager>(
      std::make_shared<SystemLanguageModel>(LanguageModelConfiguration{}), std::make_shared<UserDefaults>(file));
  ~ScratchStore() {
    manager.reset();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ignored);
  }
};

LLMManager& manager() {
  static ScratchStore store;
  return *store.manager;
}

}  // namespace

int fuzzLanguageModelAnswer(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto content = GeneratedContent::fromJSON(text)) {
    static_cast<void>(DogFacts::factsSchema().validate(*content));
    static_cast<void>(content->jsonString());
    if (auto facts = DogFacts::fromGeneratedContent(*content)) {
      const DogFacts& f = facts.value();
      for (const std::string& field : {f.description, f.homeAndOwner, f.diet, f.health, f.suggestedExercise,
                                       f.funnyDetail}) {
        require(withoutControlCharacters(field) == field);
      }
    }
  }
  if (auto cached = DogFacts::decode(text)) require(withoutControlCharacters(cached->description) == cached->description);

  const std::string clean = withoutControlCharacters(text);
  for (unsigned char c : clean) require(c >= 0x20 || c == '\t' || c == '\n');

  // The first byte says how long a key to take from the front.
  if (size > 0) {
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 24, size - 1);
    LanguageModelConfiguration configuration;
    configuration.apiKey = std::string(text.substr(1, keyLength));
    const std::string redacted = configuration.redacted(std::string(text.substr(1 + keyLength)));
    const auto& key = configuration.apiKey;
    if (key.size() >= LanguageModelConfiguration::kShortestBlankedPrefix && key.find('*') == std::string::npos) {
      require(redacted.find(key.substr(0, LanguageModelConfiguration::kShortestBlankedPrefix)) == std::string::npos);
    }
  }

  manager().userDefaults()->set(Data(data, data + size), LLMManager::kStorageKey);
  static_cast<void>(manager().loadCache());
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzLanguageModelAnswer)
