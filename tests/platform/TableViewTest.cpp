/*
 * Checks when a table builds its rows, how it reuses them and whom it tells about selection. A
 * reload just marks the rows; the next layout pass, run by the queue or by layoutIfNeeded, asks
 * the data source for counts, headers and cells. TwoSections serves as both data source and
 * delegate and records what it is asked and told, while CountingCell counts its reuses.
 */
#include <gtest/gtest.h>

#include "ManualQueue.h"
#include "TableView.h"

namespace {

// A row that counts how often it was handed out again.
class CountingCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "CountingCell";
  CountingCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}
  void prepareForReuse() override { ++reuses; }
  int reuses = 0;
  // Null until loadView has run. The data source sets its text straight after a dequeue, so a
  // dequeued cell must already be loaded.
  std::shared_ptr<Label> titleLabel;

 protected:
  void loadView() override {
    titleLabel = std::make_shared<Label>();
    connectOutlet("titleLabel", titleLabel);
  }
};

// Two sections like a settings screen: a switch row, then three link rows.
class TwoSections : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfSections(TableView&) override { return 2; }
  // Read again on each rebuild, so a test can change links and reload to get a different row
  // count.
  int numberOfRowsInSection(TableView&, int section) override { return section == 0 ? 1 : links; }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& at) override {
    // Counts one request per row built: with links at 3, a full rebuild adds 1 + 3 = 4.
    ++asked;
    auto cell = std::dynamic_pointer_cast<CountingCell>(table.dequeueReusableCell("CountingCell", at));
    // The text spells out the position, "1:2" for section 1, row 2. When the dequeue fails, null
    // goes back to the table, which has to cope with it.
    if (cell) cell->titleLabel->setText(std::to_string(at.section) + ":" + std::to_string(at.row));
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
    return section == 0 ? std::optional<std::string>("Privacy") : std::nullopt;
  }
  void didSelectRowAt(TableView& table, const IndexPath& at) override {
    selected.push_back(at);
    // Deselects from inside the selection callback, so the table must allow its selection to
    // change while it is still telling the delegate.
    table.deselectRow(at, true);
  }
  void didDeselectRowAt(TableView&, const IndexPath& at) override { deselected.push_back(at); }

  int links = 3;
  int asked = 0;
  std::vector<IndexPath> selected;
  std::vector<IndexPath> deselected;
};

}  // namespace

class TableViewTest : public ::testing::Test {
 protected:
  TableViewTest() {
    table->registerNib(TableViewCellNib::of<CountingCell>(), "CountingCell");
    table->setDataSource(source);
    table->setDelegate(source);
  }
  // Declared before the table, so the queue is in place before the table is made and its data
  // source is set.
  ManualMainQueue main;
  std::shared_ptr<TableView> table = std::make_shared<TableView>(TableViewStyle::insetGrouped);
  std::shared_ptr<TwoSections> source = std::make_shared<TwoSections>();
};

TEST_F(TableViewTest, RowsAreBuiltOnTheNextLayoutPassNotOnReload) {
  EXPECT_EQ(table->numberOfSections(), 0);
  main->runUntilIdle();
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRows(0), 1);
  EXPECT_EQ(table->numberOfRows(1), 3);
  EXPECT_EQ(table->headerTitle(0), "Privacy");
  EXPECT_EQ(table->headerTitle(1), std::nullopt);
  auto row = std::static_pointer_cast<CountingCell>(table->cellForRow({1, 2}));
  EXPECT_EQ(row->titleLabel->text(), "1:2");
  EXPECT_EQ(table->indexPathFor(*row), (IndexPath{1, 2}));

  source->links = 1;
  table->reloadData();
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(1), 3) << "reloading only marks the rows";
  int asked = source->asked;
  main->runUntilIdle();
  EXPECT_EQ(table->numberOfRows(1), 1);
  // One rebuild asks for 1 + 1 = 2 cells; a rebuild per reload would have asked for 4.
  EXPECT_EQ(source->asked, asked + 2) << "two reloads, one rebuild";
  EXPECT_FALSE(table->cellForRow({1, 2}));
}

TEST_F(TableViewTest, RowsAreReusedAcrossReloads) {
  main->runUntilIdle();
  auto first = std::static_pointer_cast<CountingCell>(table->cellForRow({0, 0}));
  table->reloadData();
  table->layoutIfNeeded();
  std::vector<std::shared_ptr<TableViewCell>> again = table->visibleCells();
  EXPECT_EQ(again.size(), 4u);
  // The old cell may return at another row, so it is looked for among all four rather than at {0,
  // 0}.
  EXPECT_NE(std::find(again.begin(), again.end(), first), again.end());
  EXPECT_EQ(first->reuses, 1);
  EXPECT_EQ(table->dequeueReusableCell("Unregistered", {0, 0}), nullptr);
}

TEST_F(TableViewTest, AMissingRowBecomesAnEmptyPlainRow) {
  auto bare = std::make_shared<TableView>();
  bare->setDataSource(source);  // nothing registered: every dequeue fails
  bare->layoutIfNeeded();
  ASSERT_EQ(bare->visibleCells().size(), 4u);
  // The data source returned null for this row, and the table filled the gap with a plain cell,
  // which keeps its row count in step with the data source's.
  EXPECT_EQ(bare->cellForRow({0, 0})->className(), "UITableViewCell");
  EXPECT_EQ(bare->cellForRow({0, 0})->textLabel()->text(), "");
}

TEST_F(TableViewTest, TheUsersTapSelectsTellsTheDelegateAndTheDelegateMayDeselect) {
  main->runUntilIdle();
  table->userSelectRow({1, 1});
  EXPECT_EQ(source->selected, std::vector<IndexPath>{(IndexPath{1, 1})});
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "deselected by the delegate";
  EXPECT_FALSE(table->cellForRow({1, 1})->isSelected());

  table->selectRow(IndexPath{0, 0}, false);
  EXPECT_TRUE(table->cellForRow({0, 0})->isSelected());
  // This covers the delegate's own deselectRow call above too: it came from code, so
  // didDeselectRowAt stayed silent.
  EXPECT_TRUE(source->deselected.empty()) << "programmatic changes tell nobody";
  source->selected.clear();
  // Lies outside both sections and must be ignored. The record was cleared first, so an entry
  // could come from this tap alone.
  table->userSelectRow({9, 9});
  EXPECT_TRUE(source->selected.empty());

  table->setAllowsSelection(false);
  table->userSelectRow({1, 0});
  EXPECT_TRUE(source->selected.empty());
  table->reloadData();
  main->runUntilIdle();
  // The selection made in code at {0, 0} must not survive to this point.
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, AGoneDataSourceLeavesAnEmptyTable) {
  main->runUntilIdle();
  // Drops the fixture's reference. The table must not keep its data source or delegate alive, so
  // the next rebuild finds neither and ends with no sections.
  source.reset();
  table->reloadData();
  main->runUntilIdle();
  EXPECT_EQ(table->numberOfSections(), 0);
}
