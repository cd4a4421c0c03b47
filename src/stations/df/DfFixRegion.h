// SPDX-License-Identifier: GPL-3.0-or-later
// A DF fix's regions: the likelihood sampled on a grid about the peak, the
// 95% ellipse with the sampled region's second moments and area, and the
// outlines of the 50% and 95% regions.
#pragma once

#include <cstddef>
#include <vector>

#include "stations/df/DfFixModel.h"
#include "stations/df/DfFixParts.h"

namespace tarvik::dffix {

// The grid's cells are stored row by row.
std::size_t CellIndex(int i, int j, int size);

// A grid's cells as points of the plane, and its density between them.
class TGridView {
 public:
  explicit TGridView(const TDfGrid& g) : m_g(g) {}
  double CellU() const { return 2 * m_g.HalfU / (m_g.Size - 1); }
  double CellV() const { return 2 * m_g.HalfV / (m_g.Size - 1); }
  TPoint PointAt(double i, double j) const;
  // Bilinear log density at a plane point; minus infinity off the grid.
  double LogAt(TPoint p) const;

 private:
  const TDfGrid& m_g;
};

// The log densities at the edges of the highest-density regions holding each
// of `masses` (rising fractions) of the sampled likelihood.
std::vector<double> MassLevels(const std::vector<double>& logDensity, const std::vector<double>& masses);

// Fills the grid's densities and levels. False when the 95% region reaches
// the grid's edge: the grid was too small.
bool SampleGrid(const TLikelihood& ll, TDfGrid& g);

// Lays the grid along the peak's axes, six standard deviations each way, and
// samples it, widening it a few times while the 95% region reaches its edge
// or much mass lies along it. False when the 95% region still reaches the
// edge: the reports bound the position only loosely.
bool LayGrid(const TLikelihood& ll, const TPlane& plane, TPoint peak, const TEigen& axes, TDfGrid& g);

struct TEllipse {
  double SemiMajorMiles = 0.0, SemiMinorMiles = 0.0;
  double OrientationDeg = 0.0;  // the major axis, clockwise from true north, 0..180
};

// The ellipse with the second moments of the sampled likelihood and the area
// of its 95% region.
TEllipse EllipseOf(const TDfGrid& g);

// The region's outline: rays from `from`, each to its outermost crossing of
// the level, refined by bisection.
std::vector<TPoint> Outline(const TDfGrid& g, TPoint from, double level);

double RingArea(const std::vector<TPoint>& ring);

// The 50% then the 95% region, traced from the fix.
std::vector<TDfRegion> RegionsOf(const TDfGrid& g, const TPlane& plane, TPoint fix);

// The likelihood's contours for a heat picture, kDfHeatPercents outermost first.
std::vector<TDfRegion> HeatOf(const TDfGrid& g, const TPlane& plane, TPoint fix);

}  // namespace tarvik::dffix
