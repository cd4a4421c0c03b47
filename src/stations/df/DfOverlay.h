// SPDX-License-Identifier: GPL-3.0-or-later
// A hunt on a host map that draws shapes: each bearing a wedge as wide as
// its accuracy class and as long as its range, in its station's colour and
// fading with age; each hunter's trail through the places it reported from;
// "not heard" circles as ruled-out ground; the fix on top with its 95% and
// 50% regions. The geometry is plain data in degrees; DfOverlayShapes turns it
// into the host's overlay shapes. A host without the overlay gets the fix's
// circles through DrawCircle instead (DfDraw.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "aprs/APRSData.h"
#include "host/OxbOverlay.h"
#include "stations/circles/MapSource.h"
#include "stations/df/DfFix.h"

namespace tarvik {

// In drawing order: what comes later is drawn over what came before.
enum class TDfShapeRole { Excluded, Heard, Bearing, Trail, Heat, Region95, Region50, Fix, LabelUnderlay, Label };

// A label's strokes and the light underlay that lets them read on any ground.
inline constexpr std::int32_t kDfLabelInk = 0x202020;
inline constexpr std::int32_t kDfLabelUnderlay = 0xFFFFFF;

struct TDfShape {
  TDfShapeRole Role = TDfShapeRole::Bearing;
  std::string Station;  // the reporting station; empty for the fix's shapes
  bool Closed = true;   // a polygon; false: a line through the points
  std::vector<TLonLat> Points;
  std::int32_t Color = 0;  // 0x00BBGGRR
  double Opacity = 1.0;    // 1 for a fresh report and for the fix, down to kDfOldestOpacity
};

// What is left of a report's colour at the end of the window.
inline constexpr double kDfOldestOpacity = 0.25;

// A bearing's wedge spreads this far on each side of it, degrees: half the
// bound of its accuracy class Q (Q 9, under 1 degree: 0.5; Q 1, under 240: 120).
double DfWedgeHalfWidthDeg(int quality);

// How strongly a report `ageMinutes` old is drawn in a window of
// `windowMinutes`: 1 when fresh, falling evenly to kDfOldestOpacity at the
// window's end, never below it.
double DfAgeOpacity(double ageMinutes, int windowMinutes);

// The bearing's wedge: the station, then the arc at the report's range (2^R
// miles) from one edge to the other, a point at least every kDfArcStepDeg.
// Longitudes run on without a jump across the 180th meridian.
inline constexpr double kDfArcStepDeg = 2.0;
std::vector<TLonLat> DfWedge(const TDfReport& report);

// The colour of the index-th station of a hunt.
std::int32_t DfStationColor(std::size_t index);

// How a hunt is drawn beyond its reports and fix.
struct TDfHuntLook {
  // Each hunter's place in the hunt (TDfGroup::Hunters), which keeps its
  // colour while others join; null, or a hunter not in it: name order.
  const std::map<std::string, std::size_t, std::less<>>* Hunters = nullptr;
  // The fix is out of date: its regions and mark are drawn grey.
  bool Stale = false;
  // The likelihood as a heat picture under the regions: its contours
  // (TDfFix::Heat) filled faintly, so that the fill deepens towards the fix.
  bool Heat = false;
};
inline constexpr std::int32_t kDfStaleColor = 0x808080;

// Every shape of the hunt in drawing order, from the reports of a window of
// `windowMinutes` ending at `now`, and the fix when it has one.
std::vector<TDfShape> DfHuntShapes(const std::vector<TDfReport>& reports, const TDfFix& fix, aprs::TDateTime now,
                                   int windowMinutes, const TDfHuntLook& look = {});

// The shapes in the host's units and styles.
std::vector<host::TOverlayShape> DfOverlayShapes(const std::vector<TDfShape>& shapes);

// Draws the hunt through the host's overlay when its map offers one; true
// then. Otherwise draws the fix's circles (PlotDfFix) and answers false.
bool PlotDfHunt(TMapSource& host, const std::vector<TDfReport>& reports, const TDfFix& fix, aprs::TDateTime now,
                int windowMinutes, const TDfHuntLook& look = {});

}  // namespace tarvik
