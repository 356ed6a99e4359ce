#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlertController.h"
#include "AnalyticsClient.h"
#include "Application.h"
#include "AudioPlayer.h"
#include "CaptureDeviceAuthorization.h"
#include "ConsoleCapture.h"
#include "Haptics.h"
#include "ManualQueue.h"
#include "NavigationController.h"
#include "ScanTestDoubles.h"
#include "ScanViewController.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "Window.h"
#include "WoofsyClasses.h"

// A scan screen with the stand-in classifier, a camera-access answer of the
// test's choosing, recording address, review and sound outputs, on the manual
// main queue and clock. The test plays the capture queue itself by calling
// the screen's session callbacks, so every step is deterministic.
class ScanFixture : public ::testing::Test {
 protected:
  ScanFixture() {
    HapticsLog::clear();
    forgetProcess();
    ScanViewController::installClassifierFactory(standInClassifier);
    CaptureDeviceAuthorization::installDecider([this](MediaType) { return access; });
    URLOpener::install(urls);
    StoreReviewController::install(reviews);
  }
  ~ScanFixture() override {
    forgetProcess();
    ScanViewController::installClassifierFactory(nullptr);
    CaptureDeviceAuthorization::installDecider(nullptr);
    URLOpener::install(nullptr);
    StoreReviewController::install(nullptr);
  }

  static void forgetProcess() {
    TemporaryHome::simulateNewProcess();
    UserSettings::resetSharedForTesting();
    resetRelevantActionGateForTesting();
    AnalyticsClient::resetSharedForTesting();
    Application::resetForTesting();
    AudioPlayer::resetSharedForTesting();
  }

  // A new scan screen on screen as the root of a navigation controller.
  std::shared_ptr<ScanViewController> showScanScreen() {
    screen = std::make_shared<ScanViewController>();
    navigation = std::make_shared<NavigationController>(screen);
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
    main->runUntilIdle();
    return screen;
  }

  // One registered frame as the video session delivers it: the hand-off, then
  // the verdict; then the main queue catches up.
  void liveFrame(std::uint8_t level, bool stable = true) {
    screen->frameCaptured(Picture::frame(level), MediaTime::makeWithSeconds(main->now(), 600));
    screen->sceneStabilityUpdated(stable);
    main->runUntilIdle();
  }
  void shake() {
    screen->sceneStabilityUpdated(false);
    main->runUntilIdle();
  }

  std::shared_ptr<ViewController> top() const { return navigation->topViewController(); }
  std::shared_ptr<AlertController> presentedAlert() const {
    return std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& event : AnalyticsClient::shared()->events()) names.push_back(event.name);
    return names;
  }
  static std::vector<HapticEvent> impacts(int count) {
    return std::vector<HapticEvent>(count,
                                    HapticEvent{HapticEvent::Kind::impact, static_cast<int>(ImpactStyle::medium)});
  }

  TemporaryHome home;
  ManualMainQueue main;
  AuthorizationStatus access = AuthorizationStatus::authorized;
  std::shared_ptr<RecordingURLOpener> urls = std::make_shared<RecordingURLOpener>();
  std::shared_ptr<RecordingStoreReview> reviews = std::make_shared<RecordingStoreReview>();
  std::shared_ptr<ScanViewController> screen;
  std::shared_ptr<NavigationController> navigation;
};
