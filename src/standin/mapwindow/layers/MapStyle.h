// SPDX-License-Identifier: GPL-3.0-or-later
// How the map's layers draw: their pens, fills and the label font. Their
// colours come from the look's map style (standin/map/MapTheme.h).
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include "standin/map/DrawnCircles.h"
#include "standin/map/MapTheme.h"

namespace standin {

namespace style {

inline constexpr double kTrackWidth = 1.5;
inline constexpr double kTrackArrow = 7.0;  // pixels from base to tip
inline constexpr double kHeardByDirectWidth = 2.5;
inline constexpr double kHeardByOnwardWidth = 1.5;
// A direct station is ringed: the stations layer draws its icon on the spot.
inline constexpr double kHeardByPointRadius = 9.0;
inline constexpr double kHeardByPointWidth = 2.0;
inline constexpr double kHeardByRingWidth = 2.0;
// A line to a receiver (solid) or a receiver's onward hop (dashed, lighter).
QPen HeardByPen(bool onward, const TMapStyle& look = LightMapStyle());

// Labels, graticule, scale and credit are written in the map's font at this size.
inline constexpr double kLabelPoints = 8;
QFont LabelFont(QFont font);

// A circle's outline, at least a pixel wide, and its fill: a light wash, a
// hatch of its fill mode, or none.
QPen CirclePen(const TDrawnCircle& circle, const TMapStyle& look = LightMapStyle());
QBrush CircleBrush(const TDrawnCircle& circle, const TMapStyle& look = LightMapStyle());

// A track's segment `opacity` (1 new, 0 gone) of the way to fading out.
QColor TrackColour(double opacity, const TMapStyle& look = LightMapStyle());

}  // namespace style
}  // namespace standin
