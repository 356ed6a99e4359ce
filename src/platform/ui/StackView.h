#pragma once

#include <memory>
#include <vector>

#include "View.h"

enum class LayoutAxis { horizontal, vertical };

// A view that lines its arranged views up along one axis. The layout draws
// the arrangement; the stack only says what is in it and in which order.
// Main queue.
class StackView : public View {
 public:
  explicit StackView(LayoutAxis axis = LayoutAxis::vertical);
  std::string kind() const override { return "StackView"; }

  LayoutAxis axis() const;
  void setAxis(LayoutAxis axis);
  double spacing() const;
  void setSpacing(double spacing) { setProperty("spacing", spacing); }

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  void addArrangedSubview(std::shared_ptr<View> view);

 private:
  std::vector<std::shared_ptr<View>> arranged_;
};
