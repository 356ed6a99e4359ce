#pragma once

#include "ShapeFolding.h"

// Internal to the engine: a classifier that computes every class and then
// keeps a window of them (a Slice of the scores, as a model restricted to
// some of its classes ends) computes only the window. The Slice moves back
// through the per-column steps before it (a quantised bias added,
// dequantising) into the matrix product's constant weights, whose columns
// outside the window are dropped. Each column is computed alone, so the
// values kept are the same to the bit. Only a chain whose tensors nothing
// else reads, and that no output names, is changed.
void sliceClassifierColumns(FoldedGraph& graph);
