#pragma once

#include <string>

#include "Controls.h"

// A button that stands for one choice of a filter and shows whether it is
// the chosen one. Main queue.
class FilterChip : public Button {
 public:
  explicit FilterChip(std::string title) {
    setTitle(std::move(title));
    setSelected(false);
  }
};
