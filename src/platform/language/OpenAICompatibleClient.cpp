/*
 * Talks to an OpenAI-compatible server over HTTP and turns the outcome into a value or a
 * GenerationError. listModels and chat follow the same path: check the configuration, split the
 * address, make a client, start a Deadline and run one exchange. They then test for an oversized
 * answer, a failed transfer, a status other than 200 and an unexpected JSON shape, in that order.
 * Each call has its own client and timer thread, so concurrent calls share no connection.
 */
#include "OpenAICompatibleClient.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "UntrustedText.h"

using Json = nlohmann::ordered_json;

namespace {

struct Endpoint {
  std::string origin;    // scheme://host[:port]
  std::string basePath;  // "" or "/prefix", without a trailing "/v1"
};

std::optional<Endpoint> parseURL(const std::string& url) {
  // Credentials in the address would end up in places the API key never
  // goes (messages, process listings); they belong in WOOFSY_LLM_API_KEY.
  static const std::regex pattern(R"(^(https?)://(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.\-]+)(:[0-9]{1,5})?(/[^?#@]*)?$)");
  std::smatch match;
  if (!std::regex_match(url, match, pattern)) return std::nullopt;
  Endpoint endpoint;
  endpoint.origin = match[1].str() + "://" + match[2].str() + match[3].str();
  std::string path = match[4].str();
  while (!path.empty() && path.back() == '/') path.pop_back();
  // The callers append paths that start with /v1, so one kept here would appear twice. The slashes
  // must go first: /api/v1/ becomes /api/v1 and then /api.
  if (path.size() >= 3 && path.compare(path.size() - 3, 3, "/v1") == 0) path.resize(path.size() - 3);
  endpoint.basePath = path;
  return endpoint;
}

std::pair<time_t, time_t> secondsAndMicros(double seconds) {
  // The floor keeps a zero or negative time from becoming a zero time-out. A time of 2.5 splits
  // into 2 seconds and 500000 microseconds.
  seconds = std::max(seconds, 0.001);
  auto whole = static_cast<time_t>(seconds);
  auto micros = static_cast<time_t>((seconds - static_cast<double>(whole)) * 1e6);
  return {whole, micros};
}

// Stops a client once its time is up, so a server that trickles bytes can
// not stretch one answer past the total time-out (the library's own
// time-outs apply to each read separately).
class Deadline {
 public:
  // The thread starts at once and sleeps until the time is up or the destructor reports the end.
  // In the first case it calls onExpiry itself, so whatever onExpiry uses must live until the
  // destructor has returned.
  Deadline(double seconds, std::function<void()> onExpiry)
      : thread_([this, seconds, onExpiry = std::move(onExpiry)] {
          std::unique_lock lock(mutex_);
          if (!wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; })) {
            // Set before onExpiry, so a request that fails because of the stop already finds
            // expired() true.
            expired_ = true;
            onExpiry();
          }
        }) {}
  ~Deadline() {
    {
      // Changing the flag under the lock keeps it from slipping between the thread's test and its
      // sleep, which would lose the wake-up and hold join for the full time-out.
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  bool expired() const { return expired_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::atomic<bool> expired_{false};
  // Declared last: members are built in this order, and the thread uses the others from its first
  // step.
  std::thread thread_;
};

GenerationError notConfigured() {
  return {GenerationError::Kind::notConfigured, "no language-model server is configured (set WOOFSY_LLM_URL)"};
}

GenerationError badAddress() {
  return {GenerationError::Kind::notConfigured,
          "WOOFSY_LLM_URL is not an http:// or https:// address of the form http://host:port"};
}

std::string shortened(std::string text) {
  constexpr std::size_t kLimit = 300;
  if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
  return text;
}

// JSON from the server, or a discarded value when it is not JSON or nests
// deeper than anything we would walk.
Json parseAnswer(const std::string& body) {
  // The depth is tested on the raw text, before the parser builds a tree. A discarded value is no
  // object, so the callers' shape tests refuse it without a case of their own.
  if (!jsonNestingWithin(body)) return Json(Json::value_t::discarded);
  return Json::parse(body, nullptr, false);
}

// The server's own words about an HTTP error, when it gave any.
std::string serverMessage(const std::string& body) {
  Json json = parseAnswer(body);
  if (json.is_object()) {
    if (auto error = json.find("error"); error != json.end()) {
      if (error->is_string()) return error->get<std::string>();
      if (error->is_object() && error->contains("message") && (*error)["message"].is_string()) {
        return (*error)["message"].get<std::string>();
      }
    }
  }
  return {};
}

std::unique_ptr<httplib::Client> makeClient(const Endpoint& endpoint, const LanguageModelConfiguration& configuration,
                                            double timeout) {
  auto client = std::make_unique<httplib::Client>(endpoint.origin);
  // Connecting may not take longer than the whole call: with a connect limit of 3 and a timeout of
  // 1, both are 1.
  auto [connectSeconds, connectMicros] = secondsAndMicros(std::min(configuration.connectTimeout, timeout));
  auto [seconds, micros] = secondsAndMicros(timeout);
  client->set_connection_timeout(connectSeconds, connectMicros);
  client->set_read_timeout(seconds, micros);
  client->set_write_timeout(seconds, micros);
  client->set_keep_alive(false);
  if (!configuration.apiKey.empty()) client->set_bearer_token_auth(configuration.apiKey);
  return client;
}

using SteadyClock = std::chrono::steady_clock;

// One exchange with the body read into `body`, never more than
// OpenAICompatibleClient::kMaximumAnswerBytes of it: a longer answer (as
// announced, or as it arrives after decompression) is cut off and reported
// by `tooLong`. The library would otherwise hold any size in memory.
struct BoundedExchange {
  httplib::Result result{nullptr, httplib::Error::Unknown};
  std::string body;
  bool tooLong = false;
};

// With a content receiver set, the library does not fill the response's own body, so callers take
// the text from body and only the status and error from result.
BoundedExchange exchange(httplib::Client& client, std::string method, std::string path, std::string requestBody) {
  BoundedExchange out;
  httplib::Request request;
  request.method = std::move(method);
  request.path = std::move(path);
  if (!requestBody.empty()) {
    request.body = std::move(requestBody);
    request.set_header("Content-Type", "application/json");
  }
  constexpr std::size_t kLimit = OpenAICompatibleClient::kMaximumAnswerBytes;
  // Runs once the headers are in and before the body is read; returning false cancels the request.
  // A length that does not start with a digit or overflows 64 bits counts as too long. Without the
  // header, the receiver below is the only limit.
  request.response_handler = [&out](const httplib::Response& response) {
    if (response.has_header("Content-Length")) {
      const std::string& announced = response.get_header_value("Content-Length");
      std::uint64_t length = 0;
      auto [end, error] = std::from_chars(announced.data(), announced.data() + announced.size(), length);
      if (error != std::errc() || length > kLimit) {
        out.tooLong = true;
        return false;
      }
    }
    return true;
  };
  request.content_receiver = [&out](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    // A piece that would pass the limit is dropped whole, so body never exceeds kLimit; a body of
    // exactly kLimit bytes is kept.
    if (out.body.size() + length > kLimit) {
      out.tooLong = true;
      return false;
    }
    out.body.append(data, length);
    return true;
  };
  out.result = client.send(request);
  return out;
}

GenerationError answerTooLong() {
  return {GenerationError::Kind::invalidResponse,
          "the server's answer is larger than " + std::to_string(OpenAICompatibleClient::kMaximumAnswerBytes >> 20) +
              " MiB"};
}

GenerationError transportError(const httplib::Result& result, const Deadline& deadline, double timeout,
                               SteadyClock::time_point start) {
  const double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
  // A read that fails after (nearly) the whole allowance is the read time-out.
  const bool readTimedOut = result.error() == httplib::Error::Read && elapsed >= 0.9 * timeout;
  // The deadline and the library's read time-out have the same length, so either may fire first.
  // With a timeout of 180, a read error from 162 seconds on counts as a time-out, one at 20
  // seconds as a broken connection. The deadline is asked first because stopping the client
  // surfaces as some other error.
  if (deadline.expired() || readTimedOut) {
    return {GenerationError::Kind::timedOut,
            "no complete answer within " + std::to_string(static_cast<int>(timeout + 0.5)) + " s"};
  }
  if (result.error() == httplib::Error::ConnectionTimeout) {
    return {GenerationError::Kind::timedOut, "the server did not accept a connection in time"};
  }
  return {GenerationError::Kind::transport, "cannot reach the server (" + httplib::to_string(result.error()) + ")"};
}

}  // namespace

OpenAICompatibleClient::OpenAICompatibleClient(LanguageModelConfiguration configuration)
    : configuration_(std::move(configuration)) {}

namespace {
GenerationError httpError(int status, const std::string& body, const LanguageModelConfiguration& configuration) {
  // Only a bounded start of the server's words is looked at; the key is
  // blanked before the text is cut, so no half of it survives the cut, and
  // control characters go so the text cannot drive a terminal.
  constexpr std::size_t kExamined = 4096;
  std::string message = serverMessage(body).substr(0, kExamined);
  message = withoutControlCharacters(configuration.redacted(std::move(message)));
  return GenerationError{GenerationError::Kind::serverError,
                         shortened("the server answered HTTP " + std::to_string(status) +
                                   (message.empty() ? "" : ": " + message))};
}
}  // namespace

GenerationResult<std::vector<std::string>> OpenAICompatibleClient::listModels(double timeout) const {
  if (!configuration_.isConfigured()) return notConfigured();
  auto endpoint = parseURL(configuration_.url);
  if (!endpoint) return badAddress();
  const auto start = SteadyClock::now();
  auto client = makeClient(*endpoint, configuration_, timeout);
  // Declared after client so that it is destroyed first: its destructor joins the thread, after
  // which nothing can call stop on a client that is gone.
  Deadline deadline(timeout, [&client] { client->stop(); });
  auto answer = exchange(*client, "GET", endpoint->basePath + "/v1/models", {});
  // Must come before the result is tested: cutting an answer off makes the transfer itself fail,
  // which would otherwise be reported as an unreachable server.
  if (answer.tooLong) return answerTooLong();
  if (!answer.result) return transportError(answer.result, deadline, timeout, start);
  if (answer.result->status != 200) return httpError(answer.result->status, answer.body, configuration_);
  Json json = parseAnswer(answer.body);
  if (!json.is_object() || !json.contains("data") || !json["data"].is_array()) {
    return GenerationError{GenerationError::Kind::invalidResponse, "the server's model list is not understood"};
  }
  std::vector<std::string> ids;
  for (const auto& entry : json["data"]) {
    // Entries without a text id are skipped, so an empty list is still a success.
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string()) ids.push_back(entry["id"].get<std::string>());
  }
  return ids;
}

GenerationResult<std::string> OpenAICompatibleClient::chat(const ChatRequest& request) const {
  if (!configuration_.isConfigured()) return notConfigured();
  auto endpoint = parseURL(configuration_.url);
  if (!endpoint) return badAddress();
  const double timeout = request.timeout > 0 ? request.timeout : configuration_.requestTimeout;

  Json body = Json::object();
  if (!request.model.empty()) body["model"] = request.model;
  body["messages"] = Json::array({
      Json{{"role", "system"}, {"content", request.systemMessage}},
      Json{{"role", "user"}, {"content", request.userMessage}},
  });
  body["stream"] = false;
  int maximumTokens = request.options.maximumResponseTokens.value_or(configuration_.maximumResponseTokens);
  // The configured number is both default and ceiling. With 2048, a request for 5000 sends 2048
  // and one for 0 sends 1. clamp needs a configured number of at least 1.
  body["max_tokens"] = std::clamp(maximumTokens, 1, configuration_.maximumResponseTokens);
  if (request.options.temperature) body["temperature"] = *request.options.temperature;
  if (const auto& sampling = request.options.sampling) {
    switch (sampling->kind) {
      case SamplingMode::Kind::greedy:
        // Written after the temperature above, so greedy replaces a requested 0.7 with 0; the
        // other two modes leave it in place.
        body["temperature"] = 0.0;
        break;
      case SamplingMode::Kind::topK:
        body["top_k"] = sampling->top;
        break;
      case SamplingMode::Kind::probabilityThreshold:
        body["top_p"] = sampling->probabilityThreshold;
        break;
    }
    if (sampling->seed) body["seed"] = *sampling->seed;
  }
  if (request.schemaName) {
    Json schema = Json::parse(request.schema, nullptr, false);
    body["response_format"] = Json{
        {"type", "json_schema"},
        {"json_schema", Json{{"name", *request.schemaName}, {"schema", schema}, {"strict", true}}},
    };
  }

  const auto start = SteadyClock::now();
  auto client = makeClient(*endpoint, configuration_, timeout);
  // expired() is read only when the exchange failed, so running out later, while the answer is
  // parsed, does not turn a success into an error.
  Deadline deadline(timeout, [&client] { client->stop(); });
  auto answer = exchange(*client, "POST", endpoint->basePath + "/v1/chat/completions",
                         body.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (answer.tooLong) return answerTooLong();
  if (!answer.result) return transportError(answer.result, deadline, timeout, start);
  if (answer.result->status != 200) return httpError(answer.result->status, answer.body, configuration_);
  Json json = parseAnswer(answer.body);
  if (!json.is_object() || !json.contains("choices") || !json["choices"].is_array() || json["choices"].empty()) {
    return GenerationError{GenerationError::Kind::invalidResponse, "the server's answer holds no choice"};
  }
  // The list is known not to be empty, so element 0 exists. Looking up an absent key through a
  // const reference is undefined, so each lookup below follows a contains test.
  const Json& choice = json["choices"][0];
  // Tested before the text is taken, since a capped answer can hold text, but only the start of
  // it, such as JSON without its closing brace.
  if (choice.is_object() && choice.contains("finish_reason") && choice["finish_reason"] == "length") {
    return GenerationError{GenerationError::Kind::invalidResponse,
                           "the answer was cut off at the cap of " + std::to_string(body["max_tokens"].get<int>()) +
                               " tokens"};
  }
  if (!choice.is_object() || !choice.contains("message") || !choice["message"].is_object() ||
      !choice["message"].contains("content") || !choice["message"]["content"].is_string()) {
    return GenerationError{GenerationError::Kind::invalidResponse, "the server's answer holds no message text"};
  }
  return choice["message"]["content"].get<std::string>();
}
