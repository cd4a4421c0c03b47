// SPDX-License-Identifier: GPL-3.0-or-later
// Place names for the offline map, from the most people to the fewest, read
// from data/places.bin (written by scripts/make-mapdetail, which describes the
// format). The file is read as hostile input: a fault anywhere rejects it
// whole with a reason. The places' positions are decoded once onto the heap;
// their names are read in place from the mapped file (see TDataFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standin/map/ByteReader.h"

namespace standin {

inline constexpr std::size_t kMaxPlaceNameBytes = 200;
// Every name starts within this many bytes of the file's start, so that a place is 16 bytes.
inline constexpr std::size_t kMaxNameStart = (std::size_t{1} << 24) - 1;

struct TPlace {
  float X = 0;  // world coordinates of Web Mercator (see MapProjection.h)
  float Y = 0;
  std::uint32_t Population = 0;
  std::uint32_t NameStart : 24 = 0;  // into TPlaces::Names, the file's bytes
  std::uint32_t NameSize : 8 = 0;    // at most kMaxPlaceNameBytes
};

struct TPlaces {
  std::vector<TPlace> Items;  // the most people first
  std::shared_ptr<const TDataFile> File;
  std::string_view Names;  // the file's bytes, which hold every name's UTF-8
  std::string_view Name(const TPlace& place) const {
    return std::string_view(Names).substr(place.NameStart, place.NameSize);
  }
};

// The places in `bytes`; false with the reason in `error` when the bytes are not a places file.
bool ParsePlaces(std::string_view bytes, TPlaces& places, std::string& error);

// Reads and parses the file; false with the reason (naming the path) when it cannot.
bool LoadPlaces(const std::string& path, TPlaces& places, std::string& error);

}  // namespace standin
