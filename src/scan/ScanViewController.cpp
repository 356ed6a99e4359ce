/*
 * Runs the live scan from the camera permission to the pushed result screen. Once access is
 * granted, setupScanner starts a session whose stable frames are classified in frameCaptured; the
 * results are posted to the main queue, averaged in steadyScene and stored by setLastScanResult.
 * refreshIndicator combines that result with the presence status and the debounce, and it alone
 * changes indicatorShown_, which scanTapped relies on. Camera scans and picked photos meet in
 * presentScanResult, which records the scan and then pushes its screen. The session is started
 * from setupScanner or viewWillAppear, whichever finds it ready.
 */
#include "ScanViewController.h"

#include <chrono>

#include "AlertController.h"
#include "AudioPlayer.h"
#include "BreedPageViewController.h"
#include "CaptureDeviceAuthorization.h"
#include "Clock.h"
#include "DispatchQueue.h"
#include "HistoryViewController.h"
#include "Localized.h"
#include "MainStoryboard.h"
#include "NavigationController.h"
#include "ScanResultViewController.h"
#include "SettingsPage.h"
#include "SettingsViewController.h"
#include "StoreReviewController.h"
#include "URLOpener.h"
#include "UserSettings.h"

namespace {

// The static is built at first use, so it exists whenever a factory is installed, whatever the
// order of static initialisation.
ScanViewController::ClassifierFactory& installedFactory() {
  static ScanViewController::ClassifierFactory factory;
  return factory;
}

std::shared_ptr<BreedClassifier> makeClassifier() {
  auto& factory = installedFactory();
  return factory ? factory() : BreedClassifier::create();
}

}  // namespace

// Affects screens made afterwards: a screen asks for its classifier once, in its constructor, and
// keeps it.
void ScanViewController::installClassifierFactory(ClassifierFactory factory) {
  installedFactory() = std::move(factory);
}

// The classifier gets its delegate later, in viewDidLoad, because shared_from_this cannot be used
// before a shared_ptr owns the screen.
ScanViewController::ScanViewController()
    : ViewController(kClassName), classifier(makeClassifier()), lastDogFoundTime(Clock::current()->now()) {}

std::weak_ptr<ScanViewController> ScanViewController::weakSelf() {
  return std::static_pointer_cast<ScanViewController>(shared_from_this());
}

void ScanViewController::setMonitor(std::weak_ptr<ScanViewControllerMonitor> monitor) {
  std::lock_guard lock(monitorMutex_);
  monitor_ = std::move(monitor);
}

// The lock covers just the step from weak to strong pointer. Callers use the monitor after it is
// released, so a monitor that calls setMonitor from a callback does not deadlock.
std::shared_ptr<ScanViewControllerMonitor> ScanViewController::monitor() const {
  std::lock_guard lock(monitorMutex_);
  return monitor_.lock();
}

void ScanViewController::loadView() {
  ViewController::loadView();
  videoPreviewView = std::make_shared<LayerView>();
  videoPreviewView->setBackgroundColor(Color::black());
  scanAreaView = std::make_shared<View>();
  // The status starts at not found.
  scanAreaView->setHidden(true);
  statusLabel = std::make_shared<Label>();
  statusLabel->setText(localized("ScanViewController", kLookingStatus));
  scanButton = std::make_shared<Button>();
  scanButton->setTitle(localized("ScanViewController", "Scan"));
  // Matches indicatorShown_, which starts false. refreshIndicator does nothing until that value
  // changes, so the starting look of the button, the label and the scan area has to be set here.
  scanButton->setEnabled(false);
  previewSnapshotView = std::make_shared<SnapshotView>();
  previewSnapshotView->setHidden(true);
  connectOutlet("videoPreviewView", videoPreviewView);
  connectOutlet("scanAreaView", scanAreaView);
  connectOutlet("statusLabel", statusLabel);
  connectOutlet("scanButton", scanButton);
  whistleButton = std::make_shared<Button>();
  whistleButton->setTitle(localized("ScanViewController", "Whistle"));
  whistleButton->setSelected(false);
  connectOutlet("whistleButton", whistleButton);
  noticeView = std::make_shared<NoticeView>();
  connectOutlet("noticeView", noticeView);
  connectOutlet("previewSnapshotView", previewSnapshotView);
  connectAction("scanTapped", &ScanViewController::scanTapped, scanButton);
  connectAction("fromPhotosTapped", &ScanViewController::fromPhotosTapped);
  connectAction("whistleTapped", &ScanViewController::whistleTapped, whistleButton);
  connectAction("settingsTapped", &ScanViewController::settingsTapped);
  connectAction("historyTapped", &ScanViewController::historyTapped);
  connectAction("breedsTapped", &ScanViewController::breedsTapped);

  // The renderer reports the preview's size when it lays the screen out;
  // that is this screen's layout pass.
  videoPreviewView->addObserver([weak = weakSelf()](const std::string& property) {
    if (property != "boundsWidth" && property != "boundsHeight") return;
    if (auto self = weak.lock()) self->viewDidLayoutSubviews();
  });
}

void ScanViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  feedbackGenerator.prepare();
  // A granted request posts setupScanner to the main queue, so it runs after this method has
  // returned and the classifier has its delegate.
  requestCameraAccess();
  classifier->setDelegate(std::weak_ptr<BreedClassifierDelegate>(
      std::static_pointer_cast<ScanViewController>(shared_from_this())));
}

void ScanViewController::requestCameraAccess() {
  // Both answers end on the main queue: setupScanner is posted from here, while the alert method
  // posts its own presentation.
  CaptureDeviceAuthorization::requestAccess(MediaType::Video, [weak = weakSelf()](bool granted) {
    if (granted) {
      DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->setupScanner();
      });
    } else if (auto self = weak.lock()) {
      self->showCameraAuthorizationAlert();
    }
  });
}

void ScanViewController::showCameraAuthorizationAlert() {
  auto alert = std::make_shared<AlertController>(
      localized("ScanViewController", "Camera Authorization"),
      localized("ScanViewController", "Woofsy needs access to the camera to continue"), AlertControllerStyle::alert);
  alert->addAction({localized("ScanViewController", "OK"), AlertActionStyle::defaultStyle,
                    [](const AlertAction&) { URLOpener::shared()->open(kOpenSettingsURLString, nullptr); }});
  DispatchQueue::main()->async([weak = weakSelf(), alert] {
    if (auto self = weak.lock()) self->present(alert, true);
  });
}

// Builds the session and starts it last, once the delegate, the monitor and the preview layer are
// in place, so that none of them misses the first frames.
void ScanViewController::setupScanner() {
  videoSession = VideoSession::create();
  videoSession->setDelegate(std::weak_ptr<VideoSessionDelegate>(
      std::static_pointer_cast<ScanViewController>(shared_from_this())));
  if (auto watcher = monitor()) watcher->videoSessionCreated(videoSession);
  if (auto layer = videoSession->previewLayer()) {
    // The camera picture fills the screen edge to edge.
    layer->setVideoGravity(LayerVideoGravity::ResizeAspectFill);
    // videoPreviewView is created in loadView, so the view has to exist before the layer can be
    // added.
    loadViewIfNeeded();
    videoPreviewView->addSublayer(layer);
    // The layout pass may already be over by now, and it skips the layer while there is no
    // session; without this the layer would have no size until the next resize.
    layer->setFrame(videoPreviewView->bounds());
  }
  if (!videoSession->session()->isRunning() && videoSession->didConfigure()) videoSession->session()->startRunning();
  // Set even when the session could not start, so that the next viewWillAppear tries again.
  didSetupScanner = true;
}

// Does nothing before the permission is answered; setupScanner then starts the session itself.
// Once set up, this restarts what viewWillDisappear stopped.
void ScanViewController::startSessionIfReady() {
  if (didSetupScanner && videoSession && !videoSession->session()->isRunning() && videoSession->didConfigure()) {
    videoSession->session()->startRunning();
  }
}

void ScanViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
  startSessionIfReady();
}

void ScanViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // The return keeps the feedback question and the store review request from coming up at the same
  // appearance.
  if (relevantActionCountReached(*UserDefaults::standard(), kRelevantActionCountKey)) {
    askAppFeedback();
    return;
  }
  auto& settings = UserSettings::shared();
  if (settings.userDefaults->boolForKey(settings.achievedSuccessKey)) StoreReviewController::requestReview();
}

void ScanViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // The session is stopped but kept, so coming back needs no new setup.
  if (didSetupScanner && videoSession && videoSession->session()->isRunning()) videoSession->session()->stopRunning();
}

// Together with setupScanner, this is where the layer takes on the view's size. It can run before
// camera access is granted, when there is no session yet.
void ScanViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  if (videoSession && videoSession->previewLayer() && videoPreviewView) {
    videoSession->previewLayer()->setFrame(videoPreviewView->bounds());
  }
}

// --- Live frames ---

void ScanViewController::sceneStabilityUpdated(bool stable) {
  // Written before the early return, so that the next frame on this queue already sees the new
  // verdict.
  isStable = stable;
  // Becoming stable needs no work on the main queue: the following frames bring their own verdicts
  // and results.
  if (stable) return;
  // The indicator status belongs to the main queue; the verdict follows the
  // presence verdicts and results already queued from here, so their order is
  // kept. A moved camera is a new scene: the next frame starts a new average.
  DispatchQueue::main()->async([weak = weakSelf()] {
    if (auto self = weak.lock()) {
      // Reset here as well, because updatePresentStatus returns early when the status is already
      // not found and would then leave the old average in place.
      self->steadyScene.reset();
      self->updatePresentStatus(false);
    }
  });
}

void ScanViewController::frameCaptured(std::shared_ptr<PixelBuffer> pixelBuffer, MediaTime timestamp) {
  if (!pixelBuffer || !isStable) return;
  if (auto watcher = monitor()) watcher->classificationStarted(timestamp);
  auto started = std::chrono::steady_clock::now();
  // The flag is true for camera frames and false for picked photos. The result is moved to the
  // main queue before it touches the screen's state.
  classifier->classify(pixelBuffer, true, [weak = weakSelf()](std::optional<ScanResult> result) {
    DispatchQueue::main()->async([weak, result = std::move(result)] {
      if (auto self = weak.lock()) self->frameResultArrived(result);
    });
  });
  // The monitor is asked for again, as it may have gone during the classification. The time
  // reported is that of the classify call in seconds, from a clock that does not jump when the
  // system time is set.
  if (auto watcher = monitor()) {
    watcher->frameClassified(timestamp,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
}

void ScanViewController::dogPresenceUpdated(bool isDogPresent) {
  if (auto watcher = monitor()) watcher->dogPresenceReported(isDogPresent);
  updatePresentStatus(isDogPresent);
}

void ScanViewController::frameResultArrived(std::optional<ScanResult> result) {
  if (!result) {
    setLastScanResult(std::nullopt);
    return;
  }
  // What is stored is what the average returns after this frame, not the frame's own result.
  setLastScanResult(steadyScene.add(std::move(*result)));
}

void ScanViewController::setLastScanResult(std::optional<ScanResult> result) {
  // No dog (or the indicator went off): whatever follows is a new scene.
  if (!result) steadyScene.reset();
  lastScanResult = std::move(result);
  if (auto watcher = monitor()) watcher->lastScanResultChanged(lastScanResult);
  refreshIndicator();
}

void ScanViewController::updatePresentStatus(bool found) {
  // Only a change counts. A repeated "found" would otherwise clear debouncePassed_ and could hide
  // an indicator that is already showing.
  if (found == lastPresentStatus) return;
  lastPresentStatus = found;
  unsigned change = ++statusChanges_;
  debouncePassed_ = false;
  if (!found) {
    // Posted and not done at once, so that it also clears a frame result already waiting in the
    // main queue. The refresh below still hides the indicator immediately, since the status is
    // already false.
    DispatchQueue::main()->async([weak = weakSelf()] {
      if (auto self = weak.lock()) self->setLastScanResult(std::nullopt);
    });
    refreshIndicator();
    return;
  }
  // With the indicator last shown at 10.0, a dog found at 10.4 waits 0.6 seconds; one found at
  // 11.5 gives -0.5 and passes at once.
  double wait = lastDogFoundTime + kFoundDebounce - Clock::current()->now();
  if (wait < 0) {
    debouncePassed_ = true;
    refreshIndicator();
    return;
  }
  // Found too soon after the indicator last showed: it shows when the second
  // is over, if the dog is still found then. Without this a dog in view from
  // the start would never get it.
  DispatchQueue::main()->asyncAfter(wait, [weak = weakSelf(), change] {
    auto self = weak.lock();
    // For found, lost and found again the count goes 1, 2, 3. The timer of the first find carries
    // 1, meets 3 and stops, leaving the decision to the later find.
    if (!self || self->statusChanges_ != change) return;
    self->debouncePassed_ = true;
    self->refreshIndicator();
  });
}

void ScanViewController::refreshIndicator() {
  // The result follows the verdict that found the dog; the indicator waits
  // for it, so it never promises what the scan button cannot open.
  bool shown = lastPresentStatus && debouncePassed_ && lastScanResult.has_value();
  // Past this line there is a real change, so the transition and the clock below do not restart
  // with each new frame result.
  if (shown == indicatorShown_) return;
  indicatorShown_ = shown;
  // Taken when the indicator appears, not when it goes. Shown at 10 and lost at 15, it has no wait
  // left for a dog found at 15.2.
  if (shown) lastDogFoundTime = Clock::current()->now();
  scanButton->setEnabled(shown);
  animateScanArea(shown);
}

void ScanViewController::animateScanArea(bool found) {
  // A new transition replaces one still running (the renderer restarts it).
  View::transition(
      scanAreaView, kScanAreaTransitionDuration, AnimationOptions::transitionCrossDissolve,
      [this, found] {
        scanAreaView->setHidden(!found);
        statusLabel->setText(localized("ScanViewController", found ? kFoundStatus : kLookingStatus));
      },
      [weak = weakSelf(), found](bool) {
        if (!found) return;
        // The impact comes when the transition ends, so a dog lost during that quarter of a second
        // gives none.
        if (auto self = weak.lock(); self && self->indicatorShown_) self->feedbackGenerator.impactOccurred();
      });
}

// --- Scan button ---

void ScanViewController::scanTapped() {
  // Only what the indicator promises: a result it does not show is no answer
  // the user asked for.
  if (!indicatorShown_ || !lastScanResult) return;
  // Copied at the tap, since lastScanResult can change or be cleared before the delay is over. The
  // user gets the result that was on offer when they tapped.
  ScanResult result = *lastScanResult;
  snapshotZoomOut(videoPreviewView, kZoomOutInset, kZoomOutDuration);
  // The delay of 0.1 seconds is shorter than the zoom of 0.3, so the result screen is pushed while
  // the snapshot is still fading.
  DispatchQueue::main()->asyncAfter(kPresentResultDelay, [weak = weakSelf(), result] {
    if (auto self = weak.lock()) self->presentScanResult(result);
  });
}

void ScanViewController::snapshotZoomOut(const std::shared_ptr<LayerView>& view, double inset, double duration) {
  if (!view || !previewSnapshotView) return;
  // What the view shows right now, without waiting for the next frame.
  std::optional<Image> picture;
  for (const auto& layer : view->sublayers()) {
    // If several layers have a frame, the last one wins; if none has, the snapshot is shown
    // without a picture.
    if (auto frame = layer->currentFrame()) picture = Image::fromPixelBuffer(frame);
  }
  auto snapshot = previewSnapshotView;
  snapshot->setImage(picture);
  // The previous zoom left the view at alpha 0 and with its inset, so both are put back before it
  // is shown again.
  snapshot->setAlpha(1);
  snapshot->setInset(0);
  snapshot->setHidden(false);
  View::transition(
      snapshot, duration, AnimationOptions::none,
      [snapshot, inset] {
        snapshot->setAlpha(0);
        snapshot->setInset(inset);
      },
      [snapshot](bool) {
        snapshot->setHidden(true);
        // Lets go of the picture, so that the hidden view does not hold a camera frame until the
        // next scan.
        snapshot->setImage(std::nullopt);
      });
}

void ScanViewController::presentScanResult(const ScanResult& result, const ScanSource& source) {
  feedbackGenerator.impactOccurred();
  auto resultScreen = std::make_shared<ScanResultViewController>(result);
  auto navigation = navigationController();
  // Kept only when it is shown: a result nobody saw is no scan of the user's.
  if (!navigation) return;
  // Comes before the push, so that the history id is set by the time the screen is on the stack.
  resultScreen->keepInHistory(source);
  navigation->pushViewController(resultScreen, true);
}

// --- Photos ---

void ScanViewController::fromPhotosTapped() {
  auto picker = std::make_shared<ImagePickerController>();
  picker->sourceType = ImagePickerSourceType::photoLibrary;
  picker->mediaTypes = {kUTTypeImage};
  picker->delegate = std::weak_ptr<ImagePickerControllerDelegate>(
      std::static_pointer_cast<ScanViewController>(shared_from_this()));
  present(picker, true);
}

void ScanViewController::imagePickerControllerDidCancel(ImagePickerController& picker) { picker.dismiss(true); }

void ScanViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                            const ImagePickerInfo& info) {
  auto entry = info.find(ImagePickerInfoKey::originalImage);
  if (entry == info.end() || !std::holds_alternative<StillImage>(entry->second)) return;
  StillImage image = std::get<StillImage>(entry->second);
  // The path is optional and serves the history alone; a photo without one is classified all the
  // same.
  std::optional<std::filesystem::path> file;
  if (auto url = info.find(ImagePickerInfoKey::imageURL); url != info.end()) {
    if (auto* path = std::get_if<std::filesystem::path>(&url->second)) file = *path;
  }
  // Waits until the picker is gone, because the result or the alert is shown from this screen. The
  // image and the path are captured by value, as `info` is only borrowed for this call.
  picker.dismiss(true, [weak = weakSelf(), image, file] {
    if (auto self = weak.lock()) self->classifyPickedImage(image, file);
  });
}

// Classifies one photo and opens its result or the "No Results" alert. The result bypasses
// steadyScene and lastScanResult, so it never becomes what the scan button opens.
void ScanViewController::classifyPickedImage(const StillImage& image,
                                             const std::optional<std::filesystem::path>& file) {
  ScanSource source = file ? ScanSource::photo(*file) : ScanSource{ScanSource::Kind::photo, ""};
  // Runs on the main queue. If the screen has gone by then, the result is dropped and nothing is
  // kept in the history.
  auto handle = [weak = weakSelf(), source](std::optional<ScanResult> result) {
    auto self = weak.lock();
    if (!self) return;
    if (result) {
      self->presentScanResult(*result, source);
    } else {
      self->showNoResultsAlert();
    }
  };
  auto buffer = BreedClassifier::pixelBuffer(image);
  // A photo that cannot be converted gets the same alert as one without a dog, also through the
  // main queue, so the caller sees no alert before this method returns.
  if (!buffer) {
    DispatchQueue::main()->async([weak = weakSelf()] {
      if (auto self = weak.lock()) self->showNoResultsAlert();
    });
    return;
  }
  // Off the main queue, so the window answers (and closes) while the photo
  // is classified; the classifier lives as long as the task.
  DispatchQueue::userInitiated()->async([classifier = classifier, buffer, handle] {
    classifier->classify(buffer, false, [handle](std::optional<ScanResult> result) {
      DispatchQueue::main()->async([handle, result = std::move(result)] { handle(result); });
    });
  });
}

void ScanViewController::showNoResultsAlert() {
  auto alert = std::make_shared<AlertController>(
      localized("ScanViewController", "No Results"),
      localized("ScanViewController", "It wasn't possible to find a Dog on this image. Try with another one."),
      AlertControllerStyle::alert);
  alert->addAction({localized("ScanViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

// --- Other buttons ---

void ScanViewController::whistleTapped() {
  switch (AudioPlayer::shared().playRandomWhistle()) {
    case AudioPlayer::Outcome::started:
      whistleButton->setSelected(true);
      watchWhistle();
      break;
    // A tap during a whistle starts no second watch; the one begun with that whistle still looks
    // after the button.
    case AudioPlayer::Outcome::stillSounding:
      break;
    case AudioPlayer::Outcome::silent:
      // No sound output (or no recording): a whistle nobody hears should not
      // look as if it blew.
      noticeView->show(localized("ScanViewController", "The whistle cannot sound: no sound output"),
                       NoticeView::kShortDuration);
      break;
  }
}

// Each look is a new task on the main queue, not a nested call, so a long whistle does not deepen
// the stack. The button can stay selected for about 0.1 seconds after the sound ends.
void ScanViewController::watchWhistle() {
  DispatchQueue::main()->asyncAfter(kWhistleWatchInterval, [weak = weakSelf()] {
    auto self = weak.lock();
    if (!self) return;
    if (AudioPlayer::shared().isSounding()) {
      self->watchWhistle();
    } else {
      self->whistleButton->setSelected(false);
    }
  });
}

void ScanViewController::settingsTapped() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(instantiateFromMainStoryboard<SettingsViewController>(), true);
  }
}

void ScanViewController::historyTapped() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(instantiateFromMainStoryboard<HistoryViewController>(), true);
  }
}

void ScanViewController::breedsTapped() {
  auto navigation = navigationController();
  if (!navigation) return;
  auto browser = instantiateFromMainStoryboard<BreedBrowserViewController>();
  // The result screen uses the same browser for corrections; with this screen as delegate, a
  // choice opens a breed's page instead.
  browser->delegate = std::static_pointer_cast<ScanViewController>(shared_from_this());
  navigation->pushViewController(browser, true);
}

void ScanViewController::breedBrowserDidChoose(BreedBrowserViewController&, const BreedChoice& choice) {
  auto navigation = navigationController();
  // A choice without an identifier has no page to open. The browser is not popped, so going back
  // from a page returns to it.
  if (!navigation || !choice.identifier) return;
  navigation->pushViewController(std::make_shared<BreedPageViewController>(*choice.identifier), true);
}

std::vector<KeyCommand> ScanViewController::keyCommands() {
  // Holds the screen weakly, so a command kept longer than the screen does nothing.
  auto run = [weak = weakSelf()](void (ScanViewController::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) (self.get()->*action)();
    };
  };
  // Space and Enter go through scanTapped, whose own check of the indicator stops them when the
  // scan button is disabled.
  return {
      {"o", kKeyModifierControl, localized("ScanViewController", "Choose a photo"),
       run(&ScanViewController::fromPhotosTapped)},
      {KeyInput::space, kKeyModifierNone, localized("ScanViewController", "Scan"),
       run(&ScanViewController::scanTapped)},
      {KeyInput::enter, kKeyModifierNone, localized("ScanViewController", "Scan"),
       run(&ScanViewController::scanTapped)},
      {",", kKeyModifierControl, localized("ScanViewController", "Settings"), run(&ScanViewController::settingsTapped)},
      {"h", kKeyModifierControl, localized("ScanViewController", "History"), run(&ScanViewController::historyTapped)},
      {"b", kKeyModifierControl, localized("ScanViewController", "Breeds"), run(&ScanViewController::breedsTapped)},
      {"w", kKeyModifierNone, localized("ScanViewController", "Whistle"), run(&ScanViewController::whistleTapped)}};
}
