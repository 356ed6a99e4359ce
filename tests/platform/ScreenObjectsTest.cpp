/*
 * Checks how views, buttons, windows, navigation and alerts behave over time, without real
 * waiting. The fixture's manual main queue stands in for the clock: queued work runs when a test
 * calls advance or runUntilIdle, so the state can be read just before and just after an animation
 * ends. Observers and RecordingScreen turn notifications and lifecycle calls into lists, which the
 * tests compare with the expected order.
 */
#include <gtest/gtest.h>

#include "AlertController.h"
#include "ManualQueue.h"
#include "NavigationController.h"
#include "Window.h"

namespace {

// A screen that writes down its lifecycle calls.
class RecordingScreen : public ViewController {
 public:
  explicit RecordingScreen(std::string name) : ViewController(std::move(name)) {}
  // Kept in call order. The layout callback below adds no entry, so the exact list comparisons
  // don't depend on how many layout passes happen.
  std::vector<std::string> calls;
  void viewDidLoad() override { calls.push_back("didLoad"); }
  void viewWillAppear(bool) override { calls.push_back("willAppear"); }
  void viewDidAppear(bool) override { calls.push_back("didAppear"); }
  void viewWillDisappear(bool) override { calls.push_back("willDisappear"); }
  void viewDidDisappear(bool) override { calls.push_back("didDisappear"); }
  void viewDidLayoutSubviews() override {}
};

using Calls = std::vector<std::string>;

class ScreenObjects : public ::testing::Test {
 protected:
  // A fixture member, so each test starts with a queue of its own and no leftover work from the
  // test before.
  ManualMainQueue main;
};

}  // namespace

TEST_F(ScreenObjects, ATransitionChangesAtOnceAndCompletesOnTheMainQueueAfterItsDuration) {
  auto label = std::make_shared<Label>();
  std::vector<std::string> changes;
  label->addObserver([&](const std::string& property) { changes.push_back(property); });
  bool finished = false;
  View::transition(label, 0.25, AnimationOptions::transitionCrossDissolve, [&] { label->setText("Dog"); },
                   [&](bool done) { finished = done; });
  // The change closure has already run here, although the queue has not moved yet.
  EXPECT_EQ(label->text(), "Dog");
  // The renderer hears of the transition before the change it animates.
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes.back(), "text");
  // A name that was not reported gives the index changes.size(), which is not below the index of
  // "text", so a missing "transitionCount" fails here too.
  EXPECT_LT(std::find(changes.begin(), changes.end(), "transitionCount") - changes.begin(),
            std::find(changes.begin(), changes.end(), "text") - changes.begin());
  // 0.24 s falls just short of the 0.25 s duration; the further 0.01 s below reaches it.
  main->advance(0.24);
  EXPECT_FALSE(finished);
  main->advance(0.01);
  EXPECT_TRUE(finished);
  ASSERT_EQ(label->transitions().size(), 1u);
  EXPECT_DOUBLE_EQ(label->transitions()[0].duration, 0.25);
}

TEST_F(ScreenObjects, AViewKeepsOnlyItsLatestTransitionsButCountsThemAll) {
  auto label = std::make_shared<Label>();
  // The loop index doubles as the duration, so a kept record tells which call made it. A null
  // change closure still counts as a transition.
  for (int i = 1; i <= 1000; ++i) View::transition(label, i, AnimationOptions::none, nullptr);
  EXPECT_EQ(label->transitionCount(), 1000u);
  ASSERT_EQ(label->transitions().size(), View::kKeptTransitions);
  EXPECT_DOUBLE_EQ(label->transitions().back().duration, 1000);
  // The oldest records are dropped first. With a limit of 8, for example, the front would be 1000
  // - 8 + 1 = 993.
  EXPECT_DOUBLE_EQ(label->transitions().front().duration, 1000 - View::kKeptTransitions + 1);
}

TEST_F(ScreenObjects, SettingAnUnchangedPropertyNotifiesNobody) {
  auto view = std::make_shared<View>();
  int notifications = 0;
  view->addObserver([&](const std::string&) { ++notifications; });
  // The first call changes the value and notifies; the second sets the same value and must add
  // nothing to the count.
  view->setHidden(true);
  view->setHidden(true);
  EXPECT_EQ(notifications, 1);
}

TEST_F(ScreenObjects, ADisabledButtonSendsNothing) {
  auto button = std::make_shared<Button>();
  int taps = 0;
  button->addAction([&] { ++taps; });
  button->sendActions();
  button->setEnabled(false);
  button->sendActions();
  // One tap covers both halves: the enabled button sent its action, and the disabled one added
  // none.
  EXPECT_EQ(taps, 1);
}

TEST_F(ScreenObjects, AWindowMakesItsRootAppearAndAReplacedRootDisappear) {
  auto window = std::make_shared<Window>(nullptr);
  auto first = std::make_shared<RecordingScreen>("First");
  auto second = std::make_shared<RecordingScreen>("Second");
  window->setRootViewController(first);
  EXPECT_TRUE(first->calls.empty()) << "nothing appears before the window is shown";
  window->makeKeyAndVisible();
  main->runUntilIdle();
  EXPECT_EQ(first->calls, (Calls{"didLoad", "willAppear", "didAppear"}));

  // Replaced before its appearance finished: it must not appear late.
  window->setRootViewController(second);
  // The queue does not run between the two replacements, so second is still waiting for its
  // didAppear. Its expected list goes from willAppear straight to willDisappear.
  window->setRootViewController(first);
  main->runUntilIdle();
  EXPECT_EQ(second->calls, (Calls{"didLoad", "willAppear", "willDisappear", "didDisappear"}));
}

TEST_F(ScreenObjects, PushAndPopMoveAppearanceBetweenScreensAfterTheAnimation) {
  auto root = std::make_shared<RecordingScreen>("Root");
  auto pushed = std::make_shared<RecordingScreen>("Pushed");
  auto navigation = std::make_shared<NavigationController>(root);
  auto window = std::make_shared<Window>(nullptr);
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  main->runUntilIdle();
  // Drops the entries from the first appearance, so the lists below hold just what the push
  // causes.
  root->calls.clear();

  navigation->pushViewController(pushed, true);
  EXPECT_EQ(pushed->navigationController(), navigation);
  // The outgoing screen hears willDisappear during the push itself; didDisappear has to wait for
  // the transition's duration.
  EXPECT_EQ(root->calls, (Calls{"willDisappear"}));
  main->advance(NavigationController::kPushTransitionDuration);
  EXPECT_EQ(root->calls, (Calls{"willDisappear", "didDisappear"}));
  EXPECT_EQ(pushed->calls, (Calls{"didLoad", "willAppear", "didAppear"}));

  EXPECT_EQ(navigation->popViewController(false), pushed);
  // Even an unanimated pop finishes its appearance calls through the queue, so it has to run
  // before root's last call is read.
  main->runUntilIdle();
  EXPECT_EQ(root->calls.back(), "didAppear");
  EXPECT_EQ(navigation->popViewController(false), nullptr) << "the root stays";
}

TEST_F(ScreenObjects, AnAlertActionRunsItsHandlerOnceTheAlertIsGone) {
  auto screen = std::make_shared<RecordingScreen>("Screen");
  auto alert = std::make_shared<AlertController>("No Results", "No dog was found.", AlertControllerStyle::alert);
  std::string chosen;
  // Starts as true so that a handler that does not run, or runs while the alert is still up, fails
  // the last check.
  bool presentedWhenHandled = true;
  alert->addAction({"OK", AlertActionStyle::defaultStyle, [&](const AlertAction& action) {
                      chosen = action.title;
                      presentedWhenHandled = screen->presentedViewController() != nullptr;
                    }});
  bool presented = false;
  screen->present(alert, true, [&] { presented = true; });
  EXPECT_EQ(screen->presentedViewController(), alert);
  main->advance(ViewController::kModalTransitionDuration);
  EXPECT_TRUE(presented);

  // Choosing starts the dismissal, and the handler waits until it is over. A handler can therefore
  // present another screen without meeting the alert still in place.
  alert->chooseAction(0);
  EXPECT_TRUE(chosen.empty());
  main->advance(ViewController::kModalTransitionDuration);
  EXPECT_EQ(chosen, "OK");
  EXPECT_FALSE(presentedWhenHandled);
}

TEST_F(ScreenObjects, PresentingOverAPresentedScreenIsRefused) {
  auto screen = std::make_shared<RecordingScreen>("Screen");
  screen->present(std::make_shared<RecordingScreen>("A"), false);
  auto second = std::make_shared<RecordingScreen>("B");
  screen->present(second, false);
  // The second call leaves the first screen in place; it neither replaces nor stacks.
  EXPECT_NE(screen->presentedViewController(), second);
}

using ScreenObjectsDeathTest = ScreenObjects;

// The suite name ends in DeathTest, which googletest uses to run such suites before the others.
// EXPECT_DEATH runs its statement in a child process, so the test survives the first abort and
// goes on to the second; the text is matched against what the child writes to stderr.
TEST_F(ScreenObjectsDeathTest, AnOutletOrActionTheScreenLacksStopsTheProgram) {
  auto screen = std::make_shared<RecordingScreen>("Screen");
  EXPECT_DEATH(screen->outlet("missingLabel"), "Screen has no outlet \"missingLabel\"");
  EXPECT_DEATH(screen->sendAction("missingTapped"), "Screen has no action \"missingTapped\"");
}
