#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Application.h"
#include "ConsoleCapture.h"
#include "Haptics.h"
#include "LLMManager.h"
#include "ManualQueue.h"
#include "NavigationController.h"
#include "ScanResultViewController.h"
#include "SpeechSynthesizer.h"
#include "StubLanguageModelServer.h"
#include "SystemLanguageModel.h"
#include "SystemServices.h"
#include "TemporaryHome.h"
#include "Window.h"

// Remembers every utterance instead of speaking it.
class RecordingSpeechEngine : public SpeechEngine {
 public:
  void speak(const SpeechUtterance& utterance) override {
    std::lock_guard lock(mutex_);
    utterances_.push_back(utterance);
  }
  std::vector<SpeechUtterance> utterances() const {
    std::lock_guard lock(mutex_);
    return utterances_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<SpeechUtterance> utterances_;
};

inline const DogFacts kBeagleFacts{"A merry scent hound.", "An active family with a fenced yard.",
                                   "Measured meals: it never stops asking.", "Ears, hips and weight.",
                                   "An hour a day, nose to the ground.", "It can follow a trail for miles."};

inline std::string factsJSON(const DogFacts& facts) { return facts.encoded(); }

// A small photo of one colour, as the classifier would hand it over.
inline std::shared_ptr<const PixelBuffer> photo(std::uint8_t blue = 40, std::uint8_t green = 120,
                                                std::uint8_t red = 200) {
  auto buffer = PixelBuffer::create(64, 48, PixelFormat::BGRA32);
  for (int y = 0; y < buffer->height(); ++y) {
    for (int x = 0; x < buffer->width(); ++x) {
      std::uint8_t* pixel = buffer->row(y) + x * 4;
      pixel[0] = blue;
      pixel[1] = green;
      pixel[2] = red;
      pixel[3] = 255;
    }
  }
  return buffer;
}

inline ScanResult resultOf(std::vector<Pupkin> breeds) { return ScanResult(std::move(breeds), photo()); }

// The result screen pushed on a visible navigation controller, headless,
// with the manual main queue, a recording voice and, when asked, the stub
// language-model server as the model.
class ResultFixture : public ::testing::Test {
 protected:
  ResultFixture() {
    HapticsLog::clear();
    unsetenv("WOOFSY_LLM_URL");
    unsetenv("WOOFSY_LLM_MODEL");
    forgetModel();
    SpeechEngine::install(speech);
    FileSystem::shared().createDirectoriesIfNeeded();
    server.setModels({"stub-model"});
  }
  ~ResultFixture() override {
    // Let model requests still in flight land before the queue goes.
    settle();
    SpeechEngine::install(nullptr);
    unsetenv("WOOFSY_LLM_URL");
    unsetenv("WOOFSY_LLM_MODEL");
    forgetModel();
  }

  static void forgetModel() {
    LLMManager::resetSharedForTesting();
    SystemLanguageModel::resetDefaultForTesting();
  }

  // The stub server becomes the default model, checked and available.
  void useModel() {
    setenv("WOOFSY_LLM_URL", server.url().c_str(), 1);
    setenv("WOOFSY_LLM_MODEL", "stub-model", 1);
    forgetModel();
    ASSERT_TRUE(SystemLanguageModel::defaultModel()->checkAvailability(5).isAvailable());
  }

  std::shared_ptr<ScanResultViewController> show(ScanResult result) { return open(std::move(result), false); }
  // The result screen of a new scan, kept as the scan screen keeps it.
  std::shared_ptr<ScanResultViewController> showKept(ScanResult result) { return open(std::move(result), true); }

  std::shared_ptr<ScanResultViewController> open(ScanResult result, bool kept) {
    navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>("RootViewController"));
    window = std::make_shared<Window>(std::make_shared<WindowScene>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    main->runUntilIdle();
    screen = std::make_shared<ScanResultViewController>(std::move(result));
    if (kept) screen->keepInHistory(ScanSource::camera());
    navigation->pushViewController(screen, false);
    main->runUntilIdle();
    return screen;
  }

  // Runs the main queue until `done` holds, for at most ten seconds of real
  // time (model answers come from a worker thread).
  bool runMainUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      main->advance(0.05);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // Waits briefly for background work (warm-ups, requests) and runs what it queued.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      main->advance(0.5);
    }
  }

  // Chat requests that ask for a profile (not the one-token warm-ups).
  std::vector<nlohmann::json> profileRequests() const {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : server.requests()) {
      if (request.path != "/v1/chat/completions") continue;
      auto body = nlohmann::json::parse(request.body, nullptr, false);
      if (body.is_object() && body.value("max_tokens", 0) != 1) bodies.push_back(body);
    }
    return bodies;
  }
  std::vector<nlohmann::json> warmUps() const {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : server.requests()) {
      if (request.path != "/v1/chat/completions") continue;
      auto body = nlohmann::json::parse(request.body, nullptr, false);
      if (body.is_object() && body.value("max_tokens", 0) == 1) bodies.push_back(body);
    }
    return bodies;
  }

  std::shared_ptr<TableViewCell> row(int index) const { return screen->tableView->cellForRow({0, index}); }
  std::vector<std::string> rowKinds() const {
    std::vector<std::string> kinds;
    for (const auto& cell : screen->tableView->visibleCells()) kinds.push_back(cell->className());
    return kinds;
  }

  TemporaryHome home;
  ManualMainQueue main;
  ConsoleCapture console;
  StubLanguageModelServer server;
  std::shared_ptr<RecordingSpeechEngine> speech = std::make_shared<RecordingSpeechEngine>();
  std::shared_ptr<Window> window;
  std::shared_ptr<NavigationController> navigation;
  std::shared_ptr<ScanResultViewController> screen;
};
