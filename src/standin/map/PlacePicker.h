// SPDX-License-Identifier: GPL-3.0-or-later
// Which place names a view shows: the places with the most people first, each
// only where its label keeps a gap to every label placed before it (the
// stations' declutter, with a margin), so that labels never crowd. A smaller scale leaves out the smaller places, and
// zooming in brings them in.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "standin/map/Declutter.h"
#include "standin/map/MapProjection.h"
#include "standin/map/Places.h"

namespace standin {

// A place is a dot with its name on the right, or on the left where the right
// is taken, the name's middle level with the dot.
inline constexpr double kPlaceDotRadius = 3;
inline constexpr double kPlaceNameOffset = 5;  // from the dot's centre to the name

struct TPlaceLabel {
  std::uint32_t Place = 0;  // into TPlaces::Items
  TPixel At;                // the place's dot
  TLabelBox Box;            // its dot and name
  double NameLeft = 0;      // where the name begins
};

// The width and height in pixels of a place's name as it will be drawn.
struct TLabelSize {
  double Width = 0;
  double Height = 0;
};
using TMeasureName = std::function<TLabelSize(const TPlace& place, std::string_view name)>;

// The fewest people a place needs to be named at a scale of `worldPixels`.
std::uint32_t MinPopulationFor(double worldPixels);

// The place labels for `view`, largest places first, none nearer another than
// the gap, each whole inside `room` (the window less what lies over it); at
// most 150. Stations come first: no label comes nearer than the gap to a box
// of `stations` (their icons and labels) either.
std::vector<TPlaceLabel> PickPlaces(const TPlaces& places, const TMercatorView& view, const TMeasureName& measure,
                                    const TLabelBox& room, const TDeclutter* stations = nullptr);

}  // namespace standin
