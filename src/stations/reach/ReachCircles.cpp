// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/reach/ReachCircles.h"

#include "stations/circles/CircleExport.h"

namespace tarvik {

void PlotReachCircles(TMapSource& host, const std::vector<TCoverageRow>& rows,
                      const std::function<void(const TCoverageRow&)>& onDraw) {
  const TGeoBounds bounds = ReadMapBounds(host);
  for (const TCoverageRow& row : rows) {
    // The map bounds are read once before the loop; a row with no reach, or with its station
    // outside the bounds, gets no circle and no onDraw call.
    if (!row.ReachMiles || !bounds.Contains(row.Latitude, row.Longitude)) continue;
    aprs::TAprsPacket reach;  // a station with the reach as its range and no direction
    reach.Position.Latitude.Value = row.Latitude;
    reach.Position.Longitude.Value = row.Longitude;
    // The reach in miles becomes the packet's range, so PlotRangeCircle draws it as it draws a
    // range circle, in the reach colour.
    reach.Capabilities.Range = static_cast<float>(*row.ReachMiles);
    if (onDraw) onDraw(row);
    PlotRangeCircle(host, reach, kColorReach, true, kClassPenWidth);
  }
}

}  // namespace tarvik
