/*
 * Sets up the window and puts one of two roots in it: the navigation controller around the scan
 * screen, or the onboarding with this object as its delegate. When the onboarding reports that it
 * is done, the window gets a fresh navigation controller as its root in the onboarding's place. A
 * photo argument forces the first root and is opened on top of it afterwards.
 */
#include "SceneDelegate.h"

#include "DispatchQueue.h"
#include "MainNavigationController.h"
#include "OnboardingViewControllerV2.h"
#include "PhotoLaunch.h"
#include "ScanViewController.h"
#include "UserSettings.h"

void SceneDelegate::sceneWillConnectTo(const std::shared_ptr<Scene>& scene) {
  auto windowScene = std::dynamic_pointer_cast<WindowScene>(scene);
  if (!windowScene) return;
  window = std::make_shared<Window>(windowScene);

  auto& settings = UserSettings::shared();
  // A photo given on the command line goes straight to its result, over the
  // scan screen, even on a fresh install: the onboarding waits for a launch
  // without one.
  auto photo = PhotoLaunch::photoArgument(Application::shared().arguments());
  std::shared_ptr<ViewController> root;
  if (photo || settings.userDefaults->boolForKey(settings.didShowOnboardingKey)) {
    root = std::make_shared<MainNavigationController>(std::make_shared<ScanViewController>());
  } else {
    auto onboarding = std::make_shared<OnboardingViewControllerV2>();
    onboarding->delegate = shared_from_this();
    root = onboarding;
  }
  window->setRootViewController(root);
  window->makeKeyAndVisible();

  if (photo) {
    skipRelevantActionGateThisRun();
    // The cast holds because a photo always takes the first branch above, so the root is a
    // MainNavigationController.
    auto navigation = std::static_pointer_cast<NavigationController>(root);
    // Runs in a later turn of the main queue; the weak pointer makes it do nothing if the
    // navigation controller has gone by then.
    DispatchQueue::main()->async([photo = *photo, weak = std::weak_ptr<NavigationController>(navigation)] {
      if (auto navigation = weak.lock()) PhotoLaunch::openPhoto(photo, navigation);
    });
  }
}

void SceneDelegate::onboardingDidFinish() {
  auto navigation = std::make_shared<MainNavigationController>(std::make_shared<ScanViewController>());
  if (window) {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
}
