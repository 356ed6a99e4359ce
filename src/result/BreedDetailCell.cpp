/*
 * Creates the labels of a breed row, registers each under its outlet name and puts the matching
 * text of a PupkinDetails into it. A reused row shows nothing of the previous breed, because
 * configure writes every label, even with an empty text.
 */
#include "BreedDetailCell.h"

void BreedDetailCell::loadView() {
  descriptionLabel = std::make_shared<Label>();
  personalityLabel = std::make_shared<Label>();
  heightLabel = std::make_shared<Label>();
  weightLabel = std::make_shared<Label>();
  lifeSpanLabel = std::make_shared<Label>();
  litterSizeLabel = std::make_shared<Label>();
  originLabel = std::make_shared<Label>();
  connectOutlet("descriptionLabel", descriptionLabel);
  connectOutlet("personalityLabel", personalityLabel);
  connectOutlet("heightLabel", heightLabel);
  connectOutlet("weightLabel", weightLabel);
  connectOutlet("lifeSpanLabel", lifeSpanLabel);
  connectOutlet("litterSizeLabel", litterSizeLabel);
  connectOutlet("originLabel", originLabel);
}

void BreedDetailCell::configure(const PupkinDetails& details) {
  // A row made in code has no labels to fill.
  auto set = [](const std::shared_ptr<Label>& label, const std::string& text) {
    // Each label is tested on its own, so a missing one is passed over and the others still get
    // their texts.
    if (label) label->setText(text);
  };
  set(descriptionLabel, details.description);
  set(personalityLabel, details.personality);
  set(heightLabel, details.height);
  set(weightLabel, details.weight);
  set(lifeSpanLabel, details.lifeSpan);
  set(litterSizeLabel, details.litterSize);
  set(originLabel, details.origin);
}
