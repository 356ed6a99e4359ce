#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Localized.h"

class ViewController;

// Modifier keys, combined with |.
enum KeyModifierFlags : unsigned {
  kKeyModifierNone = 0,
  kKeyModifierControl = 1u << 0,
  kKeyModifierAlternate = 1u << 1,
  kKeyModifierShift = 1u << 2,
};

// Names of keys that are no character; a character key is the character
// itself, lower case ("o", ",", " ").
namespace KeyInput {
inline const std::string space = " ";
inline const std::string enter = "Enter";  // Return and the keypad's Enter
inline const std::string escape = "Escape";
inline const std::string leftArrow = "Left";
inline const std::string rightArrow = "Right";
inline const std::string upArrow = "Up";
inline const std::string downArrow = "Down";
inline const std::string backspace = "Backspace";
inline const std::string deleteKey = "Delete";
inline const std::string home = "Home";
inline const std::string end = "End";
inline const std::string tab = "Tab";
inline const std::string f1 = "F1";
}  // namespace KeyInput

// A key a screen answers without a pointer: the key, its modifiers, what it
// does and how the keyboard help names it. A screen lists its commands in
// ViewController::keyCommands(); the list is asked for afresh at each key, so
// it may depend on the screen's state.
struct KeyCommand {
  std::string input;
  unsigned modifiers = kKeyModifierNone;
  // What the keyboard help says the key does; keys with the same title are
  // listed together ("Space or Enter"), an untitled key not at all.
  std::string title;
  std::function<void()> action;

  bool matches(const std::string& pressed, unsigned pressedModifiers) const {
    return input == pressed && modifiers == pressedModifiers;
  }
  // How the help shows the key: "Ctrl+O", "Space", "Esc", "Alt+Left".
  std::string label() const;
};

// Whether a key pressed in a text field edits its text (a character, Space,
// Enter, moving the cursor, clipboard keys) rather than asking the screen
// for something.
bool meansTyping(const std::string& input, unsigned modifiers);

// One line of the keyboard help.
struct KeyHelpEntry {
  std::string keys;   // "Space or Enter"
  std::string title;  // "Scan"
};

// Routes the keys nobody on screen took (a focused control or a text field
// first) to the screens, and keeps the keyboard help. Main queue; stateless.
//
// The screens that hear keys are those at the front: the last screen
// presented over the root (or the root itself), and when that is a
// navigation controller its top screen before the stack itself. A screen
// under a presented one hears nothing, as it cannot be tapped either.
class KeyCommandRouter {
 public:
  static constexpr const char* kHelpTitle = localizable("KeyboardShortcutsViewController", "Keyboard Shortcuts");

  // The screens that hear keys now, nearest first.
  static std::vector<std::shared_ptr<ViewController>> responders(const std::shared_ptr<ViewController>& root);
  // Runs the first command of the responders that matches the key; F1 opens
  // the keyboard help over the front screen, Ctrl+Q and Ctrl+W quit
  // (Application::requestQuit). Nothing runs for a key that
  // means typing while a text field has the focus. True when a command ran.
  static bool handleKey(const std::shared_ptr<ViewController>& root, const std::string& input, unsigned modifiers,
                        bool textFieldFocused);
  // What the help lists for the screens at the front: their titled commands,
  // keys for the same title joined ("Space or Enter").
  static std::vector<KeyHelpEntry> helpEntries(const std::shared_ptr<ViewController>& root);
};
