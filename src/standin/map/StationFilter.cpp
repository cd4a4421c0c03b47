// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationFilter.h"

#include <cmath>

#include "aprs/APRSParser.h"
#include "geo/Geodesy.h"
#include "text/Units.h"

namespace standin {

namespace {

constexpr double kKmPerMile = 1.609344;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMinKmPerDegreeOfLatitude = 110.5;

}  // namespace

TStationKind KindOf(char symbolTable, char symbolCode, bool isObjectOrItem) {
  if (isObjectOrItem) return TStationKind::Object;
  if (symbolCode == '#') return TStationKind::Digi;
  // The ampersand counts as an IGate only outside the primary table '/'.
  if (symbolCode == '&' && symbolTable != '/') return TStationKind::IGate;
  if (symbolCode == '_') return TStationKind::Weather;
  if (aprs::IsMobileSymbol(symbolTable, symbolCode)) return TStationKind::Mobile;
  return TStationKind::Other;
}

bool HeardViaInternet(std::string_view header) {
  const std::string_view path = aprs::PathOfHeader(header);
  if (aprs::ScanPath(path).ViaInternet) return true;
  // A "qA" counts only where it begins a path element: at the start or right after a comma, as in
  // "WIDE1-1,qAR,X".
  for (std::size_t at = path.find("qA"); at != std::string_view::npos; at = path.find("qA", at + 1))
    if (at == 0 || path[at - 1] == ',') return true;
  return false;
}

bool HeardViaInternet(const THeardStation& heard) {
  switch (heard.Via) {
    case THeardVia::Radio: return false;
    case THeardVia::Internet: return true;
    // A feed that cannot tell how it heard the station falls through to the path of its header.
    case THeardVia::FromPath: break;
  }
  return HeardViaInternet(heard.Header());
}

bool FilterShows(const TMapFilter& filter, const TMapStation& station, const THeardStation& heard, double now,
                 const std::optional<TOwnPosition>& own) {
  if (!filter.Shows(station.Kind)) return false;
  if (!(station.ViaInternet ? filter.Internet : filter.Radio)) return false;
  // A maximum age of 0 means no limit; 30 minutes rules out anything last heard more than 1800
  // seconds before `now`.
  if (filter.MaxAgeMinutes > 0 && now - station.HeardAt > filter.MaxAgeMinutes * kSecondsPerMinute) return false;
  if (filter.WithinKm > 0 && own && station.HasPosition) {
    // A degree of latitude is never less than 110.5 km: most stations are
    // ruled out before any trigonometry.
    if (std::abs(heard.Latitude - own->Latitude) * kMinKmPerDegreeOfLatitude > filter.WithinKm) return false;
    const double km =
        tarvik::GreatCircleMiles(own->Latitude, own->Longitude, heard.Latitude, heard.Longitude) * kKmPerMile;
    if (km > filter.WithinKm) return false;
  }
  return true;
}

}  // namespace standin
