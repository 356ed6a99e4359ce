#pragma once

#include <memory>

#include "Controls.h"
#include "PupkinDetails.h"
#include "TableViewCell.h"

// The result screen's row for a confident result: the breed's texts from
// the breed table, one label each, exactly as the table holds them (the
// captions belong to the layout). Keeps no state beyond its labels. Main
// queue; owned by the table.
class BreedDetailCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "BreedDetailCell";

  BreedDetailCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<Label> descriptionLabel;
  std::shared_ptr<Label> personalityLabel;
  std::shared_ptr<Label> heightLabel;
  std::shared_ptr<Label> weightLabel;
  std::shared_ptr<Label> lifeSpanLabel;
  std::shared_ptr<Label> litterSizeLabel;
  std::shared_ptr<Label> originLabel;

  void configure(const PupkinDetails& details);

 protected:
  void loadView() override;
};
