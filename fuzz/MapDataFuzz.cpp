// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: what a damaged or hostile offline map file can hand the
// map: the basemap, the detail file and the places file. No file is read.
//
// Input: a byte choosing the view's scale, then the file's bytes, given to all
// three readers (the magic at its head picks the one that reads further).
// Checked: a reader that refuses a file leaves its result empty with a
// reason; every point read lies where the files may put one (from 180 W to
// half a world past 180 E); the place names picked for a view never overlap,
// and lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "standin/map/Basemap.h"
#include "standin/map/PlacePicker.h"
#include "standin/map/Places.h"

namespace {

constexpr int kViewPixels = 800;
constexpr double kDegreesWide = 360.0;

void CheckLevels(bool read, const standin::TBasemap& map, const std::string& error) {
  if (!read) {
    if (!map.Levels.empty() || error.empty()) std::abort();
    return;
  }
  for (const standin::TBasemapLevel& level : map.Levels)
    for (const standin::TBasemapLayer& layer : level.Layers) {
      if (layer.PartStarts.empty() || layer.PartBytes.size() != layer.PartStarts.size()) std::abort();
      std::size_t decoded = 0;
      for (std::uint32_t part = 0; part + 1 < layer.PartStarts.size(); ++part)
        for (const standin::TBasemapPoint& point : layer.PartPoints(part)) {
          // From 180 W (world x 0) to half a world past 180 E (1.5), within the projection's latitudes.
          if (!(point.X >= 0.0F && point.X <= 1.5F && point.Y >= 0.0F && point.Y <= 1.0F)) std::abort();
          ++decoded;
        }
      if (decoded != layer.PointCount()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TFuzzInput in(data, size);
  const int zoom = in.Byte() % 16;
  const std::string_view bytes = in.Rest();
  std::string error;
  standin::TBasemap basemap;
  CheckLevels(standin::ParseBasemap(bytes, basemap, error), basemap, error);
  error.clear();
  standin::TBasemap detail;
  CheckLevels(standin::ParseMapDetail(bytes, detail, error), detail, error);
  error.clear();
  standin::TPlaces places;
  if (!standin::ParsePlaces(bytes, places, error)) {
    if (!places.Items.empty() || error.empty()) std::abort();
    return 0;
  }
  // A view `2^zoom` times closer than the world, centred on the first place.
  const double wide = kDegreesWide / static_cast<double>(1 << zoom) * 60.0;
  const double x = places.Items.empty() ? 0.0 : standin::MinutesOfWorldX(places.Items[0].X);
  const double y = places.Items.empty() ? 0.0 : standin::MinutesOfWorldY(places.Items[0].Y);
  const standin::TMercatorView view =
      standin::TMercatorView::Fitting({x - wide / 2, y + wide / 4, wide, -wide / 2}, kViewPixels, {});
  const auto measure = [](const standin::TPlace&, std::string_view name) {
    return standin::TLabelSize{6.0 * static_cast<double>(name.size()), 12.0};
  };
  const std::vector<standin::TPlaceLabel> labels =
      standin::PickPlaces(places, view, measure, {0, 0, double(view.PixelWidth()), double(view.PixelHeight())});
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const standin::TLabelBox& box = labels[i].Box;
    if (labels[i].Place >= places.Items.size() || box.Left < 0 || box.Top < 0 || box.Right > view.PixelWidth() ||
        box.Bottom > view.PixelHeight())
      std::abort();
    for (std::size_t j = 0; j < i; ++j)
      if (box.Left < labels[j].Box.Right && labels[j].Box.Left < box.Right && box.Top < labels[j].Box.Bottom &&
          labels[j].Box.Top < box.Bottom)
        std::abort();
  }
  return 0;
}
