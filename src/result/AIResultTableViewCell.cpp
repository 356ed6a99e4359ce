/*
 * Builds the views of a generated profile row and fills them from a DogFacts. loadView makes the
 * labels, wraps each in its own vertical stack and registers the views by name, so configure only
 * has to replace texts. The button's tap travels the other way, through generateAgainTapped to the
 * delegate. Nothing of the facts is kept outside the labels.
 */
#include "AIResultTableViewCell.h"

#include "Localized.h"

void AIResultTableViewCell::loadView() {
  containerView = std::make_shared<View>();
  descriptionLabel = std::make_shared<Label>();
  homeAndOwnerLabel = std::make_shared<Label>();
  dietLabel = std::make_shared<Label>();
  healthLabel = std::make_shared<Label>();
  exerciseLabel = std::make_shared<Label>();
  funnyDetailLabel = std::make_shared<Label>();
  // Takes a label that already exists, so the six labels have to be made before the first call.
  auto section = [](const std::shared_ptr<Label>& label) {
    auto stack = std::make_shared<StackView>(LayoutAxis::vertical);
    stack->setSpacing(4);
    stack->addArrangedSubview(label);
    return stack;
  };
  descriptionStackView = section(descriptionLabel);
  homeAndOwnerStackView = section(homeAndOwnerLabel);
  dietStackView = section(dietLabel);
  healthStackView = section(healthLabel);
  exerciseStackView = section(exerciseLabel);
  detailStackView = section(funnyDetailLabel);
  generateAgainButton_ = std::make_shared<Button>();
  generateAgainButton_->setTitle(localized("AIResultTableViewCell", "Generate Again"));

  connectOutlet("containerView", containerView);
  connectOutlet("descriptionStackView", descriptionStackView);
  connectOutlet("homeAndOwnerStackView", homeAndOwnerStackView);
  connectOutlet("dietStackView", dietStackView);
  connectOutlet("healthStackView", healthStackView);
  connectOutlet("exerciseStackView", exerciseStackView);
  connectOutlet("detailStackView", detailStackView);
  connectOutlet("descriptionLabel", descriptionLabel);
  connectOutlet("homeAndOwnerLabel", homeAndOwnerLabel);
  connectOutlet("dietLabel", dietLabel);
  connectOutlet("healthLabel", healthLabel);
  connectOutlet("exerciseLabel", exerciseLabel);
  connectOutlet("funnyDetailLabel", funnyDetailLabel);
  connectOutlet("generateAgainButton", generateAgainButton_);
  connectAction("generateAgainTapped", &AIResultTableViewCell::generateAgainTapped, generateAgainButton_);
}

void AIResultTableViewCell::configure(const DogFacts& facts) {
  if (!descriptionLabel) return;  // a row made in code has no labels
  descriptionLabel->setText(facts.description);
  homeAndOwnerLabel->setText(facts.homeAndOwner);
  dietLabel->setText(facts.diet);
  healthLabel->setText(facts.health);
  exerciseLabel->setText(facts.suggestedExercise);
  funnyDetailLabel->setText(facts.funnyDetail);
  // setNeedsLayout has to come first, since layoutIfNeeded acts only on a layout already marked as
  // due.
  setNeedsLayout();
  layoutIfNeeded();
}

void AIResultTableViewCell::generateAgainTapped() {
  // lock() gives a strong reference that keeps the delegate alive until the call returns.
  if (auto target = delegate.lock()) target->didTapGenerateAgain();
}
