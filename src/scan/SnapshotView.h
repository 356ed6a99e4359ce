#pragma once

#include "Controls.h"

// A still picture of another view, laid over it; `inset` grows it past the
// view's bounds on every side (points), for the zoom-out of the camera
// picture when a scan opens. Main queue.
class SnapshotView : public ImageView {
 public:
  std::string kind() const override { return "SnapshotView"; }
  double inset() const;
  void setInset(double inset) { setProperty("inset", inset); }
};
