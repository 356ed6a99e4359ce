/*
 * Turns a data source's answers into sections of rows and tracks which row is selected. A reload
 * request sets a flag and queues one block on the main queue; that block, or an earlier direct
 * layout call, rebuilds the rows. A rebuild moves the old rows into a pool by reuse identifier,
 * asks the data source for new ones, which may draw on that pool, then lays them out and publishes
 * a new version number. Lookups and selection work on the rows of the last rebuild. The table must
 * be owned by a shared_ptr before it is reloaded or tapped.
 */
#include "TableView.h"

#include "DispatchQueue.h"

TableView::TableView(TableViewStyle style) : style_(style) {
  setProperty("style", std::string(style == TableViewStyle::plain ? "plain" : "grouped"));
  setProperty("allowsSelection", true);
  setProperty("rowsVersion", 0.0);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void TableView::registerNib(TableViewCellNib nib, const std::string& forCellReuseIdentifier) {
  nibs_[forCellReuseIdentifier] = std::move(nib);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&) {
  auto waiting = reusable_.find(identifier);
  if (waiting != reusable_.end() && !waiting->second.empty()) {
    // The row pooled last goes out first: if A, B and C were shown in that order, the next request
    // gets C. It leaves the pool here, so it cannot be handed out twice in one pass.
    auto cell = std::move(waiting->second.back());
    waiting->second.pop_back();
    cell->prepareForReuse();
    // A reused row may still be marked from its last place, and a rebuild does not carry the
    // selection over.
    cell->setSelected(false, false);
    return cell;
  }
  auto nib = nibs_.find(identifier);
  // The caller has to cope with null; a data source that passes it on gets a blank row from
  // rebuild().
  if (nib == nibs_.end() || !nib->second.instantiate) return nullptr;
  return nib->second.instantiate(identifier);
}

double TableView::rowHeight() const {
  auto* value = std::get_if<double>(&property("rowHeight"));
  // Without a stored double the result is automaticDimension, -1, so callers must not use it as a
  // length unchecked.
  return value ? *value : automaticDimension;
}

double TableView::estimatedRowHeight() const {
  auto* value = std::get_if<double>(&property("estimatedRowHeight"));
  return value ? *value : automaticDimension;
}

EdgeInsets TableView::contentInset() const {
  auto number = [this](const char* name) {
    auto* value = std::get_if<double>(&property(name));
    return value ? *value : 0.0;
  };
  return {number("contentInsetTop"), number("contentInsetLeft"), number("contentInsetBottom"),
          number("contentInsetRight")};
}

void TableView::setContentInset(EdgeInsets insets) {
  setProperty("contentInsetTop", insets.top);
  setProperty("contentInsetLeft", insets.left);
  setProperty("contentInsetBottom", insets.bottom);
  setProperty("contentInsetRight", insets.right);
}

void TableView::reloadData() {
  needsReload_ = true;
  scheduleLayout();
}

void TableView::scheduleLayout() {
  // Several reloads in one turn share a single queued block and so cost one rebuild.
  if (layoutQueued_) return;
  layoutQueued_ = true;
  // The weak reference keeps a pending pass from prolonging the table's life.
  DispatchQueue::main()->async([weak = weak_from_this()] {
    auto self = std::static_pointer_cast<TableView>(weak.lock());
    if (!self) return;
    // Cleared before the layout, so that a reload requested during the rebuild can queue another
    // block.
    self->layoutQueued_ = false;
    self->layoutIfNeeded();
  });
}

void TableView::layoutIfNeeded() {
  if (!needsReload_) return;
  // Cleared before rebuild(): if the data source calls reloadData() while being asked, the mark
  // survives and leads to another pass. Clearing it afterwards would lose that request.
  needsReload_ = false;
  rebuild();
}

void TableView::rebuild() {
  // The data source is outside code and may drop the last owner of the table during its callbacks.
  auto keepAlive = shared_from_this();
  // Every row shown goes back for reuse; the data source takes them again.
  for (auto& section : sections_) {
    for (auto& cell : section.rows) {
      // Rows without a reuse identifier, such as the blank filler rows below, are not pooled; the
      // table just lets go of them.
      if (cell && !cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
    }
  }
  sections_.clear();
  if (auto source = dataSource_.lock()) {
    // A negative count is treated as zero, here and for the rows.
    int sectionCount = std::max(0, source->numberOfSections(*this));
    for (int s = 0; s < sectionCount; ++s) {
      Section section;
      section.header = source->titleForHeaderInSection(*this, s);
      section.footer = source->titleForFooterInSection(*this, s);
      int rowCount = std::max(0, source->numberOfRowsInSection(*this, s));
      for (int r = 0; r < rowCount; ++r) {
        // The section joins sections_ only once it is full, so a data source that queries the
        // table from here sees just the sections already finished.
        auto cell = source->cellForRowAt(*this, {s, r});
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::defaultStyle, "");
        section.rows.push_back(cell);
      }
      sections_.push_back(std::move(section));
    }
  }
  // A row that was handed out again is no longer waiting.
  for (auto& [identifier, cells] : reusable_) {
    // This matters when the data source returns a shown row again without dequeuing it: the row
    // was pooled above and is also on display, and leaving it pooled would let a later dequeue
    // give it a second place.
    std::erase_if(cells, [this](const std::shared_ptr<TableViewCell>& cell) { return indexPathFor(*cell).has_value(); });
  }
  // As on the phone, reloading forgets the selection.
  selected_.reset();
  ++reloadPasses_;
  // Shown rows are laid out before they are drawn.
  for (auto& cell : visibleCells()) cell->setNeedsLayout();
  // All rows are marked before the first is laid out. The blocks queued by setNeedsLayout() later
  // find nothing pending unless a row was marked again.
  for (auto& cell : visibleCells()) cell->layoutIfNeeded();
  // Set last, so whoever reads the new version finds finished rows. It starts at 0 and is 1 after
  // the first rebuild.
  setProperty("rowsVersion", static_cast<double>(reloadPasses_));
}

int TableView::numberOfRows(int inSection) const {
  if (inSection < 0 || inSection >= numberOfSections()) return 0;
  return static_cast<int>(sections_[static_cast<std::size_t>(inSection)].rows.size());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& at) const {
  // numberOfRows() gives 0 for an unknown section, so this one test covers both indexes: in a
  // table of two sections, {5, 0} fails because 0 >= 0.
  if (at.row < 0 || at.row >= numberOfRows(at.section)) return nullptr;
  return sections_[static_cast<std::size_t>(at.section)].rows[static_cast<std::size_t>(at.row)];
}

std::optional<IndexPath> TableView::indexPathFor(const TableViewCell& cell) const {
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    for (std::size_t r = 0; r < sections_[s].rows.size(); ++r) {
      // Rows are matched by identity, not by content; the first place found wins.
      if (sections_[s].rows[r].get() == &cell) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& section : sections_) cells.insert(cells.end(), section.rows.begin(), section.rows.end());
  return cells;
}

std::optional<std::string> TableView::headerTitle(int section) const {
  // No value can mean an unknown section as well as a section without a title.
  if (section < 0 || section >= numberOfSections()) return std::nullopt;
  return sections_[static_cast<std::size_t>(section)].header;
}

std::optional<std::string> TableView::footerTitle(int section) const {
  if (section < 0 || section >= numberOfSections()) return std::nullopt;
  return sections_[static_cast<std::size_t>(section)].footer;
}

bool TableView::allowsSelection() const { return boolProperty("allowsSelection"); }

void TableView::markSelection(const std::optional<IndexPath>& at, bool selected, bool animated) {
  // Changes only the row's look; callers keep selected_ in step themselves.
  if (!at) return;
  if (auto cell = cellForRow(*at)) cell->setSelected(selected, animated);
}

void TableView::selectRow(const std::optional<IndexPath>& at, bool animated) {
  // An empty `at` clears the selection, while a place with no row leaves the current selection as
  // it is.
  if (at && !cellForRow(*at)) return;
  markSelection(selected_, false, animated);
  selected_ = at;
  markSelection(selected_, true, animated);
}

void TableView::deselectRow(const IndexPath& at, bool animated) {
  if (selected_ != at) return;
  // The row is unmarked first because markSelection() reads the place from selected_, which the
  // reset empties.
  markSelection(selected_, false, animated);
  selected_.reset();
}

void TableView::userSelectRow(const IndexPath& indexPath) {
  if (!allowsSelection() || !cellForRow(indexPath)) return;
  auto keepAlive = shared_from_this();
  // Copied because deselectRow() empties selected_, and the delegate still needs the old place.
  std::optional<IndexPath> previous = selected_;
  // With {0, 1} selected, a tap on {0, 3} reports the deselection of {0, 1}, then the selection of
  // {0, 3}. Tapping {0, 3} again skips this block but still reports a selection.
  if (previous && *previous != indexPath) {
    deselectRow(*previous, false);
    if (auto delegate = delegate_.lock()) delegate->didDeselectRowAt(*this, *previous);
  }
  selectRow(indexPath, false);
  // Locked afresh, since the first callback may have released or replaced the delegate.
  if (auto delegate = delegate_.lock()) delegate->didSelectRowAt(*this, indexPath);
}
