/*
 * Holds the hosted layers and the last reported size, and mirrors the layer count and the size
 * into view properties.
 */
#include "LayerView.h"

void LayerView::addSublayer(std::shared_ptr<CaptureVideoPreviewLayer> layer) {
  if (!layer) return;
  sublayers_.push_back(std::move(layer));
  setProperty("sublayerCount", static_cast<double>(sublayers_.size()));
}

void LayerView::setBounds(LayerRect bounds) {
  // An unchanged size sets no properties.
  if (bounds == bounds_) return;
  bounds_ = bounds;
  setProperty("boundsWidth", bounds.width);
  setProperty("boundsHeight", bounds.height);
}
