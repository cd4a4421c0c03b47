// SPDX-License-Identifier: GPL-3.0-or-later
// The offline basemap: land, coastlines and country borders from Natural
// Earth at three levels of detail, read from data/basemap.bin (written by
// scripts/make-basemap, which describes the format); and the map's detail
// over it, lakes, rivers and first-level regions, read from data/detail.bin
// (written by scripts/make-mapdetail in the same layout).
//
// The file is read as hostile input: every count is checked against the bytes
// that remain, every number against its range, and a fault anywhere rejects
// the whole file with a reason. It is checked once, whole, at load; then its
// points are read in place from the mapped file (see TDataFile) as they are
// drawn, and only the index of its parts lives on the heap.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standin/map/ByteReader.h"

namespace standin {

// A point in world coordinates of Web Mercator (see MapProjection.h).
struct TBasemapPoint {
  float X = 0;
  float Y = 0;
};

// A run of parts with their bounding box in world coordinates, drawn or
// skipped together; the parts of a land piece are filled even-odd.
struct TBasemapPiece {
  float MinX = 0;
  float MinY = 0;
  float MaxX = 0;
  float MaxY = 0;
  std::uint32_t FirstPart = 0;
  std::uint32_t PartCount = 0;
};

// The points stay coded in the file, a third of their size as floats, and a
// part is decoded when it is drawn.
struct TBasemapLayer {
  std::vector<TBasemapPiece> Pieces;
  std::vector<std::uint32_t> PartStarts;  // the first point of each part; one more than there are parts
  std::vector<std::uint32_t> PartBytes;   // where each part's points begin in Coded; one more
  std::shared_ptr<const TDataFile> Coded;

  std::size_t PointCount() const { return PartStarts.empty() ? 0 : PartStarts.back(); }
  // The points of `part` in world coordinates, in place of what `points` held.
  void PartPoints(std::uint32_t part, std::vector<TBasemapPoint>& points) const;
  std::vector<TBasemapPoint> PartPoints(std::uint32_t part) const;
};

enum class TBasemapLayerKind { Land = 0, Coast = 1, Borders = 2 };
// The layers of the detail file: lakes are filled like land.
enum class TMapDetailLayerKind { Lakes = 0, Rivers = 1, Regions = 2 };
inline constexpr std::size_t kBasemapLayers = 3;

struct TBasemapLevel {
  double MinWorldPixels = 0;  // the level is drawn from this scale on
  std::array<TBasemapLayer, kBasemapLayers> Layers;
  const TBasemapLayer& Layer(TBasemapLayerKind kind) const { return Layers[static_cast<std::size_t>(kind)]; }
  const TBasemapLayer& Layer(TMapDetailLayerKind kind) const { return Layers[static_cast<std::size_t>(kind)]; }
};

struct TBasemap {
  std::vector<TBasemapLevel> Levels;
  // The most detailed level meant for `worldPixels`; null without levels.
  const TBasemapLevel* LevelFor(double worldPixels) const;
};

// World y of a latitude in thousandths of a degree, as the map's data files
// hold latitudes (clamped to the poles), from a table made once.
float WorldYOfThousandths(std::int64_t latitude);

// The basemap in `bytes`; false with the reason in `error` when the bytes are not one.
bool ParseBasemap(std::string_view bytes, TBasemap& basemap, std::string& error);

// Reads and parses the file; false with the reason (naming the path) when it cannot.
bool LoadBasemap(const std::string& path, TBasemap& basemap, std::string& error);

// The same for the detail file, whose levels hold lakes, rivers and regions.
bool ParseMapDetail(std::string_view bytes, TBasemap& detail, std::string& error);
bool LoadMapDetail(const std::string& path, TBasemap& detail, std::string& error);

}  // namespace standin
