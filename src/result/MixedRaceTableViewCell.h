#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "MixedRaceTableViewCellDelegate.h"
#include "Pupkin.h"
#include "PupkinRepository.h"
#include "TableViewCell.h"

// The result screen's row for a mixed breed: the most likely breeds with
// their percentages, as one line of text (what a screen reader says) and as
// bars, and a button per breed of the breed table that leads to its page
// (through the delegate). Keeps no state beyond its views and the breeds its
// buttons stand for. Main queue; owned by the table.
class MixedRaceTableViewCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "MixedRaceTableViewCell";

  MixedRaceTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<Label> topBreedsLabel;
  // One per listed breed that the table has, in order ("breedButton0" ...);
  // the rest hidden.
  std::array<std::shared_ptr<Button>, 5> breedButtons;
  // One bar per listed breed, highest first ("breedBar0" ...): filled to the
  // breed's confidence, with its name and percentage in the labels of the
  // same index ("breedBarNameLabel0", "breedBarPercentLabel0" ...); the rest
  // hidden.
  std::array<std::shared_ptr<ProgressView>, 5> breedBars;
  std::array<std::shared_ptr<Label>, 5> breedBarNameLabels;
  std::array<std::shared_ptr<Label>, 5> breedBarPercentLabels;
  std::weak_ptr<MixedRaceTableViewCellDelegate> delegate;

  // Shows `breeds` in the order given, named from the breed table.
  void configure(const std::vector<Pupkin>& breeds);
  // The breed of button `index` was tapped: tells the delegate, if any.
  void breedTapped(std::size_t index);

  // "Name (52.3%)" per breed, joined by ", ": the table's name when the
  // breed has an entry (even an empty one), else its identifier; names and
  // percentages as the user's language writes them.
  static std::string topBreedsText(const std::vector<Pupkin>& breeds, const PupkinRepository& repository);
  // "52.3%": one decimal, written as the user's language writes it ("52,3 %"
  // in German), whatever the C library's locale.
  static std::string percentageText(double confidence);

 protected:
  void loadView() override;

 private:
  void showBars(const std::vector<Pupkin>& breeds, const std::vector<std::string>& names);

  std::array<std::string, 5> buttonBreeds_;
};
