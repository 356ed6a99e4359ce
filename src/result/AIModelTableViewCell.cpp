#include "AIModelTableViewCell.h"

#include "DispatchQueue.h"
#include "Localized.h"

void AIModelTableViewCell::loadView() {
  buttonBGView = std::make_shared<View>();
  AIImageView = std::make_shared<ImageView>();
  insightsLabel = std::make_shared<Label>();
  insightsLabel->setText(localized("AIModelTableViewCell", "Get AI Insights"));
  activityIndicator = std::make_shared<ActivityIndicator>();
  overlayView = std::make_shared<View>();
  connectOutlet("buttonBGView", buttonBGView);
  connectOutlet("AIImageView", AIImageView);
  connectOutlet("insightsLabel", insightsLabel);
  connectOutlet("activityIndicator", activityIndicator);
  connectOutlet("overlayView", overlayView);
  connectAction("buttonTapped", &AIModelTableViewCell::buttonTapped);
}

void AIModelTableViewCell::configure(bool isGenerating) {
  if (!overlayView) return;  // a row made in code has nothing to show
  // One recogniser: the phone lets only one of several equal tap recognisers
  // fire, so attaching one per configuration would not add taps there, and
  // must not here either.
  if (!overlayView->hasTapGestureRecognizer()) {
    std::weak_ptr<AIModelTableViewCell> weak = std::static_pointer_cast<AIModelTableViewCell>(shared_from_this());
    overlayView->addTapGestureRecognizer([weak] {
      if (auto self = weak.lock()) self->buttonTapped();
    });
  }
  AIImageView->setHidden(isGenerating);
  insightsLabel->setHidden(isGenerating);
  activityIndicator->setHidden(!isGenerating);
  // Hidden, the spinner shows nothing; running it always keeps the looks
  // down to one switch.
  activityIndicator->startAnimating();
}

void AIModelTableViewCell::buttonTapped() {
  if (auto target = delegate.lock()) target->didTapGenerateInsights();
}

void AIModelTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  std::weak_ptr<AIModelTableViewCell> weak = std::static_pointer_cast<AIModelTableViewCell>(shared_from_this());
  DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock()) self->applyGradient();
  });
}

void AIModelTableViewCell::applyGradient() {
  if (!buttonBGView) return;
  // One layer, replaced on every pass; the renderer sizes it to the view's
  // bounds, so it fills the button area at any size.
  buttonBGView->setGradientLayer(GradientLayer{Color::purple(), Color::systemPink(), 0, 0.5, 1, 0.5});
  buttonBGView->setClipsToBounds(true);
}
