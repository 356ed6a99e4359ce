/*
 * Looks up two breeds by identifier when the view loads and turns them into comparison lines, one
 * table row per line. The names go into two labels outside the table. The lines are computed once
 * and then only read by the table's data source methods.
 */
#include "BreedCompareViewController.h"

#include "BreedComparisonCell.h"
#include "Localized.h"
#include "LocalizedBreedName.h"
#include "NavigationController.h"

BreedCompareViewController::BreedCompareViewController(std::string leftIdentifier, std::string rightIdentifier)
    : ViewController(kClassName),
      leftIdentifier_(std::move(leftIdentifier)),
      rightIdentifier_(std::move(rightIdentifier)) {}

void BreedCompareViewController::loadView() {
  ViewController::loadView();
  leftNameLabel = std::make_shared<Label>();
  rightNameLabel = std::make_shared<Label>();
  tableView = std::make_shared<TableView>(TableViewStyle::plain);
  connectOutlet("leftNameLabel", leftNameLabel);
  connectOutlet("rightNameLabel", rightNameLabel);
  connectOutlet("tableView", tableView);
}

void BreedCompareViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTitle(localized("BreedCompareViewController", kTitle));
  PupkinRepository repository;
  auto left = BreedCatalog::summary(repository, leftIdentifier_);
  auto right = BreedCatalog::summary(repository, rightIdentifier_);
  // An identifier the table doesn't know is shown as it is, so the heading still says what was
  // asked for.
  leftNameLabel->setText(left ? localizedBreedName(left->name()) : leftIdentifier_);
  rightNameLabel->setText(right ? localizedBreedName(right->name()) : rightIdentifier_);
  // A comparison needs both breeds; if either is missing, lines_ stays empty and the table has no
  // rows.
  if (left && right) lines_ = compareBreeds(*left, *right);
  tableView->registerNib(TableViewCellNib::of<BreedComparisonCell>(), BreedComparisonCell::kClassName);
  tableView->setAllowsSelection(false);
  // Set after lines_ is filled, so the first row count the table gets is already the final one.
  tableView->setDataSource(
      std::weak_ptr<TableViewDataSource>(std::static_pointer_cast<BreedCompareViewController>(shared_from_this())));
}

void BreedCompareViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

// The section is ignored, as all lines form a single list.
int BreedCompareViewController::numberOfRowsInSection(TableView&, int) { return static_cast<int>(lines_.size()); }

std::shared_ptr<TableViewCell> BreedCompareViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BreedComparisonCell>(
      table.dequeueReusableCell(BreedComparisonCell::kClassName, indexPath));
  if (cell && indexPath.row < static_cast<int>(lines_.size())) cell->configure(lines_[indexPath.row]);
  return cell;
}
