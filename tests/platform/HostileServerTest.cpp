// A language-model server that answers with what no honest server would:
// nesting deep enough to exhaust the stack, bodies too large to hold, the
// API key in its error texts, control characters in its words.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "LanguageModelSession.h"
#include "OpenAICompatibleClient.h"
#include "StubLanguageModelServer.h"
#include "SystemLanguageModel.h"
#include "UntrustedText.h"

using Kind = GenerationError::Kind;
using Stub = StubLanguageModelServer;

namespace {

// The key is a parameter because the blanking test brings keys of its own; the other tests take
// the default.
LanguageModelConfiguration configurationFor(const std::string& url, std::string key = "sk-test-secret-123") {
  LanguageModelConfiguration configuration;
  configuration.url = url;
  configuration.model = "stub-model";
  configuration.apiKey = std::move(key);
  configuration.requestTimeout = 20;
  return configuration;
}

// The schema is a function-local static, so the returned reference stays valid for the whole run
// and every test shares one object.
const GenerationSchema& nameSchema() {
  static const GenerationSchema schema("Pet", std::nullopt,
                                       {{"name", "The pet's name", GenerationSchema::ValueType::text, {}}});
  return schema;
}

// Going through dump() matters: it escapes quotes and control characters, so the body is valid
// JSON and the client meets the raw characters only after parsing it.
std::string errorBody(const std::string& text) { return nlohmann::json{{"error", {{"message", text}}}}.dump(); }

// Balanced brackets, so depth is the only thing wrong with the text: nested(3) is "[[[]]]", six
// characters.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// The two cases put the nesting in front of different parses. In the first it sits inside a JSON
// string, so the body itself is shallow and the trouble starts when the message text is parsed. In
// the second it is bare in the body, next to a harmless "{}" as content, so the body's own parse
// must refuse it.
TEST(HostileServer, AnswersNestedFarTooDeepAreRefusedNotACrash) {
  struct Case {
    const char* name;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"the message text", Stub::chatCompletionBody(R"({"name":)" + nested(100'000) + "}")},
      {"the body itself", R"({"choices":[{"message":{"content":"{}"},"x":)" + nested(100'000) + "}]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stub server;
    server.setChatReply({200, c.body, false});
    LanguageModelSession session(std::make_shared<SystemLanguageModel>(configurationFor(server.url())), "x");
    auto response = session.respond("a dog", nameSchema());
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, Kind::invalidResponse) << response.error().message;
  }
  EXPECT_FALSE(GeneratedContent::fromJSON(nested(1'000'000)));
  // The limit is inclusive: a text nested exactly kMaximumJsonDepth deep must still be read.
  EXPECT_TRUE(GeneratedContent::fromJSON(nested(kMaximumJsonDepth))) << "what we accept stays usable";
}

TEST(HostileServer, AnswersLargerThanTheCapAreRefusedWhetherCompressedOrNot) {
  const std::size_t cap = OpenAICompatibleClient::kMaximumAnswerBytes;
  struct Case {
    const char* name;
    std::string content;
  };
  std::string varied;
  // Scatters digits so that the text compresses far less than one repeated letter does; it begins
  // "0 427799 ". The loop ends only past cap + 1024, so the content exceeds the cap even before
  // the JSON around it is counted.
  for (std::size_t i = 0; varied.size() < cap + 1024; ++i) varied += std::to_string(i * 2654435761u % 1000003) + " ";
  const std::vector<Case> cases = {
      // The stub compresses what the client accepts compressed: 16 MiB of one
      // letter travels as a few kilobytes and inflates past the cap.
      {"inflates past the cap", std::string(16u << 20, 'a')},
      {"plainly past the cap", varied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stub server;
    server.setChatContent(c.content);
    OpenAICompatibleClient client(configurationFor(server.url()));
    auto answer = client.chat({"stub-model", "x", "a dog", std::nullopt, "", {}, 0});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, Kind::invalidResponse);
    EXPECT_NE(answer.error().message.find("larger than"), std::string::npos) << answer.error().message;
  }
  // The counterpart: one repeated letter again, but half the cap long. It shows that size decides
  // the refusal, not the fact that a body compresses well.
  Stub server;
  server.setChatContent(std::string(cap / 2, 'a'));
  OpenAICompatibleClient client(configurationFor(server.url()));
  EXPECT_TRUE(client.chat({"stub-model", "x", "a dog", std::nullopt, "", {}, 0})) << "half the cap is an answer";
}

// The first two keys are made of the mask's own character, so a replacement that searched its own
// output again would never finish. For the key at the cut, the opening words take 30 characters
// and the padding 255, which leaves 15 of the key's 28 before the 300 mark; blanking whole keys
// after cutting would miss that piece.
TEST(HostileServer, TheKeyIsBlankedWholeAndCutAndBlankingAlwaysEnds) {
  const std::string key = "sk-live-0123456789abcdefghij";
  struct Case {
    const char* name;
    std::string key;
    std::string serverText;
  };
  // The message is cut to 300 characters in all; after "the server answered
  // HTTP 401: " and this padding the cut falls in the middle of the key.
  const std::string padding(255, 'x');
  const std::vector<Case> cases = {
      {"key of one mask character", "*", "bad key *** given"},
      {"key equal to the mask", "***", "bad key *** given ***"},
      {"whole key", key, "Incorrect API key provided: " + key + "."},
      {"key at the cut", key, padding + key + " rejected"},
      {"server quotes only the start", key, "key sk-live-0123... is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stub server;
    server.setChatReply({401, errorBody(c.serverText), false});
    OpenAICompatibleClient client(configurationFor(server.url(), c.key));
    auto answer = client.chat({"stub-model", "x", "a dog", std::nullopt, "", {}, 0});
    ASSERT_FALSE(answer);
    const std::string& message = answer.error().message;
    EXPECT_NE(message.find("401"), std::string::npos);
    // A key shorter than this constant has no prefix to look for; its case passes once chat()
    // returns an error that names the status.
    if (c.key.size() >= LanguageModelConfiguration::kShortestBlankedPrefix) {
      // Longer prefixes contain the shorter ones, so a leaked start of the key already fails on
      // the first pass.
      for (std::size_t length = LanguageModelConfiguration::kShortestBlankedPrefix; length <= c.key.size(); ++length) {
        ASSERT_EQ(message.find(c.key.substr(0, length)), std::string::npos) << message;
      }
    }
  }
}

TEST(HostileServer, ControlCharactersInTheServersWordsNeverReachTheMessage) {
  Stub server;
  // The text holds terminal sequences: one that sets the window title, one that clears the screen,
  // and the single-character form of ESC [ (U+009B, two bytes in UTF-8). The literal is split
  // before "31m" because a hex escape would swallow the digits after it.
  server.setChatReply({500, errorBody("overloaded\x1b]0;pwned\x07\x1b[2J\r\xc2\x9b" "31m"), false});
  OpenAICompatibleClient client(configurationFor(server.url()));
  auto answer = client.chat({"stub-model", "x", "a dog", std::nullopt, "", {}, 0});
  ASSERT_FALSE(answer);
  const std::string& message = answer.error().message;
  // The explicit length 4 keeps the NUL in the set; without it the string would end before it.
  EXPECT_EQ(message.find_first_of(std::string("\x1b\x07\r\0", 4)), std::string::npos) << message;
  // Searched as a pair, since the byte C2 alone also begins harmless characters such as the
  // no-break space.
  EXPECT_EQ(message.find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(message.find("overloaded"), std::string::npos);
}

TEST(UntrustedText, ControlCharactersGoAndLineBreaksTabsAndUnicodeStay) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Only the control character goes, so the printable rest of a sequence, "[31m", stays. A lone
  // carriage return becomes a line break, while "\r\n" becomes one break and not two. U+009B and
  // the no-break space share their first byte, so the second must decide.
  const std::vector<Case> cases = {
      {"plain text", "plain text"},
      {std::string("a\0b\x07" "c\x1b[31md\x7f", 11), "abc[31md"},
      {"line\nnext\tcell", "line\nnext\tcell"},
      {"over\rwrite", "over\nwrite"},
      {"dos\r\nline", "dos\nline"},
      {"C1 \xc2\x9b" "31m and \xc2\xa0nbsp", "C1 31m and \xc2\xa0nbsp"},
      {"Caf\xc3\xa9 \xf0\x9f\x90\xb6", "Caf\xc3\xa9 \xf0\x9f\x90\xb6"},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutControlCharacters(c.in), c.out) << c.in;
}

TEST(UntrustedText, NestingIsCountedOutsideStringsOnly) {
  // An object in an array in an object makes three levels: allowed at 3, refused at 2.
  EXPECT_TRUE(jsonNestingWithin(R"({"a":[1,{"b":2}]})", 3));
  EXPECT_FALSE(jsonNestingWithin(R"({"a":[1,{"b":2}]})", 2));
  EXPECT_TRUE(jsonNestingWithin(R"({"a":"[[[[[[\"[[["})", 1)) << "brackets in strings and escaped quotes";
  // Closing brackets with nothing open must not upset the count; an unsigned one that wrapped
  // below zero would exceed 1 here.
  EXPECT_TRUE(jsonNestingWithin("]]]]{", 1)) << "not JSON: left to the parser";
}
