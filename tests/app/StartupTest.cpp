/*
 * Runs the launch sequence headless and checks what it leaves behind: configured services, console
 * output, the root screen and the stored flags. launch() resets the process-wide objects but keeps
 * the home, so one launch affects the next only through what was stored. On an ordinary launch the
 * root is the onboarding until that has been shown once, and afterwards a navigation controller
 * holding the scan screen, which scanScreenIn() digs out. The last tests skip launch() and call
 * the scene delegate and the storyboard directly.
 */
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "AppFixture.h"
#include "MainNavigationController.h"
#include "MainStoryboard.h"
#include "OnboardingViewControllerV2.h"
#include "ScanViewController.h"
#include "SceneDelegate.h"
#include "SettingsViewController.h"
#include "SystemServices.h"

namespace {

// Both calls return an error text, which lets a launch meet a machine without sound.
class FailingAudioSession : public AudioSession {
 public:
  std::optional<std::string> setCategory(Category) override { return "no audio device"; }
  std::optional<std::string> setActive(bool, unsigned) override { return "no audio device"; }
};

// Null unless the root is the navigation controller, its stack holds exactly one screen and that
// screen is the scan screen; a non-null result therefore also shows that nothing is pushed above
// it.
std::shared_ptr<ScanViewController> scanScreenIn(const std::shared_ptr<ViewController>& root) {
  auto navigation = std::dynamic_pointer_cast<MainNavigationController>(root);
  if (!navigation || navigation->viewControllers().size() != 1) return nullptr;
  return std::dynamic_pointer_cast<ScanViewController>(navigation->viewControllers().front());
}

}  // namespace

using Startup = AppFixture;

TEST_F(Startup, LaunchSetsUpEveryServiceAndPrintsTheMementoLast) {
  ConsoleCapture console;
  EXPECT_TRUE(launch());
  EXPECT_TRUE(AnalyticsClient::shared()->isConfigured());
  EXPECT_TRUE(KeyboardManager::shared().isEnabled());
  EXPECT_TRUE(std::filesystem::is_directory(FileSystem::shared().outputsURL()));
  EXPECT_EQ(AudioSession::sharedInstance()->category(), AudioSession::Category::playback);
  EXPECT_TRUE(AudioSession::sharedInstance()->isActive());
  ASSERT_FALSE(console.lines().empty());
  EXPECT_EQ(console.lines().front(), "PLEASE UNIVERSE! MAKE THIS APP A GREAT JOY TO PEOPLE OF THIS WORLD!");
}

TEST_F(Startup, AFailingAudioSessionIsSilentAndTheLaunchStillSucceeds) {
  // Installed before launch(), which sets the category and activates the session.
  AudioSession::install(std::make_shared<FailingAudioSession>());
  ConsoleCapture console;
  EXPECT_TRUE(launch());
  AudioSession::install(nullptr);
  // Comparing the whole list, not just its first line, is what shows that the failure printed
  // nothing.
  EXPECT_EQ(console.lines(),
            std::vector<std::string>{"PLEASE UNIVERSE! MAKE THIS APP A GREAT JOY TO PEOPLE OF THIS WORLD!"});
}

TEST_F(Startup, FirstLaunchShowsTheOnboardingItselfWithTheSceneDelegateAsItsDelegate) {
  launch();
  auto onboarding = std::dynamic_pointer_cast<OnboardingViewControllerV2>(root());
  ASSERT_NE(onboarding, nullptr) << "the onboarding is the root, not wrapped in a navigation controller";
  auto sceneDelegate = std::dynamic_pointer_cast<SceneDelegate>(Application::shared().sceneDelegate());
  EXPECT_EQ(onboarding->delegate.lock(), sceneDelegate);
  EXPECT_TRUE(onboarding->isVisible());
}

TEST_F(Startup, TheOnboardingGoesWithTheSceneThatShowsIt) {
  launch();
  // Held weakly from the start: a strong reference in the test would keep the screen alive and
  // make the expiry check below fail.
  std::weak_ptr<ViewController> onboarding = root();
  ASSERT_TRUE(std::dynamic_pointer_cast<OnboardingViewControllerV2>(onboarding.lock()));
  std::weak_ptr<WindowSceneDelegate> sceneDelegate = Application::shared().sceneDelegate();
  Application::resetForTesting();  // as at the end of the process
  main->runUntilIdle();
  EXPECT_TRUE(sceneDelegate.expired()) << "the onboarding must not keep its delegate alive";
  EXPECT_TRUE(onboarding.expired());
}

TEST_F(Startup, FinishingTheOnboardingPutsANewScanScreenInANewNavigationController) {
  launch();
  auto onboarding = std::dynamic_pointer_cast<OnboardingViewControllerV2>(root());
  ASSERT_NE(onboarding, nullptr);
  std::weak_ptr<OnboardingViewControllerV2> weakOnboarding = onboarding;
  for (int tap = 0; tap < 3; ++tap) onboarding->continueButton->sendActions();
  // The test's own strong reference has to go before weakOnboarding can expire.
  onboarding.reset();
  main->runUntilIdle();

  auto scan = scanScreenIn(root());
  ASSERT_NE(scan, nullptr);
  EXPECT_TRUE(scan->isVisible());
  EXPECT_TRUE(weakOnboarding.expired()) << "nothing of the onboarding remains once it is replaced";
}

TEST_F(Startup, LaterLaunchesStartAtTheScanScreen) {
  launch();
  launch();  // the onboarding has been on screen once: that is enough
  auto scan = scanScreenIn(root());
  ASSERT_NE(scan, nullptr);
  EXPECT_TRUE(scan->isVisible());
}

// `woofsy --photo FILE` looks at one photo; it is no visit to the scan
// screen, so it neither counts towards the feedback ask nor skips the
// onboarding of the next ordinary launch.
TEST_F(Startup, APhotoLaunchIsNoVisitForTheFeedbackAsk) {
  launch({"woofsy", "--photo", (home.path() / "no-such-photo.jpg").string()});
  main->advance(1.0);
  auto scan = scanScreenIn(root());
  ASSERT_NE(scan, nullptr) << "the photo's screens sit on a scan screen";
  // Checks that the key is absent, not merely zero.
  EXPECT_FALSE(store().object(kRelevantActionCountKey));
  EXPECT_FALSE(store().boolForKey(UserSettings::shared().didShowOnboardingKey));

  // This launch shows the onboarding and so stores its flag; the next one reaches the scan screen
  // and brings the count to 1.
  launch();
  EXPECT_NE(std::dynamic_pointer_cast<OnboardingViewControllerV2>(root()), nullptr);
  launch();
  EXPECT_EQ(store().integerForKey(kRelevantActionCountKey), 1) << "only the ordinary launch with a scan screen counted";
}

TEST_F(Startup, TheNavigationBarGetsTheAppsLookInBothStates) {
  // Written before launch() so that the root is the navigation controller at once; the value
  // outlives the reset inside launch() because it is kept in the home.
  store().set(true, "ONBOARDING_KEY");
  launch();
  auto navigation = std::dynamic_pointer_cast<MainNavigationController>(root());
  ASSERT_NE(navigation, nullptr);
  NavigationBarAppearance expected{Color::lightGray().withAlphaComponent(0.5), BlurEffectStyle::prominent};
  EXPECT_EQ(navigation->navigationBar().standardAppearance, expected);
  EXPECT_EQ(navigation->navigationBar().scrollEdgeAppearance, expected);
  EXPECT_FALSE(navigation->navigationBar().compactAppearance.has_value());
}

TEST_F(Startup, ANonWindowSceneGetsNoWindow) {
  SceneDelegate delegate;
  delegate.sceneWillConnectTo(std::make_shared<Scene>());
  EXPECT_EQ(delegate.window, nullptr);
}

TEST_F(Startup, TheMainStoryboardCreatesTheSettingsScreenByItsPlainClassName) {
  registerWoofsyClasses();
  EXPECT_TRUE(Storyboard::named("Main").contains("SettingsViewController"));
  auto settings = instantiateFromMainStoryboard<SettingsViewController>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->className(), "SettingsViewController");
  // `settings` still holds the first screen, so differing pointers mean two separate live objects.
  EXPECT_NE(settings, instantiateFromMainStoryboard<SettingsViewController>()) << "a new screen every time";
}

namespace {
// Declared only in this file, so registerWoofsyClasses() cannot know it.
struct UnregisteredScreen : ViewController {
  static constexpr const char* kClassName = "UnregisteredScreen";
  UnregisteredScreen() : ViewController(kClassName) {}
};
}  // namespace

using StartupDeathTest = AppFixture;

TEST_F(StartupDeathTest, AMissingStoryboardEntryStopsTheProgram) {
  // The statement runs in a child process, and the second argument is a pattern its stderr must
  // match: the message has to name the class.
  EXPECT_DEATH(instantiateFromMainStoryboard<UnregisteredScreen>(), "UnregisteredScreen");
}
