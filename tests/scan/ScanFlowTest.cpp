/*
 * Drives the scan screen through live frames, button taps and picked photos, and checks what it
 * shows, opens and keeps. Time is simulated: nothing moves until a test advances the main queue,
 * so delays can be checked just before and just after they end. A live frame sets the latest
 * result and, once the indicator's one-second debounce allows, reveals the indicator; a tap then
 * opens that result on the navigation stack. Photos reach the same result screen through the
 * picker and a background queue. Screen, navigation, queue and haptics log are shared through the
 * fixture, so the order of frames, advances and taps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ImageEncoding.h"
#include "ImagePickerController.h"
#include "ScanFixture.h"
#include "ScanResultViewController.h"
#include "SettingsPage.h"
#include "UserHome.h"

class ScanFlow : public ScanFixture {
 protected:
  // The screen on show, past the first second, with the indicator shown for
  // a beagle and the beagle as the latest result.
  void showWithBeagleFound() {
    // The 1.5 s must pass before the frame arrives. Within the first second the frame would only
    // leave a result waiting, and the indicator check below would fail.
    showScanScreen();
    main->advance(1.5);
    liveFrame(Picture::kBeagle);
    ASSERT_FALSE(screen->scanAreaView->isHidden());
    ASSERT_TRUE(screen->lastScanResult);
    main->advance(1.0);  // the fade and the status re-set are over
    // The indicator's arrival makes an impact of its own. Clearing the log last lets a test count
    // only the impacts its own taps cause.
    HapticsLog::clear();
  }
  std::shared_ptr<ScanResultViewController> pushedResult() const {
    // The cast gives null when another screen is on top, so callers use this both to ask whether a
    // result was opened and to read it.
    return std::dynamic_pointer_cast<ScanResultViewController>(top());
  }
};

// With no frame seen there is no result, so the tap must leave no trace: no impact, no snapshot
// animation and no push, even after a full second.
TEST_F(ScanFlow, ATapBeforeAnyResultDoesNothing) {
  showScanScreen();
  screen->scanTapped();
  main->advance(1.0);
  EXPECT_TRUE(HapticsLog::events().empty());
  EXPECT_TRUE(screen->previewSnapshotView->transitions().empty());
  EXPECT_TRUE(screen->previewSnapshotView->isHidden());
  EXPECT_EQ(top(), screen);
}

TEST_F(ScanFlow, ATapPresentsTheResultOfTheTapATenthOfASecondLaterDuringTheZoomOut) {
  showWithBeagleFound();
  screen->scanTapped();
  ASSERT_EQ(screen->previewSnapshotView->transitions().size(), 1u);
  EXPECT_DOUBLE_EQ(screen->previewSnapshotView->transitions()[0].duration, 0.3);
  EXPECT_FALSE(screen->previewSnapshotView->isHidden());
  // The animation's end values are already set right after the tap, although its 0.3 s have not
  // run. Whether it is still running is told by the snapshot not being hidden yet.
  EXPECT_DOUBLE_EQ(screen->previewSnapshotView->alpha(), 0);
  EXPECT_DOUBLE_EQ(screen->previewSnapshotView->inset(), 100);

  // Collie frames arrive after the tap and turn the scene's average into a
  // collie: the tap still opens the beagle it saw.
  liveFrame(Picture::kCollie);
  // One collie frame is not enough to turn the average. With 0.9 beagle and 0.04 collie from the
  // first frame, one collie frame gives beagle 0.55 and collie 0.42; the second gives about 0.43
  // and 0.55, and collie leads.
  liveFrame(Picture::kCollie);
  ASSERT_EQ(screen->lastScanResult->topBreed()->identifier, "collie");
  // These two steps bracket the delay: at 0.09 s nothing is pushed, at 0.11 s the result is there.
  // The further 0.3 s reach 0.41 s, past the end of the 0.3 s zoom-out.
  main->advance(0.09);
  EXPECT_EQ(top(), screen);
  main->advance(0.02);
  ASSERT_TRUE(pushedResult());
  EXPECT_EQ(pushedResult()->scanResult.topBreed()->identifier, "beagle");
  // A frame count of one shows that the opened result was taken at the tap; the scene's own
  // average holds three frames by now.
  EXPECT_EQ(pushedResult()->scanResult.frameCount(), 1u);
  EXPECT_FALSE(screen->previewSnapshotView->isHidden()) << "the zoom-out is still running";
  EXPECT_EQ(HapticsLog::events(), impacts(1));
  main->advance(0.3);
  EXPECT_TRUE(screen->previewSnapshotView->isHidden());
}

TEST_F(ScanFlow, ComingBackATapOpensTheSameResultAgain) {
  showWithBeagleFound();
  screen->scanTapped();
  main->advance(1.0);
  ASSERT_TRUE(pushedResult());
  // The address serves only for comparison. Finding the same buffer after the second tap shows
  // that the kept result was opened again, not one built from a new frame.
  const PixelBuffer* first = pushedResult()->scanResult.baseImageBuffer().get();
  navigation->popViewController(true);
  main->advance(1.0);
  ASSERT_EQ(top(), screen);

  screen->scanTapped();
  main->advance(0.2);
  ASSERT_TRUE(pushedResult());
  EXPECT_EQ(pushedResult()->scanResult.baseImageBuffer().get(), first);
}

// The frame at 0.2 s is too early for the indicator, so it has to appear later without any new
// frame to trigger it. The second frame, at 0.4 s, must neither restart the wait nor start a
// second transition.
TEST_F(ScanFlow, ADogInViewFromTheStartGetsTheIndicatorOnceTheFirstSecondIsOver) {
  showScanScreen();
  main->advance(0.2);
  liveFrame(Picture::kBeagle);
  EXPECT_TRUE(screen->lastPresentStatus);
  EXPECT_TRUE(screen->lastScanResult) << "the result is kept while the indicator waits";
  EXPECT_TRUE(screen->scanAreaView->isHidden()) << "within the first second";
  screen->scanTapped();
  main->advance(0.2);
  EXPECT_EQ(top(), screen) << "the button opens only what the indicator shows";
  liveFrame(Picture::kBeagle);  // still found: nothing new

  main->advance(0.55);  // 0.95 s after the screen was made
  EXPECT_TRUE(screen->scanAreaView->isHidden());
  // This reaches 1.05 s. The reveal fell due at 1.0 s, so its 0.25 s fade is over by the 1.30 s at
  // which the impact is checked.
  main->advance(0.1);
  EXPECT_FALSE(screen->scanAreaView->isHidden()) << "the second is over and the dog is still found";
  ASSERT_EQ(screen->scanAreaView->transitions().size(), 1u);
  EXPECT_DOUBLE_EQ(screen->scanAreaView->transitions().back().duration, 0.25);
  EXPECT_EQ(screen->scanAreaView->transitions().back().options, AnimationOptions::transitionCrossDissolve);
  main->advance(0.25);
  // The count of one also covers the early tap at 0.2 s, which opened nothing and must not have
  // made an impact either.
  EXPECT_EQ(HapticsLog::events(), impacts(1)) << "an impact once the indicator is in";
  screen->scanTapped();
  main->advance(0.2);
  EXPECT_TRUE(pushedResult());
}

// Each beagle frame here could leave a reveal waiting for the end of the first second. The cat
// frame that follows has to cancel it, or the indicator would appear for a dog that is gone.
TEST_F(ScanFlow, ADogLostWithinTheFirstSecondNeverShowsTheIndicator) {
  showScanScreen();
  main->advance(0.2);
  liveFrame(Picture::kBeagle);
  main->advance(0.3);
  liveFrame(Picture::kCat);
  main->advance(0.3);
  liveFrame(Picture::kBeagle);  // found again, still within the second
  liveFrame(Picture::kCat);
  // The frames end at 0.8 s, and a hundred steps of 0.02 s carry the check to 2.8 s. Small steps
  // matter, since an indicator that only flashed up between two distant checks would go unnoticed.
  for (int step = 0; step < 100; ++step) {
    main->advance(0.02);
    ASSERT_TRUE(screen->scanAreaView->isHidden()) << "at step " << step;
  }
  EXPECT_TRUE(HapticsLog::events().empty());
}

// A scene the classifier keeps changing its mind about (a cat it now and
// then takes for a dog, a camera that moves): at every moment the indicator,
// the status line and the scan button say the same, and what they promise
// the button opens.
TEST_F(ScanFlow, TheIndicatorTheStatusAndTheScanButtonAlwaysAgree) {
  enum Frame { dog, noDog, moved };
  // Seconds since the screen was made, and what the camera sees then.
  const std::vector<std::pair<double, Frame>> scene{
      {0.04, dog},   {0.6, dog},  {1.24, noDog}, {1.3, noDog}, {1.84, dog},   {1.96, dog},   {2.08, noDog},
      {2.2, noDog},  {2.4, dog},  {2.52, noDog}, {2.9, dog},   {3.0, dog},    {3.1, moved},  {3.2, dog},
      {4.5, dog},    {4.6, noDog}, {4.64, dog},  {5.9, dog},   {6.0, noDog},  {6.1, noDog}};
  showScanScreen();
  const double start = main->now();
  auto expectAgreement = [&] {
    const bool shown = !screen->scanAreaView->isHidden();
    const double at = main->now() - start;
    EXPECT_EQ(screen->statusLabel->text(), shown ? "Dog found! Tap to scan" : "Point the camera at a dog") << at;
    EXPECT_EQ(screen->scanButton->isEnabled(), shown) << at;
    // The rule goes one way only: a shown indicator needs a result, but a result may exist while
    // the indicator still waits for its second to end.
    EXPECT_TRUE(!shown || screen->lastScanResult) << "at " << at << " the indicator shows with nothing to open";
  };
  bool everShown = false;
  for (const auto& [at, frame] : scene) {
    // Time moves in steps of at most 0.02 s, with the last one cut to land on the frame's moment,
    // and agreement is checked after each. The 1e-9 keeps a rounding remainder from adding one
    // more, vanishingly small step.
    while (main->now() - start < at - 1e-9) {
      main->advance(std::min(0.02, at - (main->now() - start)));
      expectAgreement();
      everShown = everShown || !screen->scanAreaView->isHidden();
    }
    if (frame == moved) {
      shake();
    } else {
      liveFrame(frame == dog ? Picture::kBeagle : Picture::kCat);
    }
    expectAgreement();
  }
  // Without this the test could pass on a screen that never shows the indicator, since hidden,
  // disabled and nothing to open also agree with each other.
  EXPECT_TRUE(everShown);
  ASSERT_TRUE(screen->scanAreaView->isHidden());
  screen->scanTapped();
  main->advance(0.5);
  EXPECT_EQ(top(), screen) << "nothing shown, nothing opened";

  // The indicator was last hidden at 6.1 s, and together with the 0.5 s above 1.5 s have passed
  // since. The debounce is therefore over, and the next beagle must show it at once.
  main->advance(1.0);
  liveFrame(Picture::kBeagle);
  ASSERT_FALSE(screen->scanAreaView->isHidden());
  screen->scanTapped();
  main->advance(0.2);
  EXPECT_TRUE(pushedResult()) << "shown, and opened";
}

// Movement has to undo everything a found dog set: the status, the indicator and the result. A
// result left behind would let the button open a dog that may no longer be in view.
TEST_F(ScanFlow, AnUnsteadySceneHidesTheIndicatorAndClearsTheResult) {
  showWithBeagleFound();
  shake();
  EXPECT_FALSE(screen->lastPresentStatus);
  EXPECT_TRUE(screen->scanAreaView->isHidden());
  EXPECT_FALSE(screen->lastScanResult);

  // An unsteady scene classifies nothing, so the scan button has nothing to open.
  liveFrame(Picture::kBeagle, /*stable=*/false);
  EXPECT_FALSE(screen->lastScanResult);
  screen->scanTapped();
  main->advance(1.0);
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(HapticsLog::events().empty());
}

// In seconds since the screen was made, the indicator shows at 1.5, hides at 1.8 and finds a dog
// again at 2.1. It has to wait until 2.5, one second after it was shown and not after it was
// hidden. The second round counts from 2.5, so the beagle at 3.15 is again too early.
TEST_F(ScanFlow, TheIndicatorsDebounceCountsFromTheLastTimeItWasShown) {
  showScanScreen();
  main->advance(1.5);
  liveFrame(Picture::kBeagle);
  ASSERT_FALSE(screen->scanAreaView->isHidden());
  main->advance(0.3);
  liveFrame(Picture::kCat);
  ASSERT_TRUE(screen->scanAreaView->isHidden());
  main->advance(0.3);  // under a second since it was shown
  liveFrame(Picture::kBeagle);
  EXPECT_TRUE(screen->scanAreaView->isHidden());
  EXPECT_TRUE(screen->lastPresentStatus);
  EXPECT_TRUE(screen->lastScanResult);
  main->advance(0.3);
  EXPECT_TRUE(screen->scanAreaView->isHidden()) << "0.9 s since it was shown";
  main->advance(0.15);
  EXPECT_FALSE(screen->scanAreaView->isHidden()) << "the second since it was shown is over";
  main->advance(0.3);
  liveFrame(Picture::kCat);
  main->advance(0.3);
  liveFrame(Picture::kBeagle);
  EXPECT_TRUE(screen->scanAreaView->isHidden()) << "under a second since it was shown again";
  liveFrame(Picture::kCat);
  // A full second with no dog takes the clock to 4.15 s, well over a second after the last
  // showing, so the beagle needs no wait this time.
  main->advance(1.0);
  liveFrame(Picture::kBeagle);
  EXPECT_FALSE(screen->scanAreaView->isHidden()) << "over a second later it shows again";
}

TEST_F(ScanFlow, TheCameraRunsOnlyWhileTheScreenIsShownAndItsPreviewFollowsTheLayout) {
  CaptureDevice::setFileCamera(CaptureDevice::FileCamera{std::string(WOOFSY_SHARED_DIR) +
                                                             "/video/dog_real_setter_640x360.mp4",
                                                         FramePacing::RealTime, true});
  showScanScreen();
  ASSERT_TRUE(screen->didSetupScanner);
  ASSERT_TRUE(screen->videoSession && screen->videoSession->didConfigure());
  EXPECT_TRUE(screen->videoSession->session()->isRunning());
  ASSERT_EQ(screen->videoPreviewView->sublayers().size(), 1u);
  EXPECT_EQ(screen->videoPreviewView->sublayers()[0], screen->videoSession->previewLayer());

  // Only the view's bounds are set here. The preview layer has to take on the same frame without
  // the test touching the session.
  screen->videoPreviewView->setBounds({0, 0, 390, 844});
  EXPECT_EQ(screen->videoSession->previewLayer()->frame(), (LayerRect{0, 0, 390, 844}));

  // Covering the screen must stop the session and uncovering it must start it again. The main
  // queue is drained before each check, so that any work the change of screens left there has run.
  navigation->pushViewController(std::make_shared<ViewController>("Other"), false);
  main->runUntilIdle();
  EXPECT_FALSE(screen->videoSession->session()->isRunning());
  navigation->popViewController(false);
  main->runUntilIdle();
  EXPECT_TRUE(screen->videoSession->session()->isRunning());
  // The session is stopped before the file camera is taken away. That setting is not part of the
  // fixture's screen, so it is cleared here rather than left for the next test.
  screen->videoSession->session()->stopRunning();
  CaptureDevice::setFileCamera(std::nullopt);
}

TEST_F(ScanFlow, WithoutACameraTheSessionStaysUnconfiguredAndTheRestWorks) {
  // A path with no file behind it stands for a device without a camera. Access is still granted,
  // so the screen finishes its setup and creates the session object, but it gets no preview layer.
  CaptureDevice::setFileCamera(CaptureDevice::FileCamera{"/nonexistent/camera.mp4", FramePacing::RealTime, true});
  showScanScreen();
  EXPECT_TRUE(screen->didSetupScanner);
  ASSERT_TRUE(screen->videoSession);
  EXPECT_FALSE(screen->videoSession->didConfigure());
  EXPECT_FALSE(screen->videoSession->session()->isRunning());
  EXPECT_TRUE(screen->videoPreviewView->sublayers().empty());
  CaptureDevice::setFileCamera(std::nullopt);
}

// Two screens in a row show that the alert is not a once-only message. Each OK opens the settings
// address, hence two entries in the list at the end, and a refused screen creates no session at
// all.
TEST_F(ScanFlow, RefusedCameraAccessShowsTheAlertOnEveryNewScreen) {
  access = AuthorizationStatus::denied;
  for (int screenNumber = 0; screenNumber < 2; ++screenNumber) {
    showScanScreen();
    auto alert = presentedAlert();
    ASSERT_TRUE(alert) << "screen " << screenNumber;
    EXPECT_EQ(alert->title(), "Camera Authorization");
    EXPECT_EQ(alert->message(), "Woofsy needs access to the camera to continue");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    EXPECT_EQ(alert->actions()[0].style, AlertActionStyle::defaultStyle);
    EXPECT_FALSE(screen->videoSession);
    EXPECT_FALSE(screen->didSetupScanner);
    alert->chooseAction(0);
    main->advance(1.0);
    EXPECT_FALSE(screen->presentedViewController());
  }
  EXPECT_EQ(urls->opened, (std::vector<std::string>{kOpenSettingsURLString, kOpenSettingsURLString}));
}

TEST_F(ScanFlow, TheAccessAnswerComesLaterOnTheMainQueue) {
  // The screen is built by hand so that the test can look between loading the view and running the
  // main queue. Setup must not have happened in between.
  screen = std::make_shared<ScanViewController>();
  screen->loadViewIfNeeded();
  EXPECT_FALSE(screen->didSetupScanner);
  main->runUntilIdle();
  EXPECT_TRUE(screen->didSetupScanner);
}

// --- Photos ---

class PickedPhoto : public ScanFlow {
 protected:
  // Base classes are constructed before members, so the home folder already exists when this is
  // initialised from its path.
  UserHome user{home.path()};  // the picker starts in this home's Pictures
  std::shared_ptr<ImagePickerController> openPicker() {
    showScanScreen();
    screen->fromPhotosTapped();
    main->advance(1.0);
    auto picker = std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    // An ASSERT cannot be used in a function that returns a value, so a missing picker is reported
    // here and returned as null for the caller to deal with.
    EXPECT_TRUE(picker);
    return picker;
  }
  void pick(const std::shared_ptr<ImagePickerController>& picker, std::optional<StillImage> image) {
    ImagePickerInfo info;
    // With no image the key is left out altogether, which is how a pick without a picture looks to
    // the screen. The delegate method is called directly, so the picker's own file handling plays
    // no part.
    if (image) info[ImagePickerInfoKey::originalImage] = *image;
    screen->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
    main->advance(1.0);
  }
  static StillImage photo(std::uint8_t level, double scale = 1) {
    return StillImage(Picture::frame(level, 80, 60), CGImagePropertyOrientation::up, scale);
  }
  void expectNoResults() {
    auto alert = presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "No Results");
    EXPECT_EQ(alert->message(), "It wasn't possible to find a Dog on this image. Try with another one.");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    EXPECT_EQ(top(), screen);
  }
};

TEST_F(PickedPhoto, PickerAsksForImagesFromTheLibraryIncludingHeic) {
  auto picker = openPicker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType, ImagePickerSourceType::photoLibrary);
  EXPECT_EQ(picker->mediaTypes, std::vector<std::string>{kUTTypeImage});
  auto filters = picker->nameFilters();
  // The patterns are compared as exact strings, so the lower-case and upper-case forms of the same
  // extension each need their own entry.
  for (const char* pattern : {"*.jpg", "*.png", "*.heic", "*.HEIC", "*.heif"}) {
    EXPECT_NE(std::find(filters.begin(), filters.end(), pattern), filters.end()) << pattern;
  }
}

TEST_F(PickedPhoto, ADogPhotoOpensItsResult) {
  auto picker = openPicker();
  pick(picker, photo(Picture::kBeagle));
  EXPECT_FALSE(screen->presentedViewController());
  auto result = pushedResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->scanResult.topBreed()->identifier, "beagle");
  EXPECT_EQ(HapticsLog::events(), impacts(1));
  EXPECT_FALSE(screen->lastScanResult) << "a photo is not a live result";
}

// The window keeps answering while a photo is classified: the work runs on
// the user-initiated queue, and its answer finds the screen again, or
// nothing when the screen has gone meanwhile (the window was closed).
TEST_F(PickedPhoto, APhotoIsClassifiedOffTheMainQueue) {
  auto photos = std::make_shared<ManualQueue>("photos");
  // The manual queue holds the classification until the test runs it. Installing it hands back the
  // queue used before, which is put back at the end because the setting outlives this test.
  auto previous = DispatchQueue::installUserInitiated(photos);
  auto picker = openPicker();
  pick(picker, photo(Picture::kBeagle));
  EXPECT_EQ(top(), screen) << "the main queue only waits";
  EXPECT_FALSE(main->hasPendingTasks());
  EXPECT_TRUE(photos->hasPendingTasks());
  photos->runUntilIdle();
  main->advance(1.0);
  ASSERT_TRUE(pushedResult());
  EXPECT_EQ(pushedResult()->scanResult.topBreed()->identifier, "beagle");

  navigation->popViewController(false);
  main->advance(1.0);
  screen->classifyPickedImage(photo(Picture::kBeagle));
  std::weak_ptr<ScanViewController> gone = screen;
  // The navigation stack also holds the screen, so both references have to go before the queued
  // work runs. The weak pointer then tells whether the pending classification was keeping the
  // screen alive.
  screen.reset();
  navigation.reset();
  photos->runUntilIdle();
  main->advance(1.0);
  EXPECT_TRUE(gone.expired()) << "the classification does not keep the screen";
  DispatchQueue::installUserInitiated(previous);
}

TEST_F(PickedPhoto, APhotoWithoutADogOrThatCannotBeConvertedShowsNoResults) {
  struct Case {
    const char* what;
    StillImage image;
  };
  // Both cases must end in the same alert though they fail at different points: the cat is
  // classified and holds no dog, while 80 by 60 pixels at scale 1000 measure only 0.08 by 0.06
  // points.
  for (const auto& [what, image] : std::vector<Case>{{"a cat", photo(Picture::kCat)},
                                                     {"no size in points", photo(Picture::kBeagle, 1000)}}) {
    SCOPED_TRACE(what);
    auto picker = openPicker();
    pick(picker, image);
    expectNoResults();
    presentedAlert()->chooseAction(0);
    main->advance(1.0);
  }
}

TEST_F(PickedPhoto, APickWithoutAnImageLeavesThePickerOpen) {
  auto picker = openPicker();
  pick(picker, std::nullopt);
  EXPECT_EQ(screen->presentedViewController(), picker);

  // The chooser's own path: a file that is no picture stays in the chooser,
  // which says why; the scan screen hears nothing.
  auto notAPicture = home.path() / "notes.jpg";
  std::ofstream(notAPicture) << "not a picture";
  picker->finishPicking(notAPicture);
  main->advance(1.0);
  EXPECT_EQ(screen->presentedViewController(), picker);
  EXPECT_EQ(picker->message(), "\u201Cnotes.jpg\u201D: This is not a photo Woofsy can read");
  EXPECT_FALSE(presentedAlert());

  picker->cancel();
  main->advance(1.0);
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(top(), screen);
}

TEST_F(PickedPhoto, APhotoChosenInThePickerOpensItsResultAndThePickerStaysClosed) {
  auto file = user.pictures() / "dog.jpg";
  auto bytes = jpegData(*Picture::frame(Picture::kBeagle), 0.95);
  ASSERT_TRUE(bytes);
  // The photo has to be in the folder before the picker opens, since the test expects it as the
  // one entry listed. The grey level survives JPEG at this quality closely enough to be read as a
  // beagle.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), long(bytes->size()));
  auto picker = openPicker();
  ASSERT_EQ(picker->currentFolder(), user.pictures());
  ASSERT_EQ(picker->entries().size(), 1u);
  picker->activateEntry(0);
  main->advance(1.0);
  ASSERT_TRUE(pushedResult());
  EXPECT_EQ(pushedResult()->scanResult.topBreed()->identifier, "beagle");
  // Thirty simulated seconds give any leftover delayed task time to run, so a picker presented
  // again later would be caught.
  main->advance(30.0);
  EXPECT_FALSE(screen->presentedViewController()) << "the picker never comes back by itself";
  EXPECT_EQ(HapticsLog::events(), impacts(1));
}

TEST_F(ScanFlow, SettingsButtonPushesTheSettingsScreenWithTheBarThisScreenHides) {
  registerWoofsyClasses();
  showScanScreen();
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  screen->settingsTapped();
  main->advance(1.0);
  ASSERT_NE(top(), screen);
  EXPECT_EQ(top()->className(), "SettingsViewController");
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  navigation->popViewController(true);
  main->advance(1.0);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
}
