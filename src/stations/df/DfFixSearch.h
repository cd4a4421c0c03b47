// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a DF fix's peak: how widely the bearings cross, where the
// search starts, the climb to the likelihood's maximum and the covariance of
// the peak it finds.
#pragma once

#include <optional>
#include <vector>

#include "stations/df/DfFixModel.h"

namespace tarvik::dffix {

// The widest angle between two bearing lines, degrees (0..90).
double WidestCrossing(const std::vector<TBearing>& bearings);

// Stansfield's weighted crossing of the bearing lines, reweighted by range a
// few times. Nothing when the lines do not cross.
std::optional<TPoint> WeightedCrossing(const std::vector<TBearing>& bearings);

// Where the search starts: the weighted crossing, the crossings of pairs of
// bearings ahead of both hunters, and points along each bearing for the omni
// case.
std::vector<TPoint> StartingPoints(const std::vector<TBearing>& bearings);

// Nelder and Mead's simplex on the negative log likelihood, from `start` with
// a first simplex `step` miles wide.
TPoint Maximise(const TLikelihood& ll, TPoint start, double step);

struct TPeak {
  TPoint At;
  double Scale = 0.0;  // miles: the distance from the peak to the nearest hunter, at least the hunter's error
};

// The likelihood's maximum: the best few of `starts` (not empty), each
// climbed twice, the second time finer, and the highest peak kept.
TPeak FindPeak(const TLikelihood& ll, const std::vector<TPoint>& starts);

// The covariance of the likelihood's peak (the inverse of the observed
// information), from central differences `h` miles apart; nothing when the
// peak is not a bounded one.
std::optional<TCovariance> PeakCovariance(const TLikelihood& ll, TPoint p, double h);

}  // namespace tarvik::dffix
