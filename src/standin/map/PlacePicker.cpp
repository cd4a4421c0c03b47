// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/PlacePicker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace standin {

namespace {

// The fewest people times the world's width in pixels: a world 1,400 pixels
// wide names places of some 430,000 people or more, a country some ten
// thousand, two degrees a few thousand.
constexpr double kPeopleTimesPixels = 6.0e8;
constexpr std::uint32_t kFewestPeople = 1000;  // the data holds no smaller places
constexpr double kGap = 8;                     // pixels between labels
constexpr std::size_t kMostLabels = 150;

}  // namespace

std::uint32_t MinPopulationFor(double worldPixels) {
  if (worldPixels <= 0) return std::numeric_limits<std::uint32_t>::max();
  const double people = kPeopleTimesPixels / worldPixels;
  return people >= std::numeric_limits<std::uint32_t>::max()
             ? std::numeric_limits<std::uint32_t>::max()
             : std::max(kFewestPeople, static_cast<std::uint32_t>(people));
}

std::vector<TPlaceLabel> PickPlaces(const TPlaces& places, const TMercatorView& view, const TMeasureName& measure,
                                    const TLabelBox& room, const TDeclutter* stations) {
  std::vector<TPlaceLabel> labels;
  const TWorldPoint topLeft = view.ToWorld({0, 0});
  const TWorldPoint bottomRight = view.ToWorld({double(view.PixelWidth()), double(view.PixelHeight())});
  TDeclutter placed(view.PixelWidth(), view.PixelHeight());
  const std::uint32_t fewest = MinPopulationFor(view.WorldPixels());
  for (std::uint32_t i = 0; i < places.Items.size() && labels.size() < kMostLabels; ++i) {
    const TPlace& place = places.Items[i];
    if (place.Population < fewest) break;  // the rest have fewer still
    if (place.Y < topLeft.Y || place.Y > bottomRight.Y) continue;
    // On every copy of the world the window shows; measured once, when first seen.
    std::optional<TLabelSize> measured;
    for (double copy = std::floor(topLeft.X); copy <= std::floor(bottomRight.X); ++copy) {
      const double x = place.X + copy;
      if (x < topLeft.X || x > bottomRight.X) continue;
      const TPixel at = view.WorldToPixel({x, place.Y});
      if (!measured) measured = measure(place, places.Name(place));
      const TLabelSize size = *measured;
      const double top = at.Y - size.Height / 2;
      const double bottom = at.Y + size.Height / 2;
      const TLabelBox right{at.X - kPlaceDotRadius, top, at.X + kPlaceNameOffset + size.Width, bottom};
      const TLabelBox left{at.X - kPlaceNameOffset - size.Width, top, at.X + kPlaceDotRadius, bottom};
      for (const bool onTheRight : {true, false}) {
        const TLabelBox& box = onTheRight ? right : left;
        if (box.Left < room.Left || box.Top < room.Top || box.Right > room.Right || box.Bottom > room.Bottom) continue;
        // Half the gap around each label keeps two labels a whole gap apart.
        const TLabelBox margin{box.Left - kGap / 2, box.Top - kGap / 2, box.Right + kGap / 2, box.Bottom + kGap / 2};
        if (!placed.Free(margin) || (stations && !stations->Free(margin))) continue;
        placed.Add(margin);
        labels.push_back({i, at, box, onTheRight ? at.X + kPlaceNameOffset : box.Left});
        break;
      }
    }
  }
  return labels;
}

}  // namespace standin
