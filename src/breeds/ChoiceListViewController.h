#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TableViewController.h"

// A short list to choose one text from (the breed browser's origins), the
// current one checked. Choosing calls `onChoose` with the index; the caller
// takes the list away. Main queue.
class ChoiceListViewController : public TableViewController {
 public:
  static constexpr const char* kClassName = "ChoiceListViewController";

  ChoiceListViewController(std::string title, std::vector<std::string> choices, std::size_t chosen,
                           std::function<void(std::size_t index)> onChoose);

  const std::vector<std::string>& choices() const { return choices_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  int numberOfSections(TableView&) override { return 1; }
  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

 private:
  std::string title_;
  std::vector<std::string> choices_;
  std::size_t chosen_;
  std::function<void(std::size_t)> onChoose_;
};
