#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "BreedBrowserViewController.h"
#include "BreedClassifier.h"
#include "CanAskAppFeedback.h"
#include "Controls.h"
#include "Haptics.h"
#include "Localized.h"
#include "HistoryEntry.h"
#include "ImagePickerController.h"
#include "LayerView.h"
#include "NoticeView.h"
#include "ScanResult.h"
#include "ScanViewControllerMonitor.h"
#include "SnapshotView.h"
#include "SteadySceneAverage.h"
#include "StillImage.h"
#include "VideoSession.h"
#include "ViewController.h"

// The main screen: the live camera picture with the dog indicator, the scan
// button that opens the result of the steady scene (the breed confidences of
// its latest frames averaged, see SteadySceneAverage), and the photo,
// whistle and settings buttons; beside the settings button, the scan history
// and the breed browser. Every result it opens is kept in the history.
//
// It owns one BreedClassifier (made with the screen, so the models load
// before it shows) and, once camera access is granted, one VideoSession. The
// session's callbacks arrive on its capture queue: the stability verdict is
// kept there (isStable) and a stable frame is classified there, one at a
// time. Everything else, including every change of the indicator status, runs
// on the main queue: the capture queue hands unstable verdicts over to it, so
// lastPresentStatus and lastDogFoundTime have a single owner and need no lock.
// Work queued for later holds the screen weakly.
//
// The indicator, the status line and the scan button tell one thing: the
// indicator shows, the line says "Dog found" and the button opens a result
// exactly while a dog is found, the debounce second has passed and there is
// a result to open.
class ScanViewController : public ViewController,
                           public VideoSessionDelegate,
                           public BreedClassifierDelegate,
                           public CanAskAppFeedback,
                           public ImagePickerControllerDelegate,
                           public BreedBrowserDelegate {
 public:
  static constexpr const char* kClassName = "ScanViewController";
  static constexpr double kFoundDebounce = 1.0;
  static constexpr double kScanAreaTransitionDuration = 0.25;
  static constexpr double kZoomOutInset = 100;
  static constexpr double kZoomOutDuration = 0.3;
  static constexpr double kPresentResultDelay = 0.1;
  // How often the whistle button looks whether its whistle still sounds.
  static constexpr double kWhistleWatchInterval = 0.1;
  static constexpr const char* kLookingStatus = localizable("ScanViewController", "Point the camera at a dog");
  static constexpr const char* kFoundStatus = localizable("ScanViewController", "Dog found! Tap to scan");

  // How screens get their classifier; nullptr restores BreedClassifier::create.
  using ClassifierFactory = std::function<std::shared_ptr<BreedClassifier>()>;
  static void installClassifierFactory(ClassifierFactory factory);

  ScanViewController();

  // Outlets.
  std::shared_ptr<LayerView> videoPreviewView;
  std::shared_ptr<View> scanAreaView;
  // Says what the indicator shows, in words; it changes with the indicator.
  std::shared_ptr<Label> statusLabel;
  // Enabled exactly while the indicator shows: then a tap opens a result.
  std::shared_ptr<Button> scanButton;
  // Selected while a whistle sounds, so the user sees it blow.
  std::shared_ptr<Button> whistleButton;
  // What a tap changed that the screen shows no other way (a whistle that
  // cannot sound here).
  std::shared_ptr<NoticeView> noticeView;
  // Laid over the camera picture while a scan zooms out.
  std::shared_ptr<SnapshotView> previewSnapshotView;

  // State.
  std::shared_ptr<VideoSession> videoSession;
  const std::shared_ptr<BreedClassifier> classifier;
  bool isStable = true;            // capture queue only
  bool lastPresentStatus = false;  // main queue only
  ImpactFeedbackGenerator feedbackGenerator{ImpactStyle::medium};
  double lastDogFoundTime;         // main queue only; Clock seconds
  // What the scan button opens: the average over the steady scene so far.
  std::optional<ScanResult> lastScanResult;  // main queue only
  // The frames behind lastScanResult; set its window before the camera starts.
  SteadySceneAverage steadyScene;             // main queue only
  bool didSetupScanner = false;

  void setMonitor(std::weak_ptr<ScanViewControllerMonitor> monitor);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::lightContent; }

  // Actions.
  void scanTapped();
  void fromPhotosTapped();
  void whistleTapped();
  void settingsTapped();
  void historyTapped();
  void breedsTapped();

  // Ctrl+O a photo, Space or Enter a scan, Ctrl+, the settings, Ctrl+H the
  // history, Ctrl+B the breeds, W a whistle (Ctrl+W closes the window, as
  // everywhere on the desktop).
  std::vector<KeyCommand> keyCommands() override;

  // VideoSessionDelegate, capture queue.
  void sceneStabilityUpdated(bool isStable) override;
  void frameCaptured(std::shared_ptr<PixelBuffer> pixelBuffer, MediaTime timestamp) override;
  // BreedClassifierDelegate, main queue.
  void dogPresenceUpdated(bool isDogPresent) override;
  // ImagePickerControllerDelegate, main queue.
  void imagePickerControllerDidCancel(ImagePickerController& picker) override;
  void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                          const ImagePickerInfo& info) override;

  // The breed browser's choice: that breed's page.
  void breedBrowserDidChoose(BreedBrowserViewController& browser, const BreedChoice& choice) override;

  // Main queue: the indicator status and its one-second debounce. A dog
  // found within a second of the last time the indicator showed (or of the
  // screen's creation) shows it once that second has passed, if it is still
  // found then.
  void updatePresentStatus(bool found);
  // Whether the indicator shows, and so whether the scan button opens a result.
  bool isIndicatorShown() const { return indicatorShown_; }
  // Opens the result screen for `result`, kept in the history as coming
  // from `source`.
  void presentScanResult(const ScanResult& result, const ScanSource& source = ScanSource::camera());
  // `file`: where the photo came from, for the history.
  void classifyPickedImage(const StillImage& image, const std::optional<std::filesystem::path>& file = std::nullopt);

 protected:
  void loadView() override;
  std::shared_ptr<ViewController> feedbackPresenter() override { return shared_from_this(); }

 private:
  std::weak_ptr<ScanViewController> weakSelf();
  std::shared_ptr<ScanViewControllerMonitor> monitor() const;
  void setLastScanResult(std::optional<ScanResult> result);
  // A live frame's result (none: no dog) reached the main queue.
  void frameResultArrived(std::optional<ScanResult> result);
  void requestCameraAccess();
  void showCameraAuthorizationAlert();
  void setupScanner();
  void startSessionIfReady();
  // Shows or hides the indicator, the status line and the button's
  // readiness together, as the status, the debounce and the result say.
  void refreshIndicator();
  void animateScanArea(bool found);
  void snapshotZoomOut(const std::shared_ptr<LayerView>& view, double inset, double duration);
  void showNoResultsAlert();
  // While the whistle sounds: looks again soon, and unselects the button
  // once it has ended.
  void watchWhistle();

  // Main queue: the debounce second of the current found status is over.
  bool debouncePassed_ = false;
  bool indicatorShown_ = false;
  // Counts status changes, so a debounce that ends after another change
  // does nothing.
  unsigned statusChanges_ = 0;
  mutable std::mutex monitorMutex_;  // set on the main queue, read on the capture queue too
  std::weak_ptr<ScanViewControllerMonitor> monitor_;
};
