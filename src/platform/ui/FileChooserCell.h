#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Controls.h"
#include "FolderListing.h"
#include "TableViewCell.h"

// One row of a file chooser: a symbol ("folder", "photo" or "file"), the
// entry's name and, for files, their size. Main queue; owned by the
// chooser's table.
class FileChooserCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "FileChooserCell";
  static constexpr const char* kReuseIdentifier = "FileChooserCell";

  FileChooserCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<Label> nameLabel;
  std::shared_ptr<Label> detailLabel;

  // Shows `entry`; `photo` tells a picture from other files. A file already
  // refused shows `problem` instead of its size, and is marked.
  void configure(const FolderEntry& entry, bool photo, const std::optional<std::string>& problem = std::nullopt);
  bool isRefused() const { return boolProperty("refused"); }
  std::string symbol() const { return stringProperty("symbol"); }

 protected:
  void loadView() override;
};
