/*
 * Builds the keyboard help as a static table from entries fixed at construction. loadView makes
 * the Done button and fills the sections; viewDidLoad then sets the title and the button's text,
 * so it needs loadView to have run. Closing by key or by button ends in the same dismiss call.
 */
#include "KeyboardShortcutsViewController.h"

#include "Localized.h"

namespace {

std::shared_ptr<TableViewCell> row(const KeyHelpEntry& entry) {
  auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::value1, "KeyRow");
  cell->textLabel()->setText(entry.title);
  cell->detailTextLabel()->setText(entry.keys);
  cell->setSelectionStyle(TableViewCellSelectionStyle::none);
  return cell;
}

}  // namespace

KeyboardShortcutsViewController::KeyboardShortcutsViewController(std::vector<KeyHelpEntry> screenEntries)
    : TableViewController(kClassName, TableViewStyle::insetGrouped), screenEntries_(std::move(screenEntries)) {}

std::vector<KeyHelpEntry> KeyboardShortcutsViewController::everywhereEntries() {
  // Fixed text, not derived from the code that acts on the keys: when a key handled in
  // KeyCommandRouter::handleKey changes, its line here must change too.
  return {{"Tab", localized("KeyboardShortcutsViewController", "Next control")},
          {"Shift+Tab", localized("KeyboardShortcutsViewController", "Previous control")},
          {"Space or Enter", localized("KeyboardShortcutsViewController", "Press the focused control")},
          {"F1", localized("KeyboardShortcutsViewController", "Keyboard shortcuts")},
          {"Ctrl+W", localized("KeyboardShortcutsViewController", "Close the window")},
          {"Ctrl+Q", localized("KeyboardShortcutsViewController", "Quit Woofsy")}};
}

void KeyboardShortcutsViewController::loadView() {
  TableViewController::loadView();
  doneButton = std::make_shared<Button>();
  connectOutlet("doneButton", doneButton);
  connectAction("close", &KeyboardShortcutsViewController::close, doneButton);
  std::vector<StaticSection> sections;
  // Without entries for the screen underneath, its section is left out rather than shown empty,
  // and the table starts with the keys that work everywhere.
  if (!screenEntries_.empty()) {
    StaticSection screen{localized("KeyboardShortcutsViewController", kScreenSection), std::nullopt, {}};
    for (const auto& entry : screenEntries_) screen.rows.push_back(row(entry));
    sections.push_back(std::move(screen));
  }
  StaticSection everywhere{localized("KeyboardShortcutsViewController", kEverywhereSection), std::nullopt, {}};
  for (const auto& entry : everywhereEntries()) everywhere.rows.push_back(row(entry));
  sections.push_back(std::move(everywhere));
  setStaticSections(std::move(sections));
}

void KeyboardShortcutsViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  setTitle(localized("KeyboardShortcutsViewController", KeyCommandRouter::kHelpTitle));
  doneButton->setTitle(localized("KeyboardShortcutsViewController", "Done"));
}

std::vector<KeyCommand> KeyboardShortcutsViewController::keyCommands() {
  // Holds the screen weakly, so a command copied out of the list neither keeps the sheet alive nor
  // touches it once it is gone.
  auto close = [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->dismiss(true);
  };
  // Both keys share one title, so helpEntries would join them into a single line, "Esc or F1".
  return {{KeyInput::escape, kKeyModifierNone, localized("KeyboardShortcutsViewController", "Close"), close},
          {KeyInput::f1, kKeyModifierNone, localized("KeyboardShortcutsViewController", "Close"), close}};
}

void KeyboardShortcutsViewController::close() { dismiss(true); }
