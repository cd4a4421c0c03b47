// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of the circles tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stations/circles/DrawPass.h"
#include "stations/reach/Network.h"

namespace tarvik::circles {

enum class OutputMode { GeoJson, Kml, Report, CoverageJson };

struct Options {
  OutputMode Mode = OutputMode::GeoJson;
  std::optional<TGeoBounds> Bounds;  // nothing: no map, no circle too small
  bool FullSize = false;
  TCircleChoice Choice;  // --df and --classes
  bool Reach = false;
  std::optional<double> Now;  // pinned UTC clock, TDateTime days
  // The same moment in seconds since 1970 (a time given in days rounded to
  // the second): where the windows of --coverage-json end.
  std::optional<std::int64_t> NowSeconds;
  int MaxAge = 60;                                           // minutes, as the program's expiry age
  std::string MyCall;                                        // the host station, for packets heard with "Port="
  bool DfFix = false;                                        // the DF fixes instead of circles
  int Window = 60;                                           // minutes of DF reports a fix uses
  TReachWeighting Weighting = TReachWeighting::StationsMax;  // --coverage-json
  std::string History;  // --coverage-json from this stored history instead of FILEs
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Files;  // empty: standard input; "-" also means it
};

struct ParseResult {
  Options Value;
  std::string Error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string_view>& args);

// WEST,SOUTH,EAST,NORTH in degrees: west below east, south below north, all on the globe.
std::optional<TGeoBounds> ParseBounds(std::string_view text);

// A comma list of digis, mobiles, igates, default, others: those classes
// drawn, the rest not. Nothing for an unknown name or an empty list.
std::optional<TCircleChoice> ParseClasses(std::string_view text);

// The moment of --now: days since 1899-12-30 ("46363.5") or a UTC time
// "YYYY-MM-DDTHH:MM:SSZ" (a date alone is its midnight), in days and in
// seconds since 1970; nothing when the text is neither.
std::optional<std::pair<double, std::int64_t>> ParseNow(std::string_view text);

// "stations_max" or "stations_last".
std::optional<TReachWeighting> ParseWeighting(std::string_view text);

extern const char* const kUsage;

}  // namespace tarvik::circles
