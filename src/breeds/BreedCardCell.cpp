/*
 * Creates the three labels of a card and fills them either from a breed or from given texts, with
 * the symbol kept as a property beside them.
 */
#include "BreedCardCell.h"

#include "LocalizedBreedName.h"

void BreedCardCell::loadView() {
  nameLabel = std::make_shared<Label>();
  originLabel = std::make_shared<Label>();
  sizeLabel = std::make_shared<Label>();
  connectOutlet("nameLabel", nameLabel);
  connectOutlet("originLabel", originLabel);
  connectOutlet("sizeLabel", sizeLabel);
}

void BreedCardCell::configure(const BreedSummary& breed) {
  nameLabel->setText(localizedBreedName(breed.name()));
  originLabel->setText(breed.details.origin);
  sizeLabel->setText(breed.size ? localizedSizeGroupName(*breed.size) : "");
  // Table cells are reused, so the symbol of an earlier extra row has to be cleared here.
  setProperty("symbol", std::string());
}

void BreedCardCell::configure(const std::string& title, const std::string& detail, const std::string& symbol) {
  nameLabel->setText(title);
  originLabel->setText(detail);
  sizeLabel->setText("");
  setProperty("symbol", symbol);
}
