// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the offline basemap for a view: the level of detail its scale asks
// for, and of it only the pieces whose boxes reach into the window, on every
// copy of the world the window shows; and the map's detail and place names
// over it.
#pragma once

#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <cstdint>

#include "standin/map/Basemap.h"
#include "standin/map/MapProjection.h"
#include "standin/map/MapTheme.h"
#include "standin/map/PlacePicker.h"
#include "standin/map/Places.h"

namespace standin {

// The sea is the window's background; land, coast and borders go over it.
void PaintBasemap(QPainter& painter, const TBasemap& basemap, const TMercatorView& view,
                  const TMapStyle& look = LightMapStyle());

// Over the basemap: region borders as fine dashed lines, lakes filled as
// water, and rivers, at the level of detail the view's scale asks for.
void PaintMapDetail(QPainter& painter, const TBasemap& detail, const TMercatorView& view,
                    const TMapStyle& look = LightMapStyle());

// Place names laid out for drawing, kept from frame to frame by the window
// that draws them: shaping a name costs more than drawing it.
struct TPlaceNameCache {
  QHash<std::uint32_t, QStaticText> Texts;  // by place
  qreal Ratio = 0;                          // the device pixel ratio they were laid out for
};

// The names PickPlaces chooses for the view within `room`, clear of
// `stations`, each with its dot, larger places in a larger type, in the
// look's colours.
void PaintPlaceNames(QPainter& painter, const TPlaces& places, const TMercatorView& view, const TLabelBox& room,
                     TPlaceNameCache& cache, const TDeclutter* stations = nullptr,
                     const TMapStyle& look = LightMapStyle());

}  // namespace standin
