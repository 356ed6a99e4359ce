#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Controls.h"
#include "Graphics.h"
#include "HistoryEntry.h"
#include "TableViewCell.h"

// Told when the user deletes the entry of a row. Held weakly by the row.
class HistoryEntryCellDelegate {
 public:
  virtual ~HistoryEntryCellDelegate() = default;
  virtual void didTapDelete(std::int64_t entryID) = 0;
};

// One kept scan in the history list: its thumbnail, the breed it is listed
// under (of a photo of several dogs, the first, with a hint of the others),
// when it was made, where it came from, whether the user corrected it, and a
// delete button. Main queue; owned by the table.
class HistoryEntryCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "HistoryEntryCell";

  HistoryEntryCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<ImageView> thumbnailView;
  std::shared_ptr<Label> nameLabel;
  // "+1 dog" beside the name of a scan of several dogs; hidden otherwise.
  std::shared_ptr<Label> otherDogsLabel;
  std::shared_ptr<Label> dateLabel;
  std::shared_ptr<Label> sourceLabel;
  std::shared_ptr<Label> correctionLabel;
  std::shared_ptr<Button> deleteButton;
  std::weak_ptr<HistoryEntryCellDelegate> delegate;

  struct Content {
    std::int64_t entryID = 0;
    std::string name;
    std::string otherDogs;   // empty: a scan of one dog
    std::string date;
    std::string source;
    std::string correction;  // empty: not corrected
    std::optional<Image> thumbnail;
  };
  void configure(const Content& content);
  std::int64_t entryID() const { return entryID_; }

  void deleteTapped();

 protected:
  void loadView() override;

 private:
  std::int64_t entryID_ = 0;
};
