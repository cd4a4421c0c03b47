// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/Places.h"

#include <limits>

#include "standin/map/Basemap.h"
#include "standin/map/ByteReader.h"
#include "standin/map/MapProjection.h"
#include "text/Units.h"

namespace standin {

namespace {

constexpr std::string_view kMagic = "TVPL";
constexpr std::uint32_t kVersion = 1;
constexpr double kUnitsPerDegree = 1000.0;
constexpr std::int64_t kMaxLongitudeUnits = std::int64_t{180} * 1000;
constexpr std::int64_t kMaxLatitudeUnits = std::int64_t{90} * 1000;
constexpr std::size_t kMinPlaceBytes = 5;  // four one-byte varints and a one-byte name
constexpr std::uintmax_t kMaxFileBytes = 32U << 20;

// The next place of `in` into `place`, its name into `name` (a view into the
// file); `previous` is the place before it, for the order, or null.
bool ReadPlace(TByteReader& in, const TPlace* previous, TPlace& place, std::string_view& name, std::string& error) {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint64_t population = 0;
  std::uint64_t nameSize = 0;
  if (!in.ZigzagVarint(x) || !in.ZigzagVarint(y) || !in.Varint(population) || !in.Varint(nameSize))
    return error = "a place cut short", false;
  if (x < -kMaxLongitudeUnits || x > kMaxLongitudeUnits || y < -kMaxLatitudeUnits || y > kMaxLatitudeUnits)
    return error = "a place out of range", false;
  if (population > std::numeric_limits<std::uint32_t>::max()) return error = "a population out of range", false;
  // Populations must not rise from place to place; equal ones pass, so 5000 followed by 5000 is
  // accepted and 5000 followed by 6000 is not.
  if (previous != nullptr && population > previous->Population) return error = "places out of order", false;
  // Zero-length names are rejected, and the limit of 200 also fits the 8-bit NameSize field.
  if (nameSize == 0 || nameSize > kMaxPlaceNameBytes) return error = "a name of a bad length", false;
  name = in.Take(static_cast<std::size_t>(nameSize));
  if (name.size() != nameSize) return error = "a name cut short", false;
  // Longitude is stored in thousandths of a degree, so 12345 becomes 12.345 degrees, then minutes
  // of arc, before WorldX.
  place.X = static_cast<float>(WorldX(static_cast<double>(x) / kUnitsPerDegree * units::kMinutesPerDegree));
  place.Y = WorldYOfThousandths(y);
  place.Population = static_cast<std::uint32_t>(population);
  place.NameSize = static_cast<std::uint32_t>(nameSize);
  return true;
}

}  // namespace

namespace {

bool ParsePlacesIn(const std::shared_ptr<const TDataFile>& file, TPlaces& places, std::string& error) {
  // Cleared first, so on any failure the caller is left with no places rather than a partial list.
  places = {};
  const std::string_view bytes = file->Bytes();
  TByteReader in(bytes);
  // Magic, a two-byte version and a count come first; any mismatch rejects the whole file before a
  // single place is read.
  if (in.Take(kMagic.size()) != kMagic) return error = "not a places file", false;
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  if (!in.Fixed(version, 2) || version != kVersion) return error = "an unknown places version", false;
  if (!in.Count(count, kMinPlaceBytes)) return error = "more places than the file holds", false;
  // Read twice: once to check the file, once to keep the places.
  const TByteReader first = in;
  std::size_t lastNameStart = 0;
  TPlace place;
  TPlace previous;
  std::string_view name;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!ReadPlace(in, i > 0 ? &previous : nullptr, place, name, error)) return false;
    previous = place;
    lastNameStart = static_cast<std::size_t>(name.data() - bytes.data());
  }
  if (in.Left() != 0) return error = "data after the last place", false;
  // Names lie in file order, so the last one starts furthest in; checking it bounds every
  // NameStart to the 24-bit field (at most 16,777,215).
  if (lastNameStart > kMaxNameStart) return error = "too many bytes of names", false;
  TPlaces parsed;
  parsed.Items.reserve(count);
  in = first;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The order was checked on the first pass, so no previous place is given here.
    if (!ReadPlace(in, nullptr, place, name, error)) return false;  // read once already: cannot fail
    place.NameStart = static_cast<std::uint32_t>(name.data() - bytes.data());
    parsed.Items.push_back(place);
  }
  parsed.File = file;
  // Names views the same bytes that File holds, so Name() stays valid for as long as the TPlaces
  // keeps File.
  parsed.Names = bytes;
  places = std::move(parsed);
  return true;
}

}  // namespace

bool ParsePlaces(std::string_view bytes, TPlaces& places, std::string& error) {
  return ParsePlacesIn(TDataFile::Copy(bytes), places, error);
}

bool LoadPlaces(const std::string& path, TPlaces& places, std::string& error) {
  const std::shared_ptr<const TDataFile> file = TDataFile::Map(path, kMaxFileBytes, error);
  if (!file) return false;
  if (!ParsePlacesIn(file, places, error)) return error = path + ": " + error, false;
  file->LetGo();  // checked whole: from now on only the names drawn are read
  return true;
}

}  // namespace standin
