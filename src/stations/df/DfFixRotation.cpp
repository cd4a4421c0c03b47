// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfFixRotation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvik::dffix {

namespace {

constexpr int kMinBearings = 4;
constexpr int kIterations = 6;
constexpr double kMinScale = 0.5;  // the class: half its bound to the bound
constexpr double kMaxScale = 1.0;

using TMatrix = std::array<std::array<double, 3>, 3>;

// The inverse of a symmetric 3 by 3 matrix; false when it is singular.
bool Invert(const TMatrix& a, TMatrix& inv) {
  const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  if (!(std::abs(det) > 1e-300)) return false;
  inv[0] = {c00 / det, (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det, (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det};
  inv[1] = {c01 / det, (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det, (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det};
  inv[2] = {c02 / det, (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det, (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det};
  return true;
}

}  // namespace

TRotation CommonRotation(const TLikelihood& ll, TPoint fix, double scale) {
  TRotation out;
  double x = fix.X, y = fix.Y, turn = 0.0;  // turn in radians
  TMatrix info{};
  double squares = 0;
  for (int it = 0; it < kIterations; ++it) {
    info = {};
    std::array<double, 3> score{};
    squares = 0;
    out.Bearings = 0;
    for (const TBearing& b : ll.Bearings) {
      const double dx = x - b.At.X, dy = y - b.At.Y;
      const double d2 = std::max(dx * dx + dy * dy, kHunterVariance);
      const double variance = b.Variance + kHunterVariance / d2;  // at a scale of 1
      const double e = std::remainder(b.PlaneDeg * kRadiansPerDegree - std::atan2(dx, dy) - turn, 2 * kPi);
      if (e * e > kDfFlagSigmas * kDfFlagSigmas * scale * scale * variance) continue;
      const std::array<double, 3> g = {dy / d2, -dx / d2, 1.0};
      for (std::size_t i = 0; i < 3; ++i) {
        score[i] += g[i] * e / variance;
        for (std::size_t j = 0; j < 3; ++j) info[i][j] += g[i] * g[j] / variance;
      }
      squares += e * e / variance;
      ++out.Bearings;
    }
    TMatrix inv{};
    if (out.Bearings < kMinBearings || !Invert(info, inv)) return {0.0, 0.0, out.Bearings};
    for (std::size_t i = 0; i < 3; ++i) {
      const double step = inv[i][0] * score[0] + inv[i][1] * score[1] + inv[i][2] * score[2];
      (i == 0 ? x : i == 1 ? y : turn) += step;
    }
    if (it == kIterations - 1) {
      const double left = std::clamp(std::sqrt(squares / (out.Bearings - 3)), kMinScale, kMaxScale);
      out.Deg = turn * kDegreesPerRadian;
      out.SigmaDeg = left * std::sqrt(std::max(inv[2][2], 0.0)) * kDegreesPerRadian;
    }
  }
  return out;
}

}  // namespace tarvik::dffix
