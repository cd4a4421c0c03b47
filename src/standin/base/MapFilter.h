// SPDX-License-Identifier: GPL-3.0-or-later
// Which stations the map shows, as the user chose in the View menu; kept in
// Oxbel32.INI, section [Host]:
//
//   ShowKinds=digis,igates,mobiles,weather,objects,others   ; the kinds shown
//   ShowHeard=radio,internet  ; how they were heard
//   ShowAgeMinutes=0          ; heard within 10, 30 or 60 minutes; 0: all
//   ShowWithinKm=0            ; from the own position (MyPosition); 0: any distance
//
// A filter changes what the map draws, never what the clients receive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

enum class TStationKind : std::uint8_t { Digi, IGate, Mobile, Weather, Object, Other };
inline constexpr std::size_t kStationKinds = 6;
// The kinds' words in ShowKinds=, in the order of TStationKind.
inline constexpr std::array<std::string_view, kStationKinds> kKindWords = {"digis",   "igates",  "mobiles",
                                                                           "weather", "objects", "others"};

struct TMapFilter {
  std::array<bool, kStationKinds> Kinds{true, true, true, true, true, true};
  bool Radio = true;
  bool Internet = true;
  int MaxAgeMinutes = 0;  // 0: any age
  double WithinKm = 0.0;  // 0: any distance
  bool Shows(TStationKind kind) const { return Kinds[static_cast<std::size_t>(kind)]; }
  bool operator==(const TMapFilter&) const = default;
};

inline constexpr std::string_view kShowKindsKey = "ShowKinds";
inline constexpr std::string_view kShowHeardKey = "ShowHeard";
inline constexpr std::string_view kShowAgeKey = "ShowAgeMinutes";
inline constexpr std::string_view kShowWithinKey = "ShowWithinKm";

// The INI values of the four keys, and back; a missing key leaves its default,
// an unknown word is ignored, and a bad number shows all.
std::string KindsValue(const TMapFilter& filter);
std::string HeardValue(const TMapFilter& filter);
void ReadMapFilter(const std::string* kinds, const std::string* heard, const std::string* ageMinutes,
                   const std::string* withinKm, TMapFilter& filter);

}  // namespace standin
