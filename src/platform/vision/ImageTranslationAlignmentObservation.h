#pragma once

// A 2-D affine transform as the platform spells it: x' = a·x + c·y + tx,
// y' = b·x + d·y + ty.
struct AlignmentTransform {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;
};

// The answer of a translational registration: how far the target frame's
// picture moved relative to the reference frame.
//
// Units and signs: pixels of the full-size frames; x grows to the right, y
// downwards. A detail at (x, y) in the reference appears at (x + tx, y + ty)
// in the target, so a camera panning right (picture sliding left) gives a
// negative tx. The transform is a pure translation (a = d = 1, b = c = 0).
struct ImageTranslationAlignmentObservation {
  AlignmentTransform alignmentTransform;
  // Height of the correlation peak, 0 to 1: how clearly one shift explains the
  // pair. Informational; a low value still reports the best shift found.
  double confidence = 0;
};
