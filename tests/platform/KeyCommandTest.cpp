// Keys as the screens hear them: which screen a key goes to, what a key in a
// text field leaves alone, the keyboard help, and the keys of alerts.
#include <gtest/gtest.h>

#include <algorithm>

#include "AlertController.h"
#include "Application.h"
#include "KeyCommand.h"
#include "KeyboardShortcutsViewController.h"
#include "ManualQueue.h"
#include "NavigationController.h"

namespace {

// A screen that answers Space and Enter ("Scan") and Ctrl+O, writing down
// what ran.
class KeyedScreen : public ViewController {
 public:
  // The name comes back through className() as the first word of each entry in ran, so a screen
  // named "Scan" writes "Scan scan" and one named "Sheet" writes "Sheet scan".
  explicit KeyedScreen(std::string name) : ViewController(std::move(name)) {}
  std::vector<std::string> ran;
  std::vector<KeyCommand> keyCommands() override {
    // Space and Enter are two commands with one title, which the help test relies on: it expects
    // these three commands to show as two entries. The actions hold a bare this, so they may run
    // only while the screen lives.
    return {{KeyInput::space, kKeyModifierNone, "Scan", [this] { ran.push_back(className() + " scan"); }},
            {KeyInput::enter, kKeyModifierNone, "Scan", [this] { ran.push_back(className() + " scan"); }},
            {"o", kKeyModifierControl, "Choose a photo", [this] { ran.push_back(className() + " photo"); }}};
  }
};

class KeyCommands : public ::testing::Test {
 protected:
  // The navigation controller has no window in these tests, so its appearance is begun and ended
  // by hand.
  void SetUp() override {
    scan = std::make_shared<KeyedScreen>("Scan");
    navigation = std::make_shared<NavigationController>(scan);
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
  }
  // Sends one key through the router, starting at the navigation controller, and returns whether
  // some command took it. The default arguments describe a plain key pressed outside a text field.
  bool press(const std::string& input, unsigned modifiers = kKeyModifierNone, bool inTextField = false) {
    bool handled = KeyCommandRouter::handleKey(navigation, input, modifiers, inTextField);
    // Work that the key put on the main queue runs here, so a test can look at the screens as soon
    // as press() returns.
    main->advance(1);
    return handled;
  }

  // Declared before the screens, so it is built before them and destroyed after them.
  ManualMainQueue main;
  std::shared_ptr<KeyedScreen> scan;
  std::shared_ptr<NavigationController> navigation;
};

}  // namespace

// meansTyping() judges by key and modifiers alone; whether a text field has the focus is a
// separate argument to the router.
TEST(KeyTyping, KeysThatEditTextAreTypingAndCommandKeysAreNot) {
  struct Case {
    std::string input;
    unsigned modifiers;
    bool typing;
  };
  // Modifiers can turn the same key round: a comma types, but Ctrl+comma is a command, and the
  // left arrow moves the caret, but Alt+Left does not. Ctrl+C, Ctrl+V and Ctrl+Shift+Z count as
  // typing because a text field uses them itself.
  const Case cases[] = {
      {" ", kKeyModifierNone, true},
      {"a", kKeyModifierNone, true},
      {"a", kKeyModifierShift, true},
      {",", kKeyModifierNone, true},
      {KeyInput::enter, kKeyModifierNone, true},
      {KeyInput::leftArrow, kKeyModifierNone, true},
      {KeyInput::backspace, kKeyModifierNone, true},
      {"c", kKeyModifierControl, true},
      {"v", kKeyModifierControl, true},
      {"z", kKeyModifierControl | kKeyModifierShift, true},
      {"o", kKeyModifierControl, false},
      {",", kKeyModifierControl, false},
      {"s", kKeyModifierControl, false},
      {KeyInput::escape, kKeyModifierNone, false},
      {KeyInput::f1, kKeyModifierNone, false},
      {KeyInput::leftArrow, kKeyModifierAlternate, false},
      {KeyInput::tab, kKeyModifierNone, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(meansTyping(c.input, c.modifiers), c.typing) << "'" << c.input << "' modifiers " << c.modifiers;
  }
}

TEST(KeyLabels, TheHelpNamesKeysAsTheKeyboardShowsThem) {
  // The label needs neither title nor action, and a letter is shown in upper case: "o" with
  // Control gives "Ctrl+O". The extra parentheses keep the commas inside the braces from splitting
  // the macro's arguments.
  EXPECT_EQ((KeyCommand{"o", kKeyModifierControl, "", nullptr}.label()), "Ctrl+O");
  EXPECT_EQ((KeyCommand{",", kKeyModifierControl, "", nullptr}.label()), "Ctrl+,");
  EXPECT_EQ((KeyCommand{KeyInput::space, kKeyModifierNone, "", nullptr}.label()), "Space");
  EXPECT_EQ((KeyCommand{KeyInput::escape, kKeyModifierNone, "", nullptr}.label()), "Esc");
  EXPECT_EQ((KeyCommand{KeyInput::leftArrow, kKeyModifierAlternate, "", nullptr}.label()), "Alt+Left");
}

TEST_F(KeyCommands, TheTopScreenHearsItsKeysAndBackGoesOnlyWhereThereIsSomewhereToGo) {
  EXPECT_TRUE(press(" "));
  EXPECT_TRUE(press("o", kKeyModifierControl));
  EXPECT_FALSE(press("o")) << "o without Ctrl is no command";
  EXPECT_FALSE(press(KeyInput::escape)) << "the first screen has nothing to go back to";
  // Four keys were pressed but only two ran an action, so a key reported as not handled also left
  // no trace.
  EXPECT_EQ(scan->ran, (std::vector<std::string>{"Scan scan", "Scan photo"}));

  auto settings = std::make_shared<ViewController>("Settings");
  navigation->pushViewController(settings, false);
  EXPECT_FALSE(press(" ")) << "the screen under the top one hears nothing";
  EXPECT_TRUE(press(KeyInput::leftArrow, kKeyModifierAlternate));
  EXPECT_EQ(navigation->topViewController(), scan);
  // Alt+Left has just popped the settings screen; it is pushed again so that Escape starts from
  // the same stack of two.
  navigation->pushViewController(settings, false);
  EXPECT_TRUE(press(KeyInput::escape));
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(scan->ran.size(), 2u);
}

// The sheet is presented on the scan screen, yet the router is given only the navigation
// controller, so it has to follow the presentation from there.
TEST_F(KeyCommands, APresentedScreenTakesTheKeysFromTheScreensUnderIt) {
  auto sheet = std::make_shared<KeyedScreen>("Sheet");
  scan->present(sheet, false);
  EXPECT_TRUE(press(KeyInput::enter));
  EXPECT_EQ(sheet->ran, (std::vector<std::string>{"Sheet scan"}));
  EXPECT_TRUE(scan->ran.empty());
  ASSERT_EQ(KeyCommandRouter::responders(navigation).size(), 1u);
  EXPECT_EQ(KeyCommandRouter::responders(navigation).front(), sheet);
}

TEST_F(KeyCommands, KeysThatTypeStayInTheTextFieldAndCommandKeysStillWork) {
  EXPECT_FALSE(press(" ", kKeyModifierNone, true));
  EXPECT_FALSE(press(KeyInput::enter, kKeyModifierNone, true));
  EXPECT_TRUE(scan->ran.empty());
  // Ctrl+O is not typing, so it reaches the screen even while the text field has the focus.
  EXPECT_TRUE(press("o", kKeyModifierControl, true));
  EXPECT_EQ(scan->ran, (std::vector<std::string>{"Scan photo"}));
}

TEST_F(KeyCommands, F1OpensTheHelpForTheFrontScreenAndClosesItAgain) {
  ASSERT_TRUE(press(KeyInput::f1));
  // The cast gives null both when nothing is presented and when it is some other screen, so it is
  // checked before help is used.
  auto help = std::dynamic_pointer_cast<KeyboardShortcutsViewController>(navigation->presentedViewController());
  ASSERT_TRUE(help) << "the help is presented over the front screen";
  // Commands with the same title share one entry, their keys joined by "or" in the order the
  // screen lists them.
  ASSERT_EQ(help->screenEntries().size(), 2u);
  EXPECT_EQ(help->screenEntries()[0].keys, "Space or Enter");
  EXPECT_EQ(help->screenEntries()[0].title, "Scan");
  EXPECT_EQ(help->screenEntries()[1].keys, "Ctrl+O");
  help->loadViewIfNeeded();
  EXPECT_EQ(help->tableView->numberOfSections(), 2) << "this screen's keys, then those that work everywhere";

  EXPECT_FALSE(press(" ")) << "the help is in front: Space does not scan behind it";
  EXPECT_TRUE(press(KeyInput::f1));
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  // The help is opened a second time because Escape must close it as F1 did.
  EXPECT_TRUE(press(KeyInput::f1));
  EXPECT_TRUE(press(KeyInput::escape));
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_TRUE(scan->ran.empty());
}

// The application object is shared between tests and its quit handler refers to the local counter,
// so it is reset at both ends. An ASSERT in between could return early and leave the handler with
// a dangling reference.
TEST_F(KeyCommands, CtrlQAndCtrlWQuitFromEveryScreenAndTheHelpSaysSo) {
  Application::resetForTesting();
  int quits = 0;
  Application::shared().setQuitHandler([&quits] { ++quits; });
  struct Where {
    const char* name;
    bool inTextField;
    bool sheetInFront;
  };
  // The sheet comes last because it is never dismissed: it is still in front for the checks after
  // the loop.
  for (const Where& where : {Where{"scan screen", false, false}, Where{"text field", true, false},
                             Where{"sheet", false, true}}) {
    if (where.sheetInFront) scan->present(std::make_shared<KeyedScreen>("Sheet"), false);
    for (const char* key : {"q", "w"}) {
      // The handler only counts, so the loop goes on after a quit, and each key must raise the
      // count by exactly one.
      int before = quits;
      EXPECT_TRUE(press(key, kKeyModifierControl, where.inTextField)) << key << " on the " << where.name;
      EXPECT_EQ(quits, before + 1) << key << " on the " << where.name;
    }
  }
  EXPECT_FALSE(press("q")) << "Q alone is no command";
  EXPECT_TRUE(scan->ran.empty());

  auto everywhere = KeyboardShortcutsViewController::everywhereEntries();
  // Compares the whole text, so each shortcut needs an entry of its own; "Ctrl+Q or Ctrl+W" would
  // match neither.
  auto listed = [&](const std::string& keys) {
    return std::any_of(everywhere.begin(), everywhere.end(), [&](const KeyHelpEntry& e) { return e.keys == keys; });
  };
  EXPECT_TRUE(listed("Ctrl+Q"));
  EXPECT_TRUE(listed("Ctrl+W"));
  Application::resetForTesting();
}

// Escape picks the cancel action or, failing that, the only action; with two choices and no cancel
// it does nothing. Enter does nothing when there is a choice to make, so it cannot confirm a
// deletion.
TEST_F(KeyCommands, AnAlertTakesEnterOnlyWithOneChoiceAndEscapeAsItsCancel) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, AlertActionStyle>> actions;
    std::string key;
    std::string chosen;  // empty: nothing happens
  };
  const Case cases[] = {
      {"OK alone, Enter", {{"OK", AlertActionStyle::defaultStyle}}, KeyInput::enter, "OK"},
      {"OK alone, Esc", {{"OK", AlertActionStyle::defaultStyle}}, KeyInput::escape, "OK"},
      {"delete or cancel, Enter",
       {{"Delete", AlertActionStyle::destructive}, {"Cancel", AlertActionStyle::cancel}},
       KeyInput::enter,
       ""},
      {"delete or cancel, Esc",
       {{"Delete", AlertActionStyle::destructive}, {"Cancel", AlertActionStyle::cancel}},
       KeyInput::escape,
       "Cancel"},
      {"two choices, Esc", {{"Retry", AlertActionStyle::defaultStyle}, {"Later", AlertActionStyle::defaultStyle}},
       KeyInput::escape, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto alert = std::make_shared<AlertController>("Title", "Message", AlertControllerStyle::alert);
    std::string chosen;
    for (const auto& [title, style] : c.actions) {
      alert->addAction({title, style, [&chosen](const AlertAction& action) { chosen = action.title; }});
    }
    scan->present(alert, false);
    // One expectation drives three checks. Where chosen is empty, as for Enter on delete or
    // cancel, the key must go unhandled, run no action and leave the alert up.
    EXPECT_EQ(press(c.key), !c.chosen.empty());
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(scan->presentedViewController() == nullptr, !c.chosen.empty());
    // An alert that ignored its key is still presented, so it is taken down and the queue run
    // before the next case presents its own.
    scan->dismiss(false);
    main->advance(1);
  }
}
