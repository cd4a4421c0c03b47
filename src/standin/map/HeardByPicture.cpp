// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardByPicture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "geo/Geodesy.h"
#include "text/Text.h"

namespace standin {

namespace {

using tarvik::TNetworkResult;
using tarvik::TNetworkWindow;

constexpr double kKmPerMile = 1.609344;
// The sphere's radius in km times the angle of one minute in radians gives the ground distance one
// minute spans; KmToMinutes divides by it.
constexpr double kKmPerMinute = tarvik::kEarthRadiusMiles * kKmPerMile * tarvik::kRadiansPerMinute;

// Positions are (latitude, longitude) in degrees; the place swaps them to x longitude, y latitude
// in minutes, so latitude 50.5 becomes Y 3030.
std::optional<THeardByPlace> PlaceOf(const TNetworkResult& network, std::string_view call) {
  const auto found = network.Positions.find(call);
  if (found == network.Positions.end()) return std::nullopt;
  const auto [latitude, longitude] = found->second;
  return THeardByPlace{longitude * tarvik::kMinutesPerDegree, latitude * tarvik::kMinutesPerDegree};
}

std::int64_t CountIn(const tarvik::TNetworkEdge& edge, TNetworkWindow window) {
  // Counts is indexed by the window's enumerator value.
  return edge.Counts[static_cast<std::size_t>(window)];
}

// std::lround rounds halves away from zero: 12.5 gives "13 km".
std::string Kilometres(double km) {
  // Whole kilometres: the reach is a percentile of a few dozen stations, not a survey.
  return std::to_string(std::lround(km)) + " km";
}

}  // namespace

double KmToMinutes(double km) { return km / kKmPerMinute; }

THeardByPicture HeardByPictureOf(const TNetworkResult& network, std::string_view station, TNetworkWindow window,
                                 std::optional<THeardByPlace> fallback) {
  THeardByPicture picture;
  picture.Station = text::Upper(station);
  picture.Window = window;
  // The network's own position wins; the map's fallback is used only when the network has none.
  picture.Place = PlaceOf(network, picture.Station);
  if (!picture.Place) picture.Place = fallback;
  const std::string& call = picture.Station;

  // Edges are ordered by From then To: the station's own are one run.
  std::set<std::string, std::less<>> receivers;
  std::vector<THeardByLine> onward;
  for (const tarvik::TNetworkEdge& edge : network.Edges) {
    // Only edges from the station with packets in the window count; a receiver is counted once in
    // Receivers however many such edges name it, while Unplaced counts each edge.
    if (edge.From != call || CountIn(edge, window) <= 0) continue;
    receivers.insert(edge.To);
    const auto to = PlaceOf(network, edge.To);
    if (!to) ++picture.Unplaced;
    // Without the station's own place there are no direct lines, but its receivers are still
    // counted.
    if (!to || !picture.Place) continue;
    picture.Lines.push_back({edge.From, edge.To, *picture.Place, *to, CountIn(edge, window), false});
  }
  picture.Receivers = static_cast<int>(receivers.size());
  // A receiver's onward hops; a hop back to the station is the station
  // hearing its receiver, not where its own packets went.
  for (const tarvik::TNetworkEdge& edge : network.Edges) {
    // Onward hops are taken from every receiver found above, placed or not, but kept only when
    // both of their ends are placed; they follow all the direct lines in Lines.
    if (!receivers.contains(edge.From) || edge.To == call || CountIn(edge, window) <= 0) continue;
    const auto from = PlaceOf(network, edge.From);
    const auto to = PlaceOf(network, edge.To);
    if (!from || !to) continue;
    picture.Lines.push_back({edge.From, edge.To, *from, *to, CountIn(edge, window), true});
  }

  // DirectPoints holds one list per window, indexed like Counts.
  if (const auto points = network.DirectPoints.find(call); points != network.DirectPoints.end())
    for (const tarvik::TDirectPoint& point : points->second[static_cast<std::size_t>(window)])
      picture.Points.push_back(
          {point.Longitude * tarvik::kMinutesPerDegree, point.Latitude * tarvik::kMinutesPerDegree});

  // The first reach for this call and window; one without a measured figure gives no ring.
  const auto reach = std::find_if(network.Reaches.begin(), network.Reaches.end(),
                                  [&](const auto& r) { return r.Call == call && r.Window == window; });
  if (reach != network.Reaches.end() && reach->MeasuredKm) {
    // Centred where the receiver was when it heard; else where it is known to be.
    std::optional<THeardByPlace> centre = picture.Place;
    if (reach->HasPosition)
      centre = THeardByPlace{reach->Longitude * tarvik::kMinutesPerDegree, reach->Latitude * tarvik::kMinutesPerDegree};
    // With neither the hearing position nor the station's place there is no centre and so no ring.
    if (centre) {
      picture.Ring = THeardByRing{*centre, *reach->MeasuredKm, reach->CiLowKm, reach->CiHighKm, reach->Stations};
    }
  }
  return picture;
}

std::string_view LastWindowText(TNetworkWindow window) {
  switch (window) {
    case TNetworkWindow::Hour: return "the last hour";
    case TNetworkWindow::Day: return "the last day";
    case TNetworkWindow::Week: return "the last 7 days";
    case TNetworkWindow::Month: return "the last 30 days";
  }
  // Reached only for a value outside the four windows.
  return "the last day";
}

std::string HeardBySummary(const THeardByPicture& picture) {
  std::string text = picture.Station;
  const std::string last(LastWindowText(picture.Window));
  if (picture.Receivers == 0) {
    // With no receivers the unplaced count is left out, since it can only be zero.
    text += " was heard by nobody directly in " + last;
  } else {
    // For example 3 receivers in the hour read "... was heard directly by 3 receivers in the last
    // hour".
    text += " was heard directly by " + std::to_string(picture.Receivers) +
            (picture.Receivers == 1 ? " receiver" : " receivers") + " in " + last;
    if (picture.Unplaced > 0) text += " (" + std::to_string(picture.Unplaced) + " with no known position)";
  }
  if (!picture.Place) text += "; its own position is not known";
  if (picture.Ring) {
    const THeardByRing& ring = *picture.Ring;
    text += "; it hears out to " + Kilometres(ring.Km);
    // With both bounds the range reads "(12 to 40 km)", the unit once; a lone low bound is shown
    // only when it rounds below the reach, so 29.6 against 30.4, both 30, adds nothing.
    if (ring.LowKm && ring.HighKm)
      text += " (" + std::to_string(std::lround(*ring.LowKm)) + " to " + Kilometres(*ring.HighKm) + ")";
    else if (ring.LowKm && std::lround(*ring.LowKm) < std::lround(ring.Km))
      text += " (at least " + Kilometres(*ring.LowKm) + ")";  // a bound that says more than the figure
    text += " from " + std::to_string(ring.Stations) + " stations";
  }
  return text;
}

}  // namespace standin
