/*
 * Shows a fixed list of texts with a mark on the current one and reports a tap by its index. The
 * table draws its row count and cells from the stored texts, and a tap updates the stored index
 * before the callback runs.
 */
#include "ChoiceListViewController.h"

#include "NavigationController.h"

ChoiceListViewController::ChoiceListViewController(std::string title, std::vector<std::string> choices,
                                                   std::size_t chosen, std::function<void(std::size_t)> onChoose)
    : TableViewController(kClassName, TableViewStyle::insetGrouped),
      title_(std::move(title)),
      choices_(std::move(choices)),
      chosen_(chosen),
      onChoose_(std::move(onChoose)) {}

void ChoiceListViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  setTitle(title_);
}

void ChoiceListViewController::viewWillAppear(bool animated) {
  TableViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

int ChoiceListViewController::numberOfRowsInSection(TableView&, int) { return static_cast<int>(choices_.size()); }

std::shared_ptr<TableViewCell> ChoiceListViewController::cellForRowAt(TableView&, const IndexPath& indexPath) {
  // A new cell for each request, so no checkmark is left over from another row.
  auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::defaultStyle, "");
  auto index = static_cast<std::size_t>(indexPath.row);
  cell->textLabel()->setText(choices_[index]);
  cell->setAccessoryType(index == chosen_ ? TableViewCellAccessoryType::checkmark : TableViewCellAccessoryType::none);
  return cell;
}

void ChoiceListViewController::didSelectRowAt(TableView& table, const IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  auto index = static_cast<std::size_t>(indexPath.row);
  // A negative row becomes a huge index in the cast, so this one test rejects both ends.
  if (index >= choices_.size()) return;
  chosen_ = index;
  // Runs last because the caller may take this list away inside the callback.
  if (onChoose_) onChoose_(index);
}
