#pragma once

#include <memory>
#include <string>

#include "BreedComparison.h"
#include "Controls.h"
#include "TableViewCell.h"

// One trait of two breeds side by side: the caption, both values and a
// note on how they differ. Its "difference" property ("same", "different",
// "leftMore", "rightMore", "none") lets the layout mark the line and the
// larger side. Main queue; owned by the table.
class BreedComparisonCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "BreedComparisonCell";

  BreedComparisonCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<Label> captionLabel;
  std::shared_ptr<Label> leftLabel;
  std::shared_ptr<Label> rightLabel;
  std::shared_ptr<Label> noteLabel;

  void configure(const ComparisonLine& line);
  std::string difference() const { return stringProperty("difference"); }

 protected:
  void loadView() override;
};
