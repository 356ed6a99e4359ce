/*
 * Fills one row of a file list from a folder entry; loadView has to create the labels before
 * configure writes to them.
 */
#include "FileChooserCell.h"

void FileChooserCell::loadView() {
  nameLabel = std::make_shared<Label>();
  detailLabel = std::make_shared<Label>();
  connectOutlet("nameLabel", nameLabel);
  connectOutlet("detailLabel", detailLabel);
}

void FileChooserCell::configure(const FolderEntry& entry, bool photo, const std::optional<std::string>& problem) {
  nameLabel->setText(entry.name);
  // A problem takes the place of the size, for a folder too; a folder without one shows no detail.
  detailLabel->setText(problem ? *problem : entry.isFolder ? "" : formattedFileSize(entry.size));
  setProperty("refused", problem.has_value());
  setProperty("symbol", std::string(entry.isFolder ? "folder" : photo ? "photo" : "file"));
  setAccessoryType(entry.isFolder ? TableViewCellAccessoryType::disclosureIndicator
                                  : TableViewCellAccessoryType::none);
}
