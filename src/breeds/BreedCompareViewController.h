#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BreedComparison.h"
#include "Controls.h"
#include "Localized.h"
#include "TableView.h"
#include "ViewController.h"

// Two breeds side by side: their names on top, then one line per trait
// (size, height, weight, life span, litter size, origin, temperament) with
// the differences marked. Main queue; owned by the navigation controller.
class BreedCompareViewController : public ViewController, public TableViewDataSource {
 public:
  static constexpr const char* kClassName = "BreedCompareViewController";
  static constexpr const char* kTitle = localizable("BreedCompareViewController", "Compare");

  BreedCompareViewController(std::string leftIdentifier, std::string rightIdentifier);

  std::shared_ptr<Label> leftNameLabel;
  std::shared_ptr<Label> rightNameLabel;
  std::shared_ptr<TableView> tableView;

  // None until the screen has loaded, or when a breed is not in the table.
  const std::vector<ComparisonLine>& lines() const { return lines_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;

 protected:
  void loadView() override;

 private:
  std::string leftIdentifier_;
  std::string rightIdentifier_;
  std::vector<ComparisonLine> lines_;
};
