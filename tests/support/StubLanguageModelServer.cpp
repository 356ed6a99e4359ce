/*
 * Serves two routes on a loopback port from a thread of its own, with replies a test sets
 * beforehand. A handler records the request, copies the current reply under the mutex and then
 * answers with the mutex free. The setters take the same mutex, so a test can change a reply
 * between requests, and requests() hands back a copy. The destructor wakes held requests before it
 * stops the server and joins the thread.
 */
#include "StubLanguageModelServer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

// The mutex guards stopped, models, modelsReply, chatReply and requests; port is written once,
// before the thread starts.
struct StubLanguageModelServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::vector<std::string> models{"stub-model"};
  std::optional<Reply> modelsReply;
  Reply chatReply;
  std::vector<Request> requests;

  void record(const httplib::Request& request) {
    Request copy{request.method, request.path, {}, request.body};
    for (const auto& [name, value] : request.headers) copy.headers[name] = value;
    std::lock_guard lock(mutex);
    requests.push_back(std::move(copy));
  }

  void answer(const Reply& reply, httplib::Response& response) {
    if (reply.hang) {
      // Held until the server stops; the cap only guards against a test
      // that forgets to stop it.
      std::unique_lock lock(mutex);
      // Waiting gives the mutex back, so other requests and the setters go on. Testing stopped
      // also covers a stop that came before the wait began.
      stopping.wait_for(lock, std::chrono::seconds(60), [this] { return stopped; });
      response.status = 503;
      return;
    }
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
  }
};

StubLanguageModelServer::StubLanguageModelServer() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.server.Get("/v1/models", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.record(request);
    Reply reply;
    {
      std::lock_guard lock(impl.mutex);
      // A reply set whole takes the place of the list built from models, so setModels() has no
      // visible effect after it.
      if (impl.modelsReply) {
        reply = *impl.modelsReply;
      } else {
        nlohmann::json list = {{"object", "list"}, {"data", nlohmann::json::array()}};
        for (const auto& id : impl.models) list["data"].push_back({{"id", id}, {"object", "model"}});
        reply.body = list.dump();
      }
    }
    impl.answer(reply, response);
  });
  impl.server.Post("/v1/chat/completions", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.record(request);
    Reply reply;
    {
      std::lock_guard lock(impl.mutex);
      // Copied out because answer() locks the mutex itself for a hanging reply and would deadlock
      // if called with it held.
      reply = impl.chatReply;
    }
    impl.answer(reply, response);
  });
  // Binding here rather than in the thread settles the port, so port() and url() are right once
  // the constructor returns.
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StubLanguageModelServer::~StubLanguageModelServer() {
  {
    // Set under the mutex, so a handler between its check and its sleep cannot miss the wake-up. A
    // held request left asleep would delay join() by up to 60 seconds.
    std::lock_guard lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

int StubLanguageModelServer::port() const { return impl_->port; }

std::string StubLanguageModelServer::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void StubLanguageModelServer::setModels(std::vector<std::string> ids) {
  std::lock_guard lock(impl_->mutex);
  impl_->models = std::move(ids);
}

void StubLanguageModelServer::setModelsReply(Reply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->modelsReply = std::move(reply);
}

void StubLanguageModelServer::setChatReply(Reply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->chatReply = std::move(reply);
}

void StubLanguageModelServer::setChatContent(const std::string& content, const std::string& finishReason) {
  setChatReply({200, chatCompletionBody(content, finishReason), false});
}

std::vector<StubLanguageModelServer::Request> StubLanguageModelServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::size_t StubLanguageModelServer::chatRequestCount() const {
  std::size_t count = 0;
  // requests() takes the lock itself, so none is held here; the count is of a copy, and a match
  // adds 1.
  for (const auto& request : requests()) count += request.path == "/v1/chat/completions";
  return count;
}

std::string StubLanguageModelServer::chatCompletionBody(const std::string& content, const std::string& finishReason) {
  // The extra braces around the choice make choices an array of one object; pairs that start with
  // a text key become object members.
  nlohmann::json body = {
      {"id", "chatcmpl-stub"},
      {"object", "chat.completion"},
      {"model", "stub-model"},
      {"choices",
       {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}, {"finish_reason", finishReason}}}},
  };
  return body.dump();
}

int StubLanguageModelServer::closedPort() {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, which getsockname() then reports; if either call
  // fails the result stays 0.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(socket);  // bound, never listened on, now free: connections are refused
  return port;
}
