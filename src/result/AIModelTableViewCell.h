#pragma once

#include <memory>

#include "AIModelTableViewCellDelegate.h"
#include "Controls.h"
#include "TableViewCell.h"

// The offer of a written breed profile: a purple-to-pink button area with a
// picture and a caption, or a spinner while the profile is being written.
// Keeps no generation state: the screen picks the look each time it
// configures the row. Main queue; owned by the table.
class AIModelTableViewCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "AIModelTableViewCell";

  AIModelTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<View> buttonBGView;
  std::shared_ptr<ImageView> AIImageView;
  std::shared_ptr<Label> insightsLabel;
  std::shared_ptr<ActivityIndicator> activityIndicator;
  std::shared_ptr<View> overlayView;
  std::weak_ptr<AIModelTableViewCellDelegate> delegate;

  // The idle look (picture and caption) or the generating look (spinner).
  void configure(bool isGenerating);
  // A tap on the offer: tells the delegate, if there still is one.
  void buttonTapped();

 protected:
  void loadView() override;
  // Base layout, then the gradient, a turn of the main queue later.
  void layoutSubviews() override;

 private:
  void applyGradient();
};
