/*
 * Creates a screen's table and answers its data source questions from a stored list of static
 * sections. Loading the view makes the table and connects the screen to it, which also marks the
 * rows for a first build. Replacing the sections later triggers a reload.
 */
#include "TableViewController.h"

TableViewController::TableViewController(std::string className, TableViewStyle style)
    : ViewController(std::move(className)), style_(style) {}

void TableViewController::loadView() {
  // A subclass's loadView() must call this one before it touches tableView, which is null until
  // then.
  ViewController::loadView();
  tableView = std::make_shared<TableView>(style_);
  connectOutlet("tableView", tableView);
  // The table holds both weakly: the screen owns the table, not the reverse.
  auto self = std::dynamic_pointer_cast<TableViewController>(shared_from_this());
  tableView->setDataSource(std::weak_ptr<TableViewDataSource>(self));
  tableView->setDelegate(std::weak_ptr<TableViewDelegate>(self));
}

void TableViewController::setStaticSections(std::vector<StaticSection> sections) {
  staticSections_ = std::move(sections);
  // Without a table the sections are only stored; attaching the data source in loadView() asks for
  // the reload.
  if (tableView) tableView->reloadData();
}

const TableViewController::StaticSection* TableViewController::staticSection(int section) const {
  if (section < 0 || section >= static_cast<int>(staticSections_.size())) return nullptr;
  // The pointer is good only until the sections are replaced.
  return &staticSections_[static_cast<std::size_t>(section)];
}

// This gives 0 when no static sections are set, unlike the interface's default of 1, so a subclass
// that supplies its own rows must override it too.
int TableViewController::numberOfSections(TableView&) { return static_cast<int>(staticSections_.size()); }

int TableViewController::numberOfRowsInSection(TableView&, int section) {
  auto found = staticSection(section);
  return found ? static_cast<int>(found->rows.size()) : 0;
}

std::shared_ptr<TableViewCell> TableViewController::cellForRowAt(TableView&, const IndexPath& indexPath) {
  auto found = staticSection(indexPath.section);
  if (!found || indexPath.row < 0 || indexPath.row >= static_cast<int>(found->rows.size())) return nullptr;
  // The same row object is served on each reload, so its state carries over.
  return found->rows[static_cast<std::size_t>(indexPath.row)];
}

std::optional<std::string> TableViewController::titleForHeaderInSection(TableView&, int section) {
  auto found = staticSection(section);
  return found ? found->header : std::nullopt;
}

std::optional<std::string> TableViewController::titleForFooterInSection(TableView&, int section) {
  auto found = staticSection(section);
  return found ? found->footer : std::nullopt;
}
