/*
 * Keeps the stack's axis and spacing as view properties and its arranged views in a vector whose
 * order is the order of arrangement.
 */
#include "StackView.h"

StackView::StackView(LayoutAxis axis) { setAxis(axis); }

LayoutAxis StackView::axis() const {
  return stringProperty("axis") == "horizontal" ? LayoutAxis::horizontal : LayoutAxis::vertical;
}

void StackView::setAxis(LayoutAxis axis) {
  setProperty("axis", std::string(axis == LayoutAxis::horizontal ? "horizontal" : "vertical"));
}

double StackView::spacing() const {
  // A spacing that was not set, or is not held as a double, reads as 0.
  auto* value = std::get_if<double>(&property("spacing"));
  return value ? *value : 0.0;
}

void StackView::addArrangedSubview(std::shared_ptr<View> view) {
  if (!view) return;
  arranged_.push_back(std::move(view));
  setProperty("arrangedCount", static_cast<double>(arranged_.size()));
}
