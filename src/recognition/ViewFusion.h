#pragma once

#include <vector>

#include "Pupkin.h"

// How the answers of several views of one picture become one answer. Pure
// functions; any thread.

enum class ViewPooling {
  // The mean of the probabilities: views that disagree flatten even a sure
  // answer, so a purebred seen clearly can fall under the breed line.
  mean,
  // The mean of the log-probabilities (a normalised weighted geometric mean)
  // at a temperature: a class every view finds likely keeps its weight,
  // one a single view favours loses it.
  logMean,
};

// One view's answer and how much it counts (any weight >= 0; views of weight
// 0 are left out).
struct WeightedAnswer {
  std::vector<Pupkin> answer;
  double weight = 1;
};

// The pooled answer, most confident first (equals in the order first met):
// the weighted mean of the views' probabilities, or their weighted log mean
// made to sum to 1 over the labels the views name. A label a view lacks counts as
// 0 in the mean and as the smallest probability that view gives in the log
// mean (where 0 would let one view veto a class). `temperature` divides the pooled
// log-probabilities (1: as they are; above 1 flatter, below 1 sharper); the
// mean pooling ignores it. Empty when no view counts.
std::vector<Pupkin> pooledAnswer(const std::vector<WeightedAnswer>& views, ViewPooling pooling, double temperature = 1);
