/*
 * Answers whether the language-model server can be used, and under which model name, without
 * making an ordinary reader wait. Callers read the last answer kept in a shared State, while a
 * detached thread asks the server for its model list and writes the next answer there. One mutex
 * guards what changes in that State; a flag lets one check run at a time, and a counter tells a
 * waiting caller that a check has ended. A separate mutex guards the process-wide default
 * instance.
 */
#include "SystemLanguageModel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "OpenAICompatibleClient.h"

using SteadyClock = std::chrono::steady_clock;
using Reason = SystemLanguageModel::Availability::UnavailableReason;

// Shared by the model and the thread of a running check, so it lives until the last of them lets
// go. The configuration is const and read without the mutex; the kept answer, its time, the listed
// name, the flag and the counter are touched only under it.
struct SystemLanguageModel::State {
  explicit State(LanguageModelConfiguration configuration) : configuration(std::move(configuration)) {}

  const LanguageModelConfiguration configuration;
  mutable std::mutex mutex;
  std::condition_variable checked;
  std::optional<Availability> kept;
  SteadyClock::time_point keptAt;
  // Filled only when no model is configured; a failed check empties it again.
  std::string listedModel;
  bool checking = false;
  std::uint64_t checksFinished = 0;
};

namespace {

std::mutex& defaultMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<SystemLanguageModel>& defaultInstance() {
  static std::shared_ptr<SystemLanguageModel> instance;
  return instance;
}

// Ollama lists "llama3.2:latest" for a model people call "llama3.2".
bool listsModel(const std::vector<std::string>& ids, const std::string& model) {
  return std::any_of(ids.begin(), ids.end(),
                     [&](const std::string& id) { return id == model || id == model + ":latest"; });
}

}  // namespace

std::string SystemLanguageModel::Availability::description() const {
  std::string what;
  switch (reason) {
    case Reason::none:
      return "available";
    case Reason::notConfigured:
      what = "not configured";
      break;
    case Reason::checking:
      what = "still checking the server";
      break;
    case Reason::unreachable:
      what = "unreachable";
      break;
    case Reason::modelNotAvailable:
      what = "model missing";
      break;
  }
  return detail.empty() ? what : what + ": " + detail;
}

std::shared_ptr<SystemLanguageModel> SystemLanguageModel::defaultModel() {
  std::lock_guard lock(defaultMutex());
  if (!defaultInstance()) {
    defaultInstance() = std::make_shared<SystemLanguageModel>(LanguageModelConfiguration::fromEnvironment());
  }
  return defaultInstance();
}

void SystemLanguageModel::resetDefaultForTesting() {
  std::lock_guard lock(defaultMutex());
  defaultInstance().reset();
}

SystemLanguageModel::SystemLanguageModel(LanguageModelConfiguration configuration)
    : state_(std::make_shared<State>(std::move(configuration))) {}

// A running check holds the state, not the model, so the model may go first.
SystemLanguageModel::~SystemLanguageModel() = default;

const LanguageModelConfiguration& SystemLanguageModel::configuration() const { return state_->configuration; }

SystemLanguageModel::Availability SystemLanguageModel::availability() const {
  if (!state_->configuration.isConfigured()) {
    return {Reason::notConfigured, "set WOOFSY_LLM_URL to the address of an OpenAI-compatible server"};
  }
  bool stale;
  Availability answer;
  {
    std::lock_guard lock(state_->mutex);
    answer = state_->kept.value_or(Availability{Reason::checking, {}});
    // With nothing kept, the left side is already true and keptAt, not yet set, is not looked at.
    stale = !state_->kept || SteadyClock::now() - state_->keptAt >
                                 std::chrono::duration<double>(state_->configuration.availabilityRefreshInterval);
  }
  // Called after the block above has released the mutex, because starting a check takes the same
  // non-recursive mutex.
  if (stale) startAvailabilityCheck();
  return answer;
}

void SystemLanguageModel::startAvailabilityCheck() const {
  if (!state_->configuration.isConfigured()) return;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->checking) return;
    // Set before the thread starts, so two callers at once cannot both start a check.
    state_->checking = true;
  }
  std::thread([state = state_] {
    OpenAICompatibleClient client(state->configuration);
    auto models = client.listModels(state->configuration.probeTimeout);
    Availability answer = Availability::available();
    std::string listed;
    if (!models) {
      answer = models.error().kind == GenerationError::Kind::notConfigured
                   ? Availability{Reason::notConfigured, models.error().message}
                   : Availability{Reason::unreachable, models.error().message};
    } else if (const std::string& wanted = state->configuration.model; !wanted.empty()) {
      if (!listsModel(models.value(), wanted)) {
        answer = {Reason::modelNotAvailable, "the server does not offer \"" + wanted + "\""};
      }
    } else if (models.value().empty()) {
      answer = {Reason::modelNotAvailable, "the server offers no model"};
    } else {
      listed = models.value().front();
    }
    {
      std::lock_guard lock(state->mutex);
      state->kept = answer;
      state->keptAt = SteadyClock::now();
      state->listedModel = listed;
      state->checking = false;
      // The counter goes up under the same lock that stores the answer, so a waiter that sees its
      // target reached also sees that answer.
      ++state->checksFinished;
    }
    state->checked.notify_all();
  }).detach();
}

SystemLanguageModel::Availability SystemLanguageModel::checkAvailability(double seconds) {
  if (!state_->configuration.isConfigured()) return availability();
  // The number of finished checks to wait for. With 3 finished the target is 4, met by the check
  // now running or by the one started below; it is taken before the start so that a very quick
  // check still counts.
  std::uint64_t target;
  {
    std::lock_guard lock(state_->mutex);
    // A check already running is fresh enough; otherwise wait for a new one.
    target = state_->checksFinished + 1;
  }
  startAvailabilityCheck();
  std::unique_lock lock(state_->mutex);
  state_->checked.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return state_->checksFinished >= target; });
  // After a time-out this is the earlier answer, or checking if no check has ended yet.
  return state_->kept.value_or(Availability{Reason::checking, {}});
}

std::string SystemLanguageModel::modelName() const {
  if (!state_->configuration.model.empty()) return state_->configuration.model;
  std::lock_guard lock(state_->mutex);
  return state_->listedModel;
}
