// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfDirections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/Geodesy.h"
#include "text/Units.h"

namespace tarvik {

std::optional<TDfDirections> DfDirectionsFrom(double lat, double lon, const TDfFix& fix) {
  if (!fix.HasFix) return std::nullopt;
  TDfDirections d;
  d.BearingToFix = InitialBearing(lat, lon, fix.Lat, fix.Lon);
  d.MilesToFix = GreatCircleMiles(lat, lon, fix.Lat, fix.Lon);
  d.BearingToFar = d.BearingToFix;
  d.MilesToFar = d.MilesToFix;
  for (const TDfRegion& region : fix.Regions) {
    if (region.Level != 95) continue;
    for (const TLonLat& p : region.Ring) {
      const double miles = GreatCircleMiles(lat, lon, p.Lat, p.Lon);
      if (miles <= d.MilesToFar) continue;
      d.MilesToFar = miles;
      d.BearingToFar = InitialBearing(lat, lon, p.Lat, p.Lon);
    }
  }
  return d;
}

TDfFixState DfFixStateAt(const TDfFix* fix, aprs::TDateTime now) {
  if (fix == nullptr || !fix->HasFix) return TDfFixState::NoFix;
  aprs::TDateTime newest = 0.0;
  for (const TDfUsed& used : fix->Used) newest = std::max(newest, used.Report.Time);
  return (now - newest) * units::kMinutesPerDay > kDfStaleMinutes ? TDfFixState::Stale : TDfFixState::Fresh;
}

std::string DfDirectionsText(const TDfDirections& d) {
  constexpr std::size_t kLine = 96;
  char text[kLine];
  std::snprintf(text, sizeof text, "to the fix %.0f° %.1f mi, far edge of the 95%% region %.0f° %.1f mi",
                std::fmod(std::round(d.BearingToFix), 360.0), d.MilesToFix,
                std::fmod(std::round(d.BearingToFar), 360.0), d.MilesToFar);
  return text;
}

}  // namespace tarvik
