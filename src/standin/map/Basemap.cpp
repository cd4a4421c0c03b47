// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/Basemap.h"

#include <algorithm>
#include <limits>

#include "standin/map/ByteReader.h"
#include "standin/map/MapProjection.h"
#include "text/Units.h"

namespace standin {

namespace {

constexpr std::string_view kBasemapMagic = "TVBM";
constexpr std::string_view kDetailMagic = "TVBD";
constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kMaxLevels = 8;
constexpr double kUnitsPerDegree = 1000.0;
// The files hold longitudes from 180 W on: a line that crosses the 180th
// meridian stays whole, going on east past 180 E (by at most half a world);
// a point west of 180 W is damage.
constexpr std::int64_t kMinLongitudeUnits = std::int64_t{-180} * 1000;
constexpr std::int64_t kMaxLongitudeUnits = std::int64_t{360} * 1000;
constexpr std::int64_t kMaxLatitudeUnits = std::int64_t{90} * 1000;
constexpr std::size_t kMinPointBytes = 2;            // two one-byte varints
constexpr std::uintmax_t kMaxFileBytes = 64U << 20;  // far above the few megabytes the data needs

// World y of every latitude the files can hold, in their thousandths of a
// degree: made once, it spares each of the millions of points a tangent and a
// logarithm. A latitude past the projection's limit lies on the world's edge,
// 0 or 1 exactly (the formula's rounding puts the northern one a hair outside).
const std::vector<float>& WorldYTable() {
  static const std::vector<float> table = [] {
    std::vector<float> made(static_cast<std::size_t>(2 * kMaxLatitudeUnits + 1));
    for (std::int64_t y = -kMaxLatitudeUnits; y <= kMaxLatitudeUnits; ++y)
      made[static_cast<std::size_t>(y + kMaxLatitudeUnits)] = static_cast<float>(
          std::clamp(WorldY(static_cast<double>(y) / kUnitsPerDegree * units::kMinutesPerDegree), 0.0, 1.0));
    return made;
  }();
  return table;
}

// The next point of a part whose coded differences `in` reads; false at its
// end or at a point the file cannot hold.
bool NextPoint(TByteReader& in, std::int64_t& x, std::int64_t& y, std::string& error) {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  if (!in.ZigzagVarint(dx) || !in.ZigzagVarint(dy)) return error = "a point cut short", false;
  // Differences first checked on their own, so the sums cannot overflow.
  if (dx < -2 * kMaxLongitudeUnits || dx > 2 * kMaxLongitudeUnits || dy < -2 * kMaxLatitudeUnits ||
      dy > 2 * kMaxLatitudeUnits)
    return error = "a point out of range", false;
  x += dx;
  y += dy;
  if (x < kMinLongitudeUnits || x > kMaxLongitudeUnits || y < -kMaxLatitudeUnits || y > kMaxLatitudeUnits)
    return error = "a point out of range", false;
  return true;
}

TBasemapPoint ToWorldPoint(std::int64_t x, std::int64_t y) {
  const double minutesX = static_cast<double>(x) / kUnitsPerDegree * units::kMinutesPerDegree;
  return {static_cast<float>(WorldX(minutesX)), WorldYTable()[static_cast<std::size_t>(y + kMaxLatitudeUnits)]};
}

bool ReadPart(TByteReader& in, std::size_t fileSize, TBasemapLayer& layer, TBasemapPiece& piece, std::string& error) {
  std::uint32_t points = 0;
  if (!in.Count(points, kMinPointBytes)) return error = "a line with more points than the file holds", false;
  layer.PartBytes.push_back(static_cast<std::uint32_t>(fileSize - in.Left()));
  std::int64_t x = 0;
  std::int64_t y = 0;
  for (std::uint32_t i = 0; i < points; ++i) {
    if (!NextPoint(in, x, y, error)) return false;
    const TBasemapPoint point = ToWorldPoint(x, y);
    piece.MinX = std::min(piece.MinX, point.X);
    piece.MinY = std::min(piece.MinY, point.Y);
    piece.MaxX = std::max(piece.MaxX, point.X);
    piece.MaxY = std::max(piece.MaxY, point.Y);
  }
  layer.PartStarts.push_back(layer.PartStarts.back() + points);
  return true;
}

bool ReadLayer(TByteReader& in, const std::shared_ptr<const TDataFile>& file, TBasemapLayer& layer,
               std::string& error) {
  std::uint32_t pieces = 0;
  if (!in.Count(pieces, kCountBytes)) return error = "more pieces than the file holds", false;
  layer.Pieces.reserve(pieces);
  layer.Coded = file;
  layer.PartStarts.push_back(0);
  for (std::uint32_t p = 0; p < pieces; ++p) {
    std::uint32_t parts = 0;
    if (!in.Count(parts, kCountBytes)) return error = "more parts than the file holds", false;
    TBasemapPiece piece;
    piece.MinX = piece.MinY = std::numeric_limits<float>::max();
    piece.MaxX = piece.MaxY = std::numeric_limits<float>::lowest();
    piece.FirstPart = static_cast<std::uint32_t>(layer.PartStarts.size() - 1);
    piece.PartCount = parts;
    for (std::uint32_t i = 0; i < parts; ++i)
      if (!ReadPart(in, file->Bytes().size(), layer, piece, error)) return false;
    if (piece.MinX <= piece.MaxX) layer.Pieces.push_back(piece);  // a piece without points draws nothing
  }
  // The end of the last part: each part's points end where the next one's count begins.
  layer.PartBytes.push_back(static_cast<std::uint32_t>(file->Bytes().size() - in.Left()));
  layer.PartStarts.shrink_to_fit();
  layer.PartBytes.shrink_to_fit();
  return true;
}

// The levels of a file of the basemap's layout under `magic`; `what` names the kind in the error.
bool ParseLevels(const std::shared_ptr<const TDataFile>& file, std::string_view magic, const char* what,
                 TBasemap& basemap, std::string& error) {
  basemap = {};
  TByteReader in(file->Bytes());
  if (in.Take(magic.size()) != magic) return error = std::string("not a ") + what + " file", false;
  std::uint32_t version = 0;
  std::uint32_t levels = 0;
  if (!in.Fixed(version, 2) || version != kVersion)
    return error = std::string("an unknown ") + what + " version", false;
  if (!in.Fixed(levels, 2) || levels == 0 || levels > kMaxLevels) return error = "a bad number of levels", false;
  TBasemap parsed;
  parsed.Levels.resize(levels);
  for (TBasemapLevel& level : parsed.Levels) {
    std::uint32_t minWorldPixels = 0;
    if (!in.Fixed(minWorldPixels, kCountBytes)) return error = "a level cut short", false;
    level.MinWorldPixels = minWorldPixels;
    for (TBasemapLayer& layer : level.Layers)
      if (!ReadLayer(in, file, layer, error)) return false;
  }
  if (in.Left() != 0) return error = "data after the last level", false;
  basemap = std::move(parsed);
  return true;
}

bool LoadLevels(const std::string& path, std::string_view magic, const char* what, TBasemap& basemap,
                std::string& error) {
  const std::shared_ptr<const TDataFile> file = TDataFile::Map(path, kMaxFileBytes, error);
  if (!file) return false;
  if (!ParseLevels(file, magic, what, basemap, error)) return error = path + ": " + error, false;
  file->LetGo();  // checked whole: from now on only the parts drawn are read
  return true;
}

}  // namespace

float WorldYOfThousandths(std::int64_t latitude) {
  return WorldYTable()[static_cast<std::size_t>(std::clamp(latitude, -kMaxLatitudeUnits, kMaxLatitudeUnits) +
                                                kMaxLatitudeUnits)];
}

void TBasemapLayer::PartPoints(std::uint32_t part, std::vector<TBasemapPoint>& points) const {
  points.clear();
  if (!Coded || part + 1 >= PartBytes.size() || part + 1 >= PartStarts.size()) return;
  const std::uint32_t begin = PartBytes[part];
  const std::string_view coded = Coded->Bytes();
  const std::uint32_t end = std::min<std::size_t>(PartBytes[part + 1], coded.size());
  if (begin > end) return;
  // The count of the next part follows the last point; the part's own count says where to stop.
  TByteReader in(coded.substr(begin, end - begin));
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::string error;
  points.reserve(PartStarts[part + 1] - PartStarts[part]);
  for (std::uint32_t i = PartStarts[part]; i < PartStarts[part + 1] && NextPoint(in, x, y, error); ++i)
    points.push_back(ToWorldPoint(x, y));
}

std::vector<TBasemapPoint> TBasemapLayer::PartPoints(std::uint32_t part) const {
  std::vector<TBasemapPoint> points;
  PartPoints(part, points);
  return points;
}

const TBasemapLevel* TBasemap::LevelFor(double worldPixels) const {
  const TBasemapLevel* chosen = Levels.empty() ? nullptr : &Levels.front();
  for (const TBasemapLevel& level : Levels)
    if (level.MinWorldPixels <= worldPixels && level.MinWorldPixels >= chosen->MinWorldPixels) chosen = &level;
  return chosen;
}

bool ParseBasemap(std::string_view bytes, TBasemap& basemap, std::string& error) {
  return ParseLevels(TDataFile::Copy(bytes), kBasemapMagic, "basemap", basemap, error);
}

bool LoadBasemap(const std::string& path, TBasemap& basemap, std::string& error) {
  return LoadLevels(path, kBasemapMagic, "basemap", basemap, error);
}

bool ParseMapDetail(std::string_view bytes, TBasemap& detail, std::string& error) {
  return ParseLevels(TDataFile::Copy(bytes), kDetailMagic, "map detail", detail, error);
}

bool LoadMapDetail(const std::string& path, TBasemap& detail, std::string& error) {
  return LoadLevels(path, kDetailMagic, "map detail", detail, error);
}

}  // namespace standin
