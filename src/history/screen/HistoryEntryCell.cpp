/*
 * Fills a history row from a ready-made Content and passes its delete button on to the delegate.
 * The row remembers only the entry's id, which configure sets and deleteTapped hands over, so it
 * never touches the history itself.
 */
#include "HistoryEntryCell.h"

#include "Localized.h"

void HistoryEntryCell::loadView() {
  thumbnailView = std::make_shared<ImageView>();
  nameLabel = std::make_shared<Label>();
  otherDogsLabel = std::make_shared<Label>();
  dateLabel = std::make_shared<Label>();
  sourceLabel = std::make_shared<Label>();
  correctionLabel = std::make_shared<Label>();
  deleteButton = std::make_shared<Button>();
  deleteButton->setTitle(localized("HistoryEntryCell", "Delete"));
  connectOutlet("thumbnailView", thumbnailView);
  connectOutlet("nameLabel", nameLabel);
  connectOutlet("otherDogsLabel", otherDogsLabel);
  connectOutlet("dateLabel", dateLabel);
  connectOutlet("sourceLabel", sourceLabel);
  connectOutlet("correctionLabel", correctionLabel);
  connectOutlet("deleteButton", deleteButton);
  connectAction("deleteTapped", &HistoryEntryCell::deleteTapped, deleteButton);
}

// Rows are reused, so each call sets every field and both hidden flags; skipping an empty one
// would leave the previous entry's text showing.
void HistoryEntryCell::configure(const Content& content) {
  // Stored before the outlet check, so that a row without a layout still reports the right entry.
  entryID_ = content.entryID;
  if (!nameLabel) return;  // a row made in code has nothing to show
  thumbnailView->setImage(content.thumbnail);
  nameLabel->setText(content.name);
  otherDogsLabel->setText(content.otherDogs);
  otherDogsLabel->setHidden(content.otherDogs.empty());
  dateLabel->setText(content.date);
  sourceLabel->setText(content.source);
  correctionLabel->setText(content.correction);
  correctionLabel->setHidden(content.correction.empty());
}

void HistoryEntryCell::deleteTapped() {
  // The listener may reload the table and so release this row while its method is still running;
  // the extra reference keeps it alive until the end.
  auto keepAlive = shared_from_this();
  if (auto listener = delegate.lock()) listener->didTapDelete(entryID_);
}
