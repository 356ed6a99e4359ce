/*
 * Drives the language model client against a stub HTTP server and checks both what it sends and
 * what it makes of the replies. A test first sets the stub's replies, then points a
 * SystemLanguageModel at the stub's address, usually through a LanguageModelSession, and calls it.
 * It then reads the result and, where the request matters, the requests the stub recorded.
 * Failures are told apart by their kind or reason, not just by the lack of an answer. The last two
 * tests need no server: they cover parsing generated JSON and reading the time-out from the
 * environment.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConsoleCapture.h"
#include "LanguageModelSession.h"
#include "StubLanguageModelServer.h"
#include "SystemLanguageModel.h"

using Json = nlohmann::json;
using Reason = SystemLanguageModel::Availability::UnavailableReason;
using Kind = GenerationError::Kind;

namespace {

// Polls every 5 ms for up to 10 seconds. The last call after the deadline counts a condition that
// came true during the final sleep, and the steady clock keeps changes to the system time out of
// the wait.
bool eventually(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

// The time-outs are in seconds and short, so a request that gets no reply fails the test soon
// instead of holding up the run. The default model name is the one the request tests look for in
// the body.
LanguageModelConfiguration configurationFor(const std::string& url, const std::string& model = "stub-model") {
  LanguageModelConfiguration configuration;
  configuration.url = url;
  configuration.model = model;
  configuration.apiKey = "sk-test-secret-123";
  configuration.requestTimeout = 5;
  configuration.probeTimeout = 2;
  return configuration;
}

// Built once on first use and shared by reference. One text and one integer property let the error
// cases give a value of the wrong type, and the order name, legs is the order expected in the
// schema's required list.
const GenerationSchema& petSchema() {
  static const GenerationSchema schema("Pet", std::nullopt,
                                       {{"name", "The pet's name", GenerationSchema::ValueType::text, {}},
                                        {"legs", "How many legs", GenerationSchema::ValueType::integer, {}}});
  return schema;
}

}  // namespace

// Both the immediate reading and the explicit check must give this reason, and the description
// names the variable to set.
TEST(SystemLanguageModel, WithoutAnAddressItIsUnavailableAtOnceAndAsksNoServer) {
  SystemLanguageModel model(LanguageModelConfiguration{});
  auto availability = model.availability();
  EXPECT_EQ(availability.reason, Reason::notConfigured);
  EXPECT_NE(availability.description().find("WOOFSY_LLM_URL"), std::string::npos);
  EXPECT_EQ(model.checkAvailability(1).reason, Reason::notConfigured);
  EXPECT_TRUE(SystemLanguageModel::isBuiltIn());
}

TEST(SystemLanguageModel, AvailabilityFollowsWhatTheServerLists) {
  struct Case {
    const char* name;
    std::vector<std::string> listed;
    std::string configured;
    std::optional<StubLanguageModelServer::Reply> modelsReply;
    std::string urlSuffix;
    Reason expected;
  };
  // An empty configured name accepts whatever is listed, while a name without a tag matches its
  // ":latest" entry: "llama3.2" is found as "llama3.2:latest". A reply that is no model list
  // counts as unreachable, not as a missing model, since it says nothing about the models.
  const std::vector<Case> cases = {
      {"configured model listed", {"other", "stub-model"}, "stub-model", {}, "", Reason::none},
      {"address given with /v1", {"stub-model"}, "stub-model", {}, "/v1/", Reason::none},
      {"ollama tag added", {"llama3.2:latest"}, "llama3.2", {}, "", Reason::none},
      {"configured model missing", {"other"}, "stub-model", {}, "", Reason::modelNotAvailable},
      {"no model configured, one listed", {"only"}, "", {}, "", Reason::none},
      {"no model configured, none listed", {}, "", {}, "", Reason::modelNotAvailable},
      {"server error", {}, "stub-model", StubLanguageModelServer::Reply{500, "{}", false}, "", Reason::unreachable},
      {"not a model list", {}, "stub-model", StubLanguageModelServer::Reply{200, "[1,2]", false}, "",
       Reason::unreachable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubLanguageModelServer server;
    server.setModels(c.listed);
    // Replaces the whole reply to the model list request, so the error cases do not depend on the
    // list set just before.
    if (c.modelsReply) server.setModelsReply(*c.modelsReply);
    SystemLanguageModel model(configurationFor(server.url() + c.urlSuffix, c.configured));
    EXPECT_EQ(model.checkAvailability(5).reason, c.expected);
    // availability() has to give the result of the check that has just finished rather than start
    // again at checking.
    EXPECT_EQ(model.availability().reason, c.expected) << "the answer is kept";
  }
}

// The name is read only after the check, which fetches the list that the empty name is filled
// from.
TEST(SystemLanguageModel, WithoutAConfiguredModelItSendsTheFirstListedOne) {
  StubLanguageModelServer server;
  server.setModels({"first", "second"});
  SystemLanguageModel model(configurationFor(server.url(), ""));
  ASSERT_TRUE(model.checkAvailability(5).isAvailable());
  EXPECT_EQ(model.modelName(), "first");
}

TEST(SystemLanguageModel, UnusableAddressesAndAbsentServersAreUnavailable) {
  // A wrong scheme, a user and password in the address, and no scheme at all. These are faults of
  // the address itself, so the reason is notConfigured, and the detail must not repeat the
  // password.
  for (const std::string url : {"ftp://127.0.0.1:1", "http://user:pw@127.0.0.1:8080", "127.0.0.1:8080"}) {
    SCOPED_TRACE(url);
    SystemLanguageModel model(configurationFor(url));
    auto availability = model.checkAvailability(5);
    EXPECT_EQ(availability.reason, Reason::notConfigured);
    EXPECT_EQ(availability.detail.find("pw"), std::string::npos);
  }
  // The contrast to the loop above: this address is well formed but nothing listens on its port,
  // so the reason is unreachable.
  SystemLanguageModel absent(configurationFor("http://127.0.0.1:" + std::to_string(StubLanguageModelServer::closedPort())));
  EXPECT_EQ(absent.checkAvailability(5).reason, Reason::unreachable);
}

TEST(SystemLanguageModel, ReadingAvailabilityNeverWaitsForTheServer) {
  StubLanguageModelServer server;
  server.setModelsReply({200, "", /*hang=*/true});
  SystemLanguageModel model(configurationFor(server.url()));
  // The first reading returns checking and sets off the request. Once the server has that request
  // and leaves it hanging, the second reading must still return at once with the same reason.
  EXPECT_EQ(model.availability().reason, Reason::checking);
  ASSERT_TRUE(eventually([&] { return !server.requests().empty(); })) << "a check runs in the background";
  EXPECT_EQ(model.availability().reason, Reason::checking);
}

TEST(LanguageModelSession, SendsInstructionsPromptAndSchemaAndReturnsTheCheckedContent) {
  StubLanguageModelServer server;
  server.setChatContent(R"({"name":"Rex","legs":4})");
  auto model = std::make_shared<SystemLanguageModel>(configurationFor(server.url()));
  LanguageModelSession session(model, "Describe a pet.");

  auto response = session.respond("a dog", petSchema(), true, {});

  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response.value().content.value("name").value(), "Rex");
  EXPECT_TRUE(response.value().content.id().has_value()) << "each answer is one generation";
  // With a model configured, respond() goes straight to the chat request and does not ask for the
  // model list first.
  ASSERT_EQ(server.requests().size(), 1u);
  const auto request = server.requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/v1/chat/completions");
  Json body = Json::parse(request.body);
  EXPECT_EQ(body["model"], "stub-model");
  EXPECT_EQ(body["stream"], false);
  EXPECT_GT(body["max_tokens"].get<int>(), 0) << "answers are capped";
  ASSERT_EQ(body["messages"].size(), 2u);
  EXPECT_EQ(body["messages"][0]["role"], "system");
  const std::string system = body["messages"][0]["content"];
  // rfind with position 0 tests whether the text starts with the instructions; the schema has to
  // come after them.
  EXPECT_EQ(system.rfind("Describe a pet.", 0), 0u);
  // This compares text, not parsed JSON, so the order of type and description and the lack of
  // spaces both count.
  EXPECT_NE(system.find(R"("legs":{"type":"integer","description":"How many legs"})"), std::string::npos)
      << "the schema goes into the system message";
  // nlohmann reads a braced list as an object only if each element is a pair that starts with a
  // string. So this is an object, while the list of required names below is an array.
  EXPECT_EQ(body["messages"][1], (Json{{"role", "user"}, {"content", "a dog"}}));
  const Json& format = body["response_format"];
  EXPECT_EQ(format["type"], "json_schema");
  EXPECT_EQ(format["json_schema"]["name"], "Pet");
  EXPECT_EQ(format["json_schema"]["strict"], true);
  EXPECT_EQ(format["json_schema"]["schema"]["required"], (Json{"name", "legs"}));
  EXPECT_EQ(format["json_schema"]["schema"]["additionalProperties"], false);
}

TEST(LanguageModelSession, WithoutSchemaInPromptTheSystemMessageIsTheInstructionsAlone) {
  StubLanguageModelServer server;
  // The answer comes wrapped in a Markdown code fence, which has to be taken off before the JSON
  // is parsed.
  server.setChatContent("```json\n{\"name\":\"Rex\",\"legs\":4}\n```");
  LanguageModelSession session(std::make_shared<SystemLanguageModel>(configurationFor(server.url())), "Be brief.");
  GenerationOptions options;
  // Greedy sampling is sent as temperature 0, and the explicit limit of 50 takes the place of the
  // default cap.
  options.sampling = SamplingMode::greedy();
  options.maximumResponseTokens = 50;

  auto response = session.respond("a dog", petSchema(), false, options);

  ASSERT_TRUE(response) << "a fenced JSON answer is still an answer: " << response.error().message;
  Json body = Json::parse(server.requests().front().body);
  EXPECT_EQ(body["messages"][0]["content"], "Be brief.");
  EXPECT_EQ(body["temperature"], 0.0);
  EXPECT_EQ(body["max_tokens"], 50);
  EXPECT_TRUE(body.contains("response_format")) << "the server still constrains the answer";
}

TEST(LanguageModelSession, AnythingButACompleteAnswerIsAnError) {
  struct Case {
    const char* name;
    StubLanguageModelServer::Reply reply;
    Kind expected;
  };
  using Stub = StubLanguageModelServer;
  // An error status is a serverError; a reply with status 200 that cannot be used is an
  // invalidResponse. In the cut-off case the JSON is whole and fits the schema, so only the finish
  // reason "length" marks it as incomplete.
  const std::vector<Case> cases = {
      {"HTTP error", {500, R"({"error":{"message":"model crashed"}})", false}, Kind::serverError},
      {"not JSON", {200, Stub::chatCompletionBody("Rex has four legs."), false}, Kind::invalidResponse},
      {"a property missing", {200, Stub::chatCompletionBody(R"({"name":"Rex"})"), false}, Kind::invalidResponse},
      {"a property of the wrong type", {200, Stub::chatCompletionBody(R"({"name":"Rex","legs":"four"})"), false},
       Kind::invalidResponse},
      {"not an object", {200, Stub::chatCompletionBody(R"(["Rex",4])"), false}, Kind::invalidResponse},
      {"cut off by the token cap", {200, Stub::chatCompletionBody(R"({"name":"Rex","legs":4})", "length"), false},
       Kind::invalidResponse},
      {"no choices", {200, R"({"choices":[]})", false}, Kind::invalidResponse},
      {"body not JSON", {200, "<html>", false}, Kind::invalidResponse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubLanguageModelServer server;
    server.setChatReply(c.reply);
    LanguageModelSession session(std::make_shared<SystemLanguageModel>(configurationFor(server.url())), "x");
    auto response = session.respond("a dog", petSchema());
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, c.expected) << response.error().message;
  }
}

TEST(LanguageModelSession, AServerThatNeverAnswersIsCutOffByTheTimeOut) {
  StubLanguageModelServer server;
  server.setChatReply({200, "", /*hang=*/true});
  auto configuration = configurationFor(server.url());
  // Shortens the helper's 5 seconds so that the test waits only about 0.3 seconds for the hanging
  // server.
  configuration.requestTimeout = 0.3;
  LanguageModelSession session(std::make_shared<SystemLanguageModel>(configuration), "x");

  auto response = session.respond("a dog", petSchema());

  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Kind::timedOut);
}

// A refused connection is a transport error, whereas a missing address is reported as
// notConfigured, so a caller can tell a server that is down from one that was never set.
TEST(LanguageModelSession, NoServerOrNoAddressIsAnError) {
  auto closed = "http://127.0.0.1:" + std::to_string(StubLanguageModelServer::closedPort());
  LanguageModelSession absent(std::make_shared<SystemLanguageModel>(configurationFor(closed)), "x");
  auto response = absent.respond("a dog", petSchema());
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Kind::transport);

  LanguageModelSession unconfigured(std::make_shared<SystemLanguageModel>(LanguageModelConfiguration{}), "x");
  response = unconfigured.respond("a dog", petSchema());
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Kind::notConfigured);
}

TEST(LanguageModelSession, TheApiKeyTravelsOnlyInTheAuthorizationHeader) {
  StubLanguageModelServer server;
  const std::string key = "sk-test-secret-123";
  // Some servers quote the key they rejected.
  server.setChatReply({401, R"({"error":{"message":"Incorrect API key provided: sk-test-secret-123"}})", false});
  auto model = std::make_shared<SystemLanguageModel>(configurationFor(server.url()));
  LanguageModelSession session(model, "x");

  auto response = session.respond("a dog", petSchema());
  // Adds a model list request to the chat request, so the loop below checks the key on both paths.
  model->checkAvailability(5);

  ASSERT_FALSE(response);
  // The reply quotes the key, so the error message has to drop it and still keep the status 401.
  EXPECT_EQ(response.error().message.find(key), std::string::npos) << response.error().message;
  EXPECT_NE(response.error().message.find("401"), std::string::npos);
  ASSERT_EQ(server.requests().size(), 2u);
  for (const auto& request : server.requests()) {
    SCOPED_TRACE(request.path);
    // at() throws if the header is absent, which googletest reports as a failure.
    EXPECT_EQ(request.headers.at("Authorization"), "Bearer " + key);
    EXPECT_EQ(request.body.find(key), std::string::npos);
    EXPECT_EQ(request.path.find(key), std::string::npos);
  }
}

TEST(LanguageModelSession, PrewarmAsksForOneTokenInTheBackground) {
  StubLanguageModelServer server;
  server.setChatContent("ok");
  auto session = std::make_shared<LanguageModelSession>(
      std::make_shared<SystemLanguageModel>(configurationFor(server.url())), "Describe a pet.");

  session->prewarm("Beagle");

  // prewarm() does its work in the background, so the test waits for the request to arrive before
  // reading it.
  ASSERT_TRUE(eventually([&] { return server.chatRequestCount() == 1; }));
  for (const auto& request : server.requests()) {
    // Only chat requests have these fields, so a request to another path is passed over.
    if (request.path != "/v1/chat/completions") continue;
    Json body = Json::parse(request.body);
    EXPECT_EQ(body["max_tokens"], 1);
    // The whole text is compared, so a schema added to the system message would fail here.
    EXPECT_EQ(body["messages"][0]["content"], "Describe a pet.");
    EXPECT_EQ(body["messages"][1]["content"], "Beagle");
  }
}

TEST(GeneratedContent, ReadsJsonInOrderAndReportsMissingOrNonTextProperties) {
  auto content = GeneratedContent::fromJSON(R"({"b":"two","a":1,"c":[true,null]})");
  ASSERT_TRUE(content);
  auto properties = content->properties();
  ASSERT_TRUE(properties);
  ASSERT_EQ(properties->size(), 3u);
  EXPECT_EQ((*properties)[0].first, "b");
  EXPECT_EQ(content->value("b").value(), "two");
  // value() reads text only: a number is a decodingFailure, the same as a property that is not
  // there.
  EXPECT_EQ(content->value("a").error().kind, Kind::decodingFailure);
  EXPECT_EQ(content->value("z").error().kind, Kind::decodingFailure);
  // The properties keep the order they were read in, b before a, and the integer 1 is written back
  // as 1.0.
  EXPECT_EQ(content->jsonString(), R"({"b":"two","a":1.0,"c":[true,null]})");
  EXPECT_FALSE(GeneratedContent::fromJSON("{not json"));
  EXPECT_NE(GenerationID(), GenerationID());
}

TEST(LanguageModelConfiguration, ATimeOutNoClockCanWaitKeepsTheDefaultAndSaysSo) {
  struct Case {
    const char* value;
    double seconds;
    bool said;
  };
  // The upper limit 86400 is accepted but 0 is not. "9 s" fails because the whole text must be a
  // number, and inf and nan fail although number parsers commonly accept them.
  const std::vector<Case> cases = {
      {"45", 45, false}, {"0.5", 0.5, false},  {"86400", 86400, false}, {"inf", 180, true},
      {"nan", 180, true}, {"1e300", 180, true}, {"-5", 180, true},      {"0", 180, true},
      {"9 s", 180, true}, {"\x1B[2J", 180, true},
  };
  for (const auto& c : cases) {
    ::setenv("WOOFSY_LLM_TIMEOUT", c.value, 1);
    // A new capture for each value, so the count covers only the lines of this round.
    ConsoleCapture console;
    EXPECT_EQ(LanguageModelConfiguration::fromEnvironment().requestTimeout, c.seconds) << c.value;
    auto lines = console.lines();
    ASSERT_EQ(lines.size(), c.said ? 1u : 0u) << c.value;
    if (c.said) {
      // Only the end of the line is fixed, since the start depends on the value that was refused.
      EXPECT_TRUE(lines[0].ends_with("is not a number of seconds from 0 to 86400; waiting 180 s instead."));
      // A raw escape byte would be acted on by the terminal, so the message must not echo it.
      EXPECT_EQ(lines[0].find('\x1B'), std::string::npos);
    }
  }
  ::unsetenv("WOOFSY_LLM_TIMEOUT");
}
