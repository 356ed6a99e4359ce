/*
 * Exercises the manager that asks a language model for dog profiles and caches them as one JSON
 * object under LLM_CACHE in the user defaults. Tests point it at a local stub server and run the
 * main queue by hand. An answer from the model is stored first and its completion then waits on
 * that queue, so a test expecting one has to call runMainUntil. The shared manager and the default
 * model outlive a single test, so the fixture resets both before and after.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "ConsoleCapture.h"
#include "LLMManager.h"
#include "ManualQueue.h"
#include "StubLanguageModelServer.h"
#include "TemporaryHome.h"

using Json = nlohmann::json;

namespace {

const DogFacts kBeagle{"Merry hound.", "Active family.", "Watch the treats.", "Ears, hips, weight.",
                       "An hour of walks.", "Follows its nose into trouble."};
const DogFacts kPug{"Small clown.", "Flat, calm.", "Light meals.", "Breathing, eyes, skin.", "Two short walks.",
                    "Snores like a grown man."};
const std::string kApiKey = "sk-test-secret-123";

std::string storedText(UserDefaults& store) {
  auto data = store.dataForKey("LLM_CACHE");
  return data ? std::string(data->begin(), data->end()) : "<none>";
}

}  // namespace

class LLMManagerTest : public ::testing::Test {
 protected:
  LLMManagerTest() {
    LLMManager::resetSharedForTesting();
    SystemLanguageModel::resetDefaultForTesting();
  }
  // This body runs before the members are destroyed, so the shared objects are let go while the
  // temporary home and the captured console still exist.
  ~LLMManagerTest() override {
    LLMManager::resetSharedForTesting();
    SystemLanguageModel::resetDefaultForTesting();
  }

  // Each call builds a new model and manager, but they all work on the standard store, so a second
  // manager sees what the first one saved. The default timeout of 5 seconds stays below the ten
  // seconds runMainUntil allows, so a stuck request can still report its failure in time.
  std::shared_ptr<LLMManager> managerFor(const std::string& url, double timeout = 5) {
    LanguageModelConfiguration configuration;
    configuration.url = url;
    configuration.model = "stub-model";
    configuration.apiKey = kApiKey;
    configuration.requestTimeout = timeout;
    return std::make_shared<LLMManager>(std::make_shared<SystemLanguageModel>(configuration), store());
  }
  std::shared_ptr<UserDefaults> store() { return UserDefaults::standard(); }

  // Runs the main queue until `done`, for at most ten seconds of real time.
  bool runMainUntil(const bool& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      main->runUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done;
  }

  // Members are built from top to bottom and destroyed in reverse, so the home is there before the
  // queue, the console capture and the server, and goes last.
  TemporaryHome home;
  ManualMainQueue main;
  ConsoleCapture console;
  StubLanguageModelServer server;
};

TEST_F(LLMManagerTest, TheSharedManagerStartsOnceOnTheStandardStore) {
  auto first = LLMManager::shared();
  auto second = LLMManager::shared();
  EXPECT_EQ(first, second);
  // Two calls but one line: the second must not build another manager.
  EXPECT_EQ(console.lines(), std::vector<std::string>{"INITIALIZING MANAGER"});
  EXPECT_EQ(first->userDefaults(), UserDefaults::standard());
  EXPECT_EQ(first->session()->instructions(), LLMManager::factsInstructions);
  // Pins the length of the prompt, so an accidental edit to its wording or spacing is likely to
  // show up here.
  EXPECT_EQ(LLMManager::factsInstructions.size(), 475u);
}

TEST_F(LLMManagerTest, AnEmptyStoreReadsEmptyAndARemovalWritesAnEmptyObject) {
  auto manager = managerFor(server.url());
  EXPECT_TRUE(manager->loadCache().empty());
  manager->removeFacts("Beagle");
  EXPECT_EQ(storedText(*store()), "{}");
}

TEST_F(LLMManagerTest, SavesReplaceOneEntryAndKeepTheOthersWithCaseSensitiveKeys) {
  auto manager = managerFor(server.url());
  manager->saveFacts(kBeagle, "Beagle");
  manager->saveFacts(kPug, "Pug");
  manager->saveFacts(kPug, "beagle");
  // "Beagle" is overwritten twice and ends as kBeagle again, while "beagle" keeps kPug. Six saves
  // thus leave four entries.
  manager->saveFacts(kPug, "Beagle");
  manager->saveFacts(kBeagle, "Beagle");
  manager->saveFacts(kBeagle, "Bichon Fris\xC3\xA9");

  TemporaryHome::simulateNewProcess();
  auto reopened = managerFor(server.url());
  EXPECT_EQ(reopened->loadCache(),
            (std::map<std::string, DogFacts>{
                {"Beagle", kBeagle}, {"Bichon Fris\xC3\xA9", kBeagle}, {"Pug", kPug}, {"beagle", kPug}}));
  const std::string text = storedText(*store());
  // The ordered JSON type keeps keys as they were read, so parsing and dumping changes nothing but
  // whitespace. Equality therefore means the stored text had none to lose.
  EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump()) << "compact JSON";
  EXPECT_NE(text.find(R"("Pug":{"description":"Small clown.","homeAndOwner":)"), std::string::npos)
      << "each profile keeps its field order: " << text;
  EXPECT_NE(text.find("\"Bichon Fris\xC3\xA9\""), std::string::npos) << "UTF-8, not escapes";
  EXPECT_EQ(Json::parse(text)["Pug"], Json::parse(kPug.encoded()));

  reopened->removeFacts("beagle");
  EXPECT_EQ(reopened->loadCache().size(), 3u);
}

TEST_F(LLMManagerTest, AnUnreadableCacheReadsEmptyUntilTheNextSaveReplacesIt) {
  auto manager = managerFor(server.url());
  Json stored = {{"Beagle", Json::parse(kBeagle.encoded())}, {"Pug", Json::parse(kPug.encoded())}};
  // Only Pug is damaged, yet the whole cache must read as empty: the intact Beagle entry is not
  // salvaged.
  stored["Pug"].erase("funnyDetail");
  const std::string broken = stored.dump();

  struct Case {
    const char* name;
    DefaultsValue value;
  };
  const std::vector<Case> cases = {
      {"one entry lacks a member", Data(broken.begin(), broken.end())},
      {"text instead of data", DefaultsValue(Json::object({{"Beagle", Json::parse(kBeagle.encoded())}}).dump())},
      {"not JSON", Data{'{', 'x'}},
      {"an array", Data{'[', ']'}},
      {"an entry nested a million deep", [] {
         // Brackets that balance make this valid JSON, so only its depth is the trouble. Reading
         // it must end with an empty cache and not exhaust the stack.
         std::string deep = R"({"Beagle":)" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
         return DefaultsValue(Data(deep.begin(), deep.end()));
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store()->set(c.value, "LLM_CACHE");
    EXPECT_TRUE(manager->loadCache().empty());
    EXPECT_EQ(store()->object("LLM_CACHE"), c.value) << "reading leaves the stored value alone";
  }

  store()->set(Data(broken.begin(), broken.end()), "LLM_CACHE");
  manager->saveFacts(kPug, "Pug");
  // The save starts from the empty reading, so the Beagle entry in the broken data is gone for
  // good.
  EXPECT_EQ(manager->loadCache(), (std::map<std::string, DogFacts>{{"Pug", kPug}}));
}

TEST_F(LLMManagerTest, SavesFromSeveralThreadsLoseNoEntry) {
  auto manager = managerFor(server.url());
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([&, i] {
      // The names run from "breed 0" to "breed 29" without repeats. Each save reads the whole
      // object, adds an entry and writes it back, so two overlapping saves without a lock would
      // drop one and leave fewer than 30.
      for (int j = 0; j < 5; ++j) manager->saveFacts(kBeagle, "breed " + std::to_string(i * 5 + j));
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(manager->loadCache().size(), 30u);
}

TEST_F(LLMManagerTest, AnAnswerIsCachedBeforeTheCompletionRunsOnTheMainQueue) {
  server.setChatContent(kBeagle.encoded());
  auto manager = managerFor(server.url());
  bool done = false;
  std::optional<DogFacts> received;
  std::map<std::string, DogFacts> cachedAtCompletion;

  // The prompt and the cache key differ on purpose: the request body must carry "Beagle", while
  // the entry is filed under "Beagle (cache)".
  manager->requestFacts("Beagle", "Beagle (cache)", [&](std::optional<DogFacts> facts) {
    received = std::move(facts);
    // Reading the cache inside the completion proves the order; a check after the wait would also
    // pass if the save came later.
    cachedAtCompletion = manager->loadCache();
    done = true;
  });
  ASSERT_TRUE(runMainUntil(done));

  EXPECT_EQ(received, kBeagle);
  EXPECT_EQ(cachedAtCompletion, (std::map<std::string, DogFacts>{{"Beagle (cache)", kBeagle}}));
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"INITIALIZING MANAGER", "Prompting model...", "Got response!"}));
  ASSERT_EQ(server.chatRequestCount(), 1u);
  Json body = Json::parse(server.requests().back().body);
  // Searching backwards from position 0 can match only at the start, so the system message must
  // begin with the instructions but may go on after them.
  EXPECT_EQ(body["messages"][0]["content"].get<std::string>().rfind(LLMManager::factsInstructions, 0), 0u);
  EXPECT_EQ(body["messages"][1]["content"], "Beagle");
  EXPECT_EQ(body["response_format"]["json_schema"]["name"], "DogFacts");
}

TEST_F(LLMManagerTest, ACachedProfileAnswersAtOnceAndOnlyAMissingOneIsAskedFor) {
  server.setChatContent(kPug.encoded());
  auto manager = managerFor(server.url());
  manager->saveFacts(kBeagle, "Beagle");

  std::optional<DogFacts> cached;
  manager->cachedOrRequestedFacts("Beagle", [&](std::optional<DogFacts> facts) { cached = std::move(facts); });
  // Nothing has run the main queue yet, so the completion must have been called before
  // cachedOrRequestedFacts returned. Callers have to be ready for that.
  EXPECT_EQ(cached, kBeagle) << "on the calling thread, before any queue runs";
  EXPECT_EQ(server.chatRequestCount(), 0u);

  bool done = false;
  std::optional<DogFacts> asked;
  manager->cachedOrRequestedFacts("Pug", [&](std::optional<DogFacts> facts) {
    asked = std::move(facts);
    done = true;
  });
  ASSERT_TRUE(runMainUntil(done));
  EXPECT_EQ(asked, kPug);
  ASSERT_EQ(server.chatRequestCount(), 1u);
  EXPECT_EQ(Json::parse(server.requests().back().body)["messages"][1]["content"], "Pug");
  EXPECT_EQ(manager->loadCache().count("Pug"), 1u);
}

TEST_F(LLMManagerTest, AFailedRequestCompletesWithNoneAndLeavesTheCacheAlone) {
  struct Case {
    const char* name;
    std::optional<StubLanguageModelServer::Reply> reply;  // none: no server at all
  };
  Json partial = Json::parse(kPug.encoded());
  partial.erase("funnyDetail");
  const std::vector<Case> cases = {
      {"HTTP error", StubLanguageModelServer::Reply{500, R"({"error":"overloaded"})", false}},
      {"schema-invalid answer",
       StubLanguageModelServer::Reply{200, StubLanguageModelServer::chatCompletionBody(partial.dump()), false}},
      {"a server that never answers", StubLanguageModelServer::Reply{200, "", true}},
      {"no server", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubLanguageModelServer caseServer;
    // A port with nobody listening is the default; cases that have a reply replace it with the
    // address of their own server.
    std::string url = "http://127.0.0.1:" + std::to_string(StubLanguageModelServer::closedPort());
    if (c.reply) {
      caseServer.setChatReply(*c.reply);
      url = caseServer.url();
    }
    auto manager = managerFor(url, /*timeout=*/0.4);
    manager->saveFacts(kBeagle, "Beagle");
    // Started after the manager is built, so its "INITIALIZING MANAGER" line is not among the
    // lines compared below.
    ConsoleCapture lines;
    bool done = false;
    int calls = 0;
    // Starts out filled, so the check for none passes only if the completion really delivered
    // none.
    std::optional<DogFacts> received = kPug;

    manager->requestFacts("Pug", "Pug", [&](std::optional<DogFacts> facts) {
      received = std::move(facts);
      ++calls;
      done = true;
    });
    ASSERT_TRUE(runMainUntil(done));
    // Runs whatever is still queued, so that a second completion would be counted before `calls`
    // is checked.
    main->runUntilIdle();

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"Prompting model...", "Failed"}));
    EXPECT_EQ(manager->loadCache(), (std::map<std::string, DogFacts>{{"Beagle", kBeagle}}));
    ASSERT_TRUE(manager->lastFailure());
    // The failure message may end up in front of people or in logs, so it must not carry the API
    // key.
    EXPECT_EQ(manager->lastFailure()->message.find(kApiKey), std::string::npos);
  }
}

TEST_F(LLMManagerTest, ARequestKeepsTheSessionItStartedWith) {
  // The hanging reply keeps the request open until its 0.3 second timeout, which leaves a window
  // to swap the session in the middle of it.
  server.setChatReply({200, "", /*hang=*/true});
  auto manager = managerFor(server.url(), /*timeout=*/0.3);
  auto original = manager->session();
  bool done = false;
  manager->requestFacts("Beagle", "Beagle", [&](std::optional<DogFacts>) { done = true; });
  // Wait until the request is under way, then replace the session.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.chatRequestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  manager->setSession(manager->makeSession());
  EXPECT_NE(manager->session(), original);
  // The request is still running on the old session although the manager already holds another.
  // Once the timeout has completed it, the old session must be idle again.
  EXPECT_TRUE(original->isResponding());
  ASSERT_TRUE(runMainUntil(done));
  EXPECT_FALSE(original->isResponding());
}
