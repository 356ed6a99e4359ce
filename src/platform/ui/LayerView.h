#pragma once

#include <memory>
#include <vector>

#include "CaptureTypes.h"
#include "CaptureVideoPreviewLayer.h"
#include "View.h"

// A view whose layer hosts live layers (the camera preview). The renderer
// draws the sublayers' pictures inside the view and reports the view's size
// back through setBounds(), which is when the owning screen lays out.
// Main queue.
class LayerView : public View {
 public:
  std::string kind() const override { return "LayerView"; }

  void addSublayer(std::shared_ptr<CaptureVideoPreviewLayer> layer);
  const std::vector<std::shared_ptr<CaptureVideoPreviewLayer>>& sublayers() const { return sublayers_; }

  // In points, origin 0; zero until the renderer has laid the view out.
  LayerRect bounds() const { return bounds_; }
  void setBounds(LayerRect bounds);

 private:
  std::vector<std::shared_ptr<CaptureVideoPreviewLayer>> sublayers_;
  LayerRect bounds_;
};
