#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A local OpenAI-compatible server for tests, listening on 127.0.0.1 at a
// port the system picks. It answers GET /v1/models with the models it is
// given and POST /v1/chat/completions with the reply it is given, records
// every request, and can hold a chat request unanswered until it stops.
class StubLanguageModelServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names as sent
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;  // never answer (until the server stops)
  };

  StubLanguageModelServer();
  ~StubLanguageModelServer();
  StubLanguageModelServer(const StubLanguageModelServer&) = delete;
  StubLanguageModelServer& operator=(const StubLanguageModelServer&) = delete;

  int port() const;
  std::string url() const;  // http://127.0.0.1:<port>

  void setModels(std::vector<std::string> ids);
  void setModelsReply(Reply reply);  // overrides the model list
  void setChatReply(Reply reply);
  // A successful chat completion whose assistant message is `content`.
  void setChatContent(const std::string& content, const std::string& finishReason = "stop");

  std::vector<Request> requests() const;
  std::size_t chatRequestCount() const;

  // The body of a chat completion answering `content`.
  static std::string chatCompletionBody(const std::string& content, const std::string& finishReason = "stop");
  // A loopback port nothing listens on (bound, then released).
  static int closedPort();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
