/*
 * Reads `inset` back from the property store, giving 0.0 unless a double is stored.
 */
#include "SnapshotView.h"

double SnapshotView::inset() const {
  const auto& value = property("inset");
  return std::holds_alternative<double>(value) ? std::get<double>(value) : 0.0;
}
