#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TableView.h"
#include "ViewController.h"

// A screen that is a table: it owns the table view (the outlet "tableView")
// and serves as its data source and delegate.
//
// A static table, whose rows are fixed by the screen's layout, hands its
// sections to setStaticSections() in loadView(); the data source then serves
// those rows as they are. Screens with changing rows override the data
// source instead.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  struct StaticSection {
    std::optional<std::string> header;
    std::optional<std::string> footer;
    std::vector<std::shared_ptr<TableViewCell>> rows;
  };

  TableViewController(std::string className, TableViewStyle style);

  std::shared_ptr<TableView> tableView;

  int numberOfSections(TableView& tableView) override;
  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
  std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section) override;
  std::optional<std::string> titleForFooterInSection(TableView& tableView, int section) override;

 protected:
  void loadView() override;
  void setStaticSections(std::vector<StaticSection> sections);

 private:
  const StaticSection* staticSection(int section) const;

  TableViewStyle style_;
  std::vector<StaticSection> staticSections_;
};
