#pragma once

#include <memory>
#include <string>

#include "BreedCatalog.h"
#include "Controls.h"
#include "TableViewCell.h"

// A breed in the breed browser's list: its name, where it comes from and
// its size group, on a card without a picture. Main queue; owned by the table.
class BreedCardCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "BreedCardCell";

  BreedCardCell(TableViewCellStyle style, std::string reuseIdentifier)
      : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {}

  std::shared_ptr<Label> nameLabel;
  std::shared_ptr<Label> originLabel;
  std::shared_ptr<Label> sizeLabel;

  void configure(const BreedSummary& breed);
  // A row that is no breed of the table ("Mixed / don't know", a typed
  // name): `symbol` takes the place of the name's initial.
  void configure(const std::string& title, const std::string& detail, const std::string& symbol);
  std::string symbol() const { return stringProperty("symbol"); }

 protected:
  void loadView() override;
};
