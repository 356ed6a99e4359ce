#pragma once

#include <memory>
#include <string>

#include "LanguageModelConfiguration.h"

// The language model the app may ask for text: a model served by a local
// OpenAI-compatible server. It is available when a server address is set,
// the server answers, and it lists the configured model.
//
// Availability is checked in the background (a short GET of the model list)
// and the answer is kept; reading it never blocks, so the main queue may ask
// at any time. A kept answer older than the refresh interval starts a new
// check in the background, so a server started later is noticed. Shared by
// the owner of every session made on it; safe from any thread.
class SystemLanguageModel {
 public:
  struct Availability {
    enum class UnavailableReason {
      none,              // available
      notConfigured,     // no server address (or an unusable one) is set
      checking,          // the first check has not finished yet
      unreachable,       // the server did not answer, or answered with an error
      modelNotAvailable, // the server does not list the configured model
    };
    UnavailableReason reason = UnavailableReason::checking;
    std::string detail;  // for people; never holds the API key

    static Availability available() { return {UnavailableReason::none, {}}; }
    bool isAvailable() const { return reason == UnavailableReason::none; }
    // "available", or why not, e.g. "unreachable: cannot reach the server".
    std::string description() const;
    friend bool operator==(const Availability&, const Availability&) = default;
  };

  // The model configured by the environment (WOOFSY_LLM_*), made on first
  // use. Making it does no input or output; the first availability() (or
  // startAvailabilityCheck()) starts the background check.
  static std::shared_ptr<SystemLanguageModel> defaultModel();
  // Forgets the default model, so the next defaultModel() reads the
  // environment again. For tests.
  static void resetDefaultForTesting();
  // Whether this build has a language-model backend at all (it always has;
  // availability decides whether it can be used).
  static constexpr bool isBuiltIn() { return true; }

  explicit SystemLanguageModel(LanguageModelConfiguration configuration);
  ~SystemLanguageModel();
  SystemLanguageModel(const SystemLanguageModel&) = delete;
  SystemLanguageModel& operator=(const SystemLanguageModel&) = delete;

  const LanguageModelConfiguration& configuration() const;

  // The kept answer; never blocks. Before the first check ends: checking.
  Availability availability() const;
  bool isAvailable() const { return availability().isAvailable(); }
  // Starts a background check unless one is running.
  void startAvailabilityCheck() const;
  // Checks now and waits up to `seconds` for the answer (the calling thread
  // blocks: for the CLI and tests, never the main queue of the app).
  Availability checkAvailability(double seconds);

  // The model name to send: the configured one, else the first one the
  // server listed at the last check, else empty (left to the server).
  std::string modelName() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};
