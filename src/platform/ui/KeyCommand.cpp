/*
 * Decides what a key press does. handleKey first leaves typing keys to a focused text field, then
 * asks responders for the screens at the front, tries their commands nearest first and falls back
 * to the built-in quit and help keys. helpEntries walks the same chain, so the help lists commands
 * of the very screens that would hear a key. The chain and the command lists are built again at
 * each call.
 */
#include "KeyCommand.h"

#include <algorithm>
#include <cctype>

#include "Application.h"
#include "KeyboardShortcutsViewController.h"
#include "NavigationController.h"

// Modifiers come out in the fixed order Ctrl, Alt, Shift: "z" with Control and Shift gives
// "Ctrl+Shift+Z". Longer names without a case of their own, such as "F1", are shown as they are.
std::string KeyCommand::label() const {
  std::string text;
  if (modifiers & kKeyModifierControl) text += "Ctrl+";
  if (modifiers & kKeyModifierAlternate) text += "Alt+";
  if (modifiers & kKeyModifierShift) text += "Shift+";
  if (input == KeyInput::space) return text + "Space";
  if (input == KeyInput::escape) return text + "Esc";
  if (input.size() == 1) {
    return text + static_cast<char>(std::toupper(static_cast<unsigned char>(input[0])));
  }
  return text + input;
}

bool meansTyping(const std::string& input, unsigned modifiers) {
  // Shift only picks the character; with Ctrl or Alt a key is a command,
  // except the keys every text field uses for its clipboard and undo.
  bool command = (modifiers & (kKeyModifierControl | kKeyModifierAlternate)) != 0;
  if (!command) {
    static const std::string kEditing[] = {KeyInput::space,    KeyInput::enter, KeyInput::leftArrow,
                                           KeyInput::rightArrow, KeyInput::home, KeyInput::end,
                                           KeyInput::backspace, KeyInput::deleteKey};
    return input.size() == 1 || std::find(std::begin(kEditing), std::end(kEditing), input) != std::end(kEditing);
  }
  // Compares the whole mask, so a combination with Alt is a command: Ctrl+Shift+Z goes on to the
  // list below, Ctrl+Alt+Z does not.
  if (modifiers != kKeyModifierControl && modifiers != (kKeyModifierControl | kKeyModifierShift)) return false;
  static const std::string kClipboard[] = {"a", "c", "v", "x", "z", "y", KeyInput::leftArrow, KeyInput::rightArrow,
                                           KeyInput::backspace, KeyInput::deleteKey};
  return std::find(std::begin(kClipboard), std::end(kClipboard), input) != std::end(kClipboard);
}

std::vector<std::shared_ptr<ViewController>> KeyCommandRouter::responders(const std::shared_ptr<ViewController>& root) {
  // Follows presentations to the front: a navigation controller's screens
  // present too, the top one most likely.
  std::shared_ptr<ViewController> front = root;
  // Each pass moves one presentation forward, and the loop ends when neither front nor a screen on
  // its stack presents. If a navigation controller's top screen presents a plain sheet, the sheet
  // becomes front and is alone in the chain.
  while (front) {
    std::vector<std::shared_ptr<ViewController>> hosts{front};
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(front)) {
      const auto& stack = navigation->viewControllers();
      hosts.insert(hosts.end(), stack.rbegin(), stack.rend());
    }
    auto presenter = std::find_if(hosts.begin(), hosts.end(), [](const auto& host) {
      return host->presentedViewController() != nullptr;
    });
    if (presenter == hosts.end()) break;
    front = (*presenter)->presentedViewController();
  }
  std::vector<std::shared_ptr<ViewController>> chain;
  if (!front) return chain;
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(front)) {
    if (auto top = navigation->topViewController()) chain.push_back(top);
  }
  chain.push_back(front);
  return chain;
}

bool KeyCommandRouter::handleKey(const std::shared_ptr<ViewController>& root, const std::string& input,
                                 unsigned modifiers, bool textFieldFocused) {
  if (textFieldFocused && meansTyping(input, modifiers)) return false;
  auto chain = responders(root);
  if (chain.empty()) return false;
  // Screens come before the built-in keys below, so a screen's own binding wins: the help sheet
  // binds F1 to close itself, and a second F1 does not open another.
  for (const auto& screen : chain) {
    for (const auto& command : screen->keyCommands()) {
      // A matching command without an action is passed over and the search goes on.
      if (command.matches(input, modifiers) && command.action) {
        command.action();
        return true;
      }
    }
  }
  // The desktop's keys for ending a program, on every screen: the app has
  // one window, so closing it quits.
  if ((input == "q" || input == "w") && modifiers == kKeyModifierControl) {
    Application::shared().requestQuit();
    return true;
  }
  if (input == KeyInput::f1 && modifiers == kKeyModifierNone) {
    // The help goes over the front screen: the navigation controller rather
    // than its top screen, like any sheet.
    chain.back()->present(std::make_shared<KeyboardShortcutsViewController>(helpEntries(root)), true);
    return true;
  }
  return false;
}

std::vector<KeyHelpEntry> KeyCommandRouter::helpEntries(const std::shared_ptr<ViewController>& root) {
  std::vector<KeyHelpEntry> entries;
  for (const auto& screen : responders(root)) {
    for (const auto& command : screen->keyCommands()) {
      if (command.title.empty()) continue;
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const KeyHelpEntry& entry) { return entry.title == command.title; });
      // A title's first key makes the entry and later keys are appended to it, so entries keep the
      // order in which titles were first met, nearest screen first.
      if (same == entries.end()) {
        entries.push_back({command.label(), command.title});
      } else if (same->keys.find(command.label()) == std::string::npos) {
        same->keys += " or " + command.label();
      }
    }
  }
  return entries;
}
