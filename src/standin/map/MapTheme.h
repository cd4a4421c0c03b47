// SPDX-License-Identifier: GPL-3.0-or-later
// The map's colours, one set per look: the ground (sea, land, coasts,
// borders, lakes, rivers, regions, place names), the graticule, the stations'
// labels and tracks, "heard by", the scale and the credit, and the colours
// the host's drawing calls ask for (circles, overlays) as this look shows them.
// The light set is the map as it has always looked; its colours keep their
// names in `style` for the code that draws nothing else.
#pragma once

#include <QColor>
#include <cstdint>
#include <utility>
#include <vector>

#include "theme/Theme.h"

namespace standin {

namespace style {

// The ground.
inline const QColor kBackground(0xF4, 0xF1, 0xE8);  // no basemap: a plain chart
inline const QColor kSea(0xC4, 0xDA, 0xEA);
inline const QColor kLand(0xF2, 0xEF, 0xE4);
inline const QColor kCoast(0x6F, 0x93, 0xB3);
inline const QColor kBorder(0xA8, 0x8F, 0xA8);
inline const QColor kLake = kSea;
inline const QColor kRiver(0x6F, 0x9F, 0xD0);
inline const QColor kRegion(0xB8, 0xA8, 0xB8);
inline const QColor kPlaceName(0x33, 0x33, 0x33);
inline const QColor kPlaceHalo(0xFF, 0xFF, 0xFF, 0xC0);
inline const QColor kGraticule(0xB8, 0xB8, 0xB8, 0xA0);
// Dark enough to read on the sea as well as on the land.
inline const QColor kGraticuleLabel(0x5C, 0x58, 0x4F);

// The stations.
inline const QColor kStationLabel(0x20, 0x20, 0x20);
inline const QColor kFanLeader(0x20, 0x20, 0x20, 0x90);
inline const QColor kTrack(0xC0, 0x30, 0x30, 0xB0);

// "Heard by": lines from a station to the receivers that heard it directly,
// their onward hops lighter and dashed, the counts on white; a receiver's
// direct stations and its reach ring with the ring's interval as a band.
// Magenta and violet stand apart from the tracks' red, the sea and the land.
inline const QColor kHeardByDirect(0xC0, 0x18, 0x80);
inline const QColor kHeardByOnward(0xC0, 0x18, 0x80, 0x90);
inline const QColor kHeardByCountBack(0xFF, 0xFF, 0xFF, 0xE0);
inline const QColor kHeardByPoint(0x58, 0x28, 0xA8, 0xD0);
inline const QColor kHeardByPointFill(0x58, 0x28, 0xA8, 0x30);
inline const QColor kHeardByRing(0x58, 0x28, 0xA8);
inline const QColor kHeardByBand(0x58, 0x28, 0xA8, 0x28);

// The scale bar and the credit.
inline const QColor kScaleBar(0x20, 0x20, 0x20);
inline const QColor kScaleBarBack(0xFF, 0xFF, 0xFF, 0xB0);
inline const QColor kAttribution(0x30, 0x30, 0x30);
inline const QColor kAttributionBack(0xFF, 0xFF, 0xFF, 0xB0);
inline const QColor kProblem(0xA0, 0x20, 0x20);

}  // namespace style

struct TMapStyle {
  QColor Background, Sea, Land, Coast, Border, Lake, River, Region, PlaceName, PlaceHalo;
  QColor Graticule, GraticuleLabel;
  QColor StationLabel, FanLeader, Track;
  QColor HeardByDirect, HeardByOnward, HeardByCountBack, HeardByPoint, HeardByPointFill, HeardByRing, HeardByBand;
  QColor ScaleBar, ScaleBarBack, Attribution, AttributionBack, Problem;
  // Colours of the host's drawing calls (0x00BBGGRR) shown as another: the
  // circles' station classes and the DF hunt's colours, made for a light map.
  std::vector<std::pair<std::int32_t, QColor>> Inks;
  // Any other ink is lightened until it stands this far from the land (0: as asked).
  double InkContrast = 0;
};

// 0x00BBGGRR to a colour.
QColor ColorFromBgr(std::int32_t bgr, int alpha = 255);

const TMapStyle& LightMapStyle();
const TMapStyle& DarkMapStyle();
// The dark map for the dark look, the light one for the others: the system's
// palette is light on every platform this program can read.
const TMapStyle& MapStyleFor(theme::TTheme look);

// How `style` shows a drawing call's 0x00BBGGRR colour, with `alpha`.
QColor MapInk(const TMapStyle& style, std::int32_t bgr, int alpha = 255);

}  // namespace standin
