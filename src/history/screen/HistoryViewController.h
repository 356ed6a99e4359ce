#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Graphics.h"
#include "HistoryEntry.h"
#include "HistoryEntryCell.h"
#include "Localized.h"
#include "NoticeView.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"

class ScanResultViewController;

// The scan history, pushed from the scan screen: the kept scans newest first
// with thumbnail, breed and date, searched by breed name as the user types,
// a delete button on each (with "Undo" for a few seconds after), "Clear
// History" after a confirmation, and a
// friendly empty state. A tap opens the result screen from the kept data
// (no new classification). The list is read afresh each time the screen
// comes on screen, so a correction made on the result screen shows on the
// way back. Long histories are shown a page at a time ("Show More").
//
// Main queue; owned by the navigation controller. It is its table's data
// source and delegate and the delegate of its rows.
class HistoryViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public HistoryEntryCellDelegate {
 public:
  static constexpr const char* kClassName = "HistoryViewController";
  static constexpr const char* kTitle = localizable("HistoryViewController", "History");
  static constexpr std::size_t kPageSize = 50;
  // The thumbnails in the list, longer side in pixels.
  static constexpr int kRowThumbnailSide = 160;

  HistoryViewController();

  std::shared_ptr<TextField> searchField;
  std::shared_ptr<TableView> tableView;
  std::shared_ptr<Button> clearButton;
  // The empty state: shown instead of the list when nothing is there.
  std::shared_ptr<View> emptyView;
  std::shared_ptr<Label> emptyTitleLabel;
  std::shared_ptr<Label> emptyMessageLabel;
  // "Scan deleted" with "Undo", for a few seconds after the bin.
  std::shared_ptr<NoticeView> noticeView;

  // The entries the search lets through (all pages), newest first.
  const std::vector<HistoryEntry>& matchingEntries() const { return matching_; }
  // How many of them the list shows now.
  std::size_t shownCount() const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void searchChanged();
  void clearTapped();
  void showMore();

  // The result screen for kept entry `id`; none when it is gone.
  static std::shared_ptr<ScanResultViewController> resultScreen(std::int64_t id);

  int numberOfSections(TableView& /*tableView*/) override { return 2; }
  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void didTapDelete(std::int64_t entryID) override;
  // Keeps a deleted entry again, as it was (a new id, the same place).
  void undoDelete(const HistoryEntry& entry);

 protected:
  void loadView() override;

 private:
  void reload();
  void refilter();
  std::optional<Image> thumbnail(std::int64_t id);
  void open(std::int64_t id);

  std::vector<HistoryEntry> all_;
  std::vector<HistoryEntry> matching_;
  std::size_t pages_ = 1;
  std::optional<std::string> readError_;
  // Decoded once per screen: typing a search rebuilds the rows often.
  std::map<std::int64_t, std::optional<Image>> thumbnails_;
};
