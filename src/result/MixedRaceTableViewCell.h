#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Pupkin.h"
#include "PupkinRepository.h"
#include "TableViewCell.h"

// The result screen's row for a mixed breed: the most likely breeds with
// their percentages, as one line of text. Keeps no state beyond its label.
// Main queue; owned by the table.
class MixedRaceTableViewCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "MixedRaceTableViewCell";

  MixedRaceTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<Label> topBreedsLabel;

  // Shows `breeds` in the order given, named from the breed table.
  void configure(const std::vector<Pupkin>& breeds);

  // "Name (52.3%)" per breed, joined by ", ": the table's name when the
  // breed has an entry (even an empty one), else its identifier; always a
  // decimal point, whatever the user's locale.
  static std::string topBreedsText(const std::vector<Pupkin>& breeds, const PupkinRepository& repository);

 protected:
  void loadView() override;
};
