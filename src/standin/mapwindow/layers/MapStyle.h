// SPDX-License-Identifier: GPL-3.0-or-later
// How the map's layers look: their colours, pens, fills and the label font.
// (The basemap's own colours are with its painter in standin/map.)
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <cstdint>

#include "standin/map/DrawnCircles.h"

namespace standin {

// 0x00BBGGRR to a colour.
QColor ColorFromBgr(std::int32_t bgr, int alpha = 255);

namespace style {

// The background.
inline const QColor kBackground(0xF4, 0xF1, 0xE8);  // no basemap: a plain chart
inline const QColor kSea(0xC4, 0xDA, 0xEA);
inline const QColor kGraticule(0xB8, 0xB8, 0xB8, 0xA0);
inline const QColor kGraticuleLabel(0x6A, 0x66, 0x5C);

// The stations.
inline const QColor kStationLabel(0x20, 0x20, 0x20);
inline const QColor kFanLeader(0x20, 0x20, 0x20, 0x90);
inline const QColor kTrack(0xC0, 0x30, 0x30, 0xB0);
inline constexpr double kTrackWidth = 1.5;
inline constexpr double kTrackArrow = 7.0;  // pixels from base to tip

// "Heard by": lines from a station to the receivers that heard it directly,
// their onward hops lighter and dashed, the counts on white; a receiver's
// direct stations and its reach ring with the ring's interval as a band.
// Magenta and violet stand apart from the tracks' red, the sea and the land.
inline const QColor kHeardByDirect(0xC0, 0x18, 0x80);
inline const QColor kHeardByOnward(0xC0, 0x18, 0x80, 0x90);
inline constexpr double kHeardByDirectWidth = 2.5;
inline constexpr double kHeardByOnwardWidth = 1.5;
inline const QColor kHeardByCountBack(0xFF, 0xFF, 0xFF, 0xE0);
// A direct station is ringed: the stations layer draws its icon on the spot.
inline const QColor kHeardByPoint(0x58, 0x28, 0xA8, 0xD0);
inline const QColor kHeardByPointFill(0x58, 0x28, 0xA8, 0x30);
inline constexpr double kHeardByPointRadius = 9.0;
inline constexpr double kHeardByPointWidth = 2.0;
inline const QColor kHeardByRing(0x58, 0x28, 0xA8);
inline constexpr double kHeardByRingWidth = 2.0;
inline const QColor kHeardByBand(0x58, 0x28, 0xA8, 0x28);
// A line to a receiver (solid) or a receiver's onward hop (dashed, lighter).
QPen HeardByPen(bool onward);

// The scale bar and the credit.
inline const QColor kScaleBar(0x20, 0x20, 0x20);
inline const QColor kScaleBarBack(0xFF, 0xFF, 0xFF, 0xB0);
inline const QColor kAttribution(0x30, 0x30, 0x30);
inline const QColor kAttributionBack(0xFF, 0xFF, 0xFF, 0xB0);
inline const QColor kProblem(0xA0, 0x20, 0x20);

// Labels, graticule, scale and credit are written in the map's font at this size.
inline constexpr double kLabelPoints = 8;
QFont LabelFont(QFont font);

// A circle's outline, at least a pixel wide, and its fill: a light wash, a
// hatch of its fill mode, or none.
QPen CirclePen(const TDrawnCircle& circle);
QBrush CircleBrush(const TDrawnCircle& circle);

// A track's segment `opacity` (1 new, 0 gone) of the way to fading out.
QColor TrackColour(double opacity);

}  // namespace style
}  // namespace standin
