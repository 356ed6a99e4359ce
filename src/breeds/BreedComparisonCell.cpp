/*
 * Builds the four labels of a comparison row and fills them from one trait line. loadView must
 * have run before configure, which uses the labels without a check; the verdict goes into a
 * property as a word rather than into a label.
 */
#include "BreedComparisonCell.h"

namespace {

const char* differenceName(ComparisonLine::Difference difference) {
  switch (difference) {
    case ComparisonLine::Difference::same: return "same";
    case ComparisonLine::Difference::different: return "different";
    case ComparisonLine::Difference::leftMore: return "leftMore";
    case ComparisonLine::Difference::rightMore: return "rightMore";
    case ComparisonLine::Difference::notCompared: break;
  }
  return "none";
}

}  // namespace

void BreedComparisonCell::loadView() {
  captionLabel = std::make_shared<Label>();
  leftLabel = std::make_shared<Label>();
  rightLabel = std::make_shared<Label>();
  noteLabel = std::make_shared<Label>();
  connectOutlet("captionLabel", captionLabel);
  connectOutlet("leftLabel", leftLabel);
  connectOutlet("rightLabel", rightLabel);
  connectOutlet("noteLabel", noteLabel);
}

void BreedComparisonCell::configure(const ComparisonLine& line) {
  captionLabel->setText(line.caption);
  leftLabel->setText(line.left);
  rightLabel->setText(line.right);
  noteLabel->setText(line.note);
  // Set either way, so a cell that is filled again shows its note once there is one.
  noteLabel->setHidden(line.note.empty());
  setProperty("difference", std::string(differenceName(line.difference)));
}
