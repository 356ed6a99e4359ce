#pragma once

#include <memory>

#include "AIResultTableViewCellDelegate.h"
#include "Controls.h"
#include "DogFacts.h"
#include "StackView.h"
#include "TableViewCell.h"

// A generated breed profile in six titled sections, with a control to ask
// for a new version. The section titles belong to the layout; the texts are
// the model's, shown as plain text. Main queue; owned by the table.
class AIResultTableViewCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "AIResultTableViewCell";

  AIResultTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<View> containerView;
  std::shared_ptr<StackView> descriptionStackView;
  std::shared_ptr<StackView> homeAndOwnerStackView;
  std::shared_ptr<StackView> dietStackView;
  std::shared_ptr<StackView> healthStackView;
  std::shared_ptr<StackView> exerciseStackView;
  std::shared_ptr<StackView> detailStackView;
  std::shared_ptr<Label> descriptionLabel;
  std::shared_ptr<Label> homeAndOwnerLabel;
  std::shared_ptr<Label> dietLabel;
  std::shared_ptr<Label> healthLabel;
  std::shared_ptr<Label> exerciseLabel;
  std::shared_ptr<Label> funnyDetailLabel;
  std::weak_ptr<AIResultTableViewCellDelegate> delegate;

  // Fills the six labels, then lays the row out at once so its height
  // follows the new texts. An empty text leaves its section in place.
  void configure(const DogFacts& facts);
  // The regenerate control: tells the delegate, if there still is one.
  void generateAgainTapped();

 protected:
  void loadView() override;

 private:
  std::shared_ptr<Button> generateAgainButton_;
};
