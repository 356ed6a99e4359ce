#pragma once

#include <memory>
#include <vector>

#include "Controls.h"
#include "KeyCommand.h"
#include "TableViewController.h"

// The keyboard help (F1): a sheet listing what the keys do on the screen it
// was opened over, then the keys that work everywhere, each row the action
// and its keys. Esc, F1 or Done closes it. Presented modally by the key
// router with the entries of the moment; main queue.
class KeyboardShortcutsViewController : public TableViewController {
 public:
  static constexpr const char* kClassName = "KeyboardShortcutsViewController";
  static constexpr const char* kScreenSection = localizable("KeyboardShortcutsViewController", "On This Screen");
  static constexpr const char* kEverywhereSection = localizable("KeyboardShortcutsViewController", "Everywhere");

  explicit KeyboardShortcutsViewController(std::vector<KeyHelpEntry> screenEntries);

  // The keys every screen has: moving the focus and pressing what it is on.
  static std::vector<KeyHelpEntry> everywhereEntries();

  const std::vector<KeyHelpEntry>& screenEntries() const { return screenEntries_; }

  std::shared_ptr<Button> doneButton;

  void viewDidLoad() override;
  std::vector<KeyCommand> keyCommands() override;
  void close();

 protected:
  void loadView() override;

 private:
  std::vector<KeyHelpEntry> screenEntries_;
};
