#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TableViewCell.h"
#include "View.h"

// A row's place in a table.
struct IndexPath {
  int section = 0;
  int row = 0;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

class TableView;

// What a table shows: its sections, their rows and the row at each place.
// Held weakly by the table.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView& /*tableView*/) { return 1; }
  virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
  // The row for `indexPath`, usually dequeued from the table and configured.
  virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView& /*tableView*/, int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> titleForFooterInSection(TableView& /*tableView*/, int /*section*/) {
    return std::nullopt;
  }
};

// Told when the user selects a row. Held weakly by the table.
class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void didSelectRowAt(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
  virtual void didDeselectRowAt(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
};

enum class TableViewStyle { plain, grouped, insetGrouped };

// A scrolling list of rows in sections, filled by its data source. Main queue.
//
// reloadData() only marks the rows for rebuilding; they are rebuilt on the
// next layout pass (the next turn of the main queue, or layoutIfNeeded()), by
// asking the data source afresh. Rows are reused: registered rows are made
// from their interface resource once and handed out again by
// dequeueReusableCell() on later passes. The table owns the rows it shows and
// the rows waiting for reuse.
class TableView : public View {
 public:
  // A row height that follows the row's content.
  static constexpr double automaticDimension = -1;

  explicit TableView(TableViewStyle style = TableViewStyle::plain);
  std::string kind() const override { return "TableView"; }
  TableViewStyle style() const { return style_; }

  std::weak_ptr<TableViewDataSource> dataSource() const { return dataSource_; }
  // Also marks the rows for rebuilding.
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  std::weak_ptr<TableViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Rows of `identifier` are made by `nib` from now on.
  void registerNib(TableViewCellNib nib, const std::string& forCellReuseIdentifier);
  // A row of `identifier` for `indexPath`: one waiting for reuse, else a new
  // one from the registered resource; none when nothing is registered under
  // `identifier`.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);

  double rowHeight() const;
  void setRowHeight(double height) { setProperty("rowHeight", height); }
  double estimatedRowHeight() const;
  void setEstimatedRowHeight(double height) { setProperty("estimatedRowHeight", height); }
  EdgeInsets contentInset() const;
  void setContentInset(EdgeInsets insets);
  // A view below the last section; an empty one ends the table there.
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> view) { tableFooterView_ = std::move(view); }

  // Marks the rows for rebuilding on the next layout pass.
  void reloadData();
  bool needsReload() const { return needsReload_; }
  // Rebuilds the rows now if they are marked.
  void layoutIfNeeded();

  // The rows as of the last layout pass.
  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRows(int inSection) const;
  std::shared_ptr<TableViewCell> cellForRow(const IndexPath& at) const;
  std::optional<IndexPath> indexPathFor(const TableViewCell& cell) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::optional<std::string> headerTitle(int section) const;
  std::optional<std::string> footerTitle(int section) const;
  // How many layout passes rebuilt the rows.
  int reloadPassCount() const { return reloadPasses_; }

  // Selection (one row at most; a reload clears it). Programmatic changes
  // never tell the delegate.
  bool allowsSelection() const;
  void setAllowsSelection(bool allows) { setProperty("allowsSelection", allows); }
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRow(const std::optional<IndexPath>& at, bool animated);
  void deselectRow(const IndexPath& at, bool animated);
  // The user tapped the row at `indexPath` (the renderer or a test): it
  // becomes the selected row and the delegate is told. Nothing happens when
  // selection is off or no such row is shown.
  void userSelectRow(const IndexPath& indexPath);

 private:
  struct Section {
    std::optional<std::string> header;
    std::optional<std::string> footer;
    std::vector<std::shared_ptr<TableViewCell>> rows;
  };

  void scheduleLayout();
  void rebuild();
  void markSelection(const std::optional<IndexPath>& at, bool selected, bool animated);

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  std::map<std::string, TableViewCellNib> nibs_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusable_;
  std::vector<Section> sections_;
  std::shared_ptr<View> tableFooterView_;
  std::optional<IndexPath> selected_;
  bool needsReload_ = false;
  bool layoutQueued_ = false;
  int reloadPasses_ = 0;
};
