/*
 * Keeps a marker's box in four named properties of the button rather than in fields.
 */
#include "DogMarker.h"

#include <variant>

namespace {

// A value that holds no double reads as 0.
double number(const PropertyValue& value) {
  const double* held = std::get_if<double>(&value);
  return held ? *held : 0;
}

}  // namespace

DogMarker::Box DogMarker::box() const {
  return {number(property("boxLeft")), number(property("boxTop")), number(property("boxWidth")),
          number(property("boxHeight"))};
}

void DogMarker::setBox(const Box& box) {
  setProperty("boxLeft", box.left);
  setProperty("boxTop", box.top);
  setProperty("boxWidth", box.width);
  setProperty("boxHeight", box.height);
}
