#pragma once

#include <string>

#include "Controls.h"

// One dog's mark on the result screen of a photo with several: its numbered
// box over the photo, or its tab in the row that switches between the dogs.
// A button (a tap selects the dog; `selected` marks the one shown) that also
// says where the dog stands, as shares of the photo's width and height, so
// the box follows the photo at whatever size it is drawn, and what a screen
// reader calls the dog. Main queue; owned by the DogPicker.
class DogMarker : public Button {
 public:
  // "Dog 2 of 2: Rottweiler".
  std::string accessibleName() const { return stringProperty("accessibleName"); }
  void setAccessibleName(std::string name) { setProperty("accessibleName", std::move(name)); }

  // Shares of the photo, 0 to 1: "boxLeft", "boxTop", "boxWidth", "boxHeight".
  struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
  };
  Box box() const;
  void setBox(const Box& box);
};
