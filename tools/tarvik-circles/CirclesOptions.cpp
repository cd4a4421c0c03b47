// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-circles/CirclesOptions.h"

#include <array>
#include <cmath>

#include "history/HistoryRecord.h"
#include "text/Text.h"

namespace tarvik::circles {

namespace {

constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;
// --bounds must give exactly this many comma-separated numbers.
constexpr std::size_t kBoundsParts = 4;

// Splits at every comma and trims each part, keeping empty ones: "a,,b" gives "a", "", "b", and an
// empty text gives one empty part, which ParseClasses and ParseBounds both refuse.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t comma = text.find(',');
    parts.push_back(text::Trim(text.substr(0, comma)));
    // The last part is the one with no comma after it, so the loop always ends with at least one
    // part.
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

const char* const kUsage =
    "usage: tarvik-circles [--geojson | --kml | --report] [--bounds WEST,SOUTH,EAST,NORTH]\n"
    "                      [--full-size] [--df] [--classes digis,mobiles,igates,default,others]\n"
    "                      [--reach] [--now TIME] [--max-age MINUTES] [--mycall CALL] [FILE...]\n"
    "       tarvik-circles --df-fix [--geojson | --kml] [--now TIME] [--window MINUTES] [FILE...]\n"
    "       tarvik-circles --coverage-json [--mycall CALL] [--now TIME]\n"
    "                      [--weighting stations_max|stations_last] [--history DB | FILE...]\n"
    "       tarvik-circles --help | --version\n"
    "\n"
    "Reads APRS monitor lines (SRC>DEST,PATH:info) from the FILEs or standard input (\"-\" or\n"
    "no FILE), skipping blank lines and lines starting with \"#\", keeps the latest accepted\n"
    "packet of every station as the program's station cache does, and writes the circles the\n"
    "draw pass would draw on a map showing the bounds, or the coverage table.\n"
    "\n"
    "  --geojson         GeoJSON (RFC 7946) feature collection (default)\n"
    "  --kml             KML 2.2 document\n"
    "  --report          the coverage table as text, one station a line, tab-separated\n"
    "  --bounds W,S,E,N  the map's bounds in degrees; the map is as high as the bounds,\n"
    "                    which decides which circles are too small (their number goes to\n"
    "                    standard error); W above E crosses the 180th meridian; without\n"
    "                    it there is no map and every circle is written\n"
    "  --full-size       full-size range circles (default: half size)\n"
    "  --df              DF circles instead of range circles\n"
    "  --classes LIST    the classes drawn (default: all); grey circles are always drawn\n"
    "  --reach           add the measured-reach circles (orange)\n"
    "  --now TIME        pin the UTC clock to TIME: a time YYYY-MM-DDTHH:MM:SSZ, or days\n"
    "                    since 1899-12-30 (e.g. 46363.5)\n"
    "  --max-age MINUTES expiry age of stations and of measured sources (default 60)\n"
    "  --mycall CALL     the host station, which heard packets marked \"Port=\" directly\n"
    "  --df-fix          the DF fixes instead of circles: per frequency, the transmitter's\n"
    "                    most likely position with its 50% and 95% regions and the bearings\n"
    "                    used; groups without a fix are named on standard error\n"
    "  --window MINUTES  the DF reports a fix uses: those of the last MINUTES (default 60)\n"
    "  --coverage-json   who hears whom as JSON: every receiver's reach over 1, 7 and 30\n"
    "                    days with its 90% interval, the links heard with their counts, and\n"
    "                    the digipeater hops; lines may start with their receive time\n"
    "                    YYYY-MM-DDTHH:MM:SSZ and a tab (a line without takes the time of\n"
    "                    the one before); the windows end at --now, else at the latest line\n"
    "  --weighting NAME  each station once at its farthest hearing (stations_max, default)\n"
    "                    or at its last (stations_last)\n"
    "  --history DB      read the stored history DB (a file, or postgresql://...) instead\n"
    "                    of lines; the windows end at --now, else at its newest packet\n"
    "  --help            this text\n"
    "  --version         the program's version\n";

std::optional<std::pair<double, std::int64_t>> ParseNow(std::string_view text) {
  // A text that reads as a time is taken as one before it is tried as a number of days; the days
  // are then derived from its seconds.
  if (const std::optional<std::int64_t> time = ParseTime(text)) return std::pair{DateTimeOf(*time), *time};
  const std::optional<double> days = text::ToDouble(text);
  // Beyond a few million years the seconds would not fit.
  constexpr double kMaxDays = 1e9;
  if (!days || !std::isfinite(*days) || std::abs(*days) > kMaxDays) return std::nullopt;
  // Both halves name one moment: "46363.5" keeps 46363.5 as the days, and UnixTime gives its
  // seconds since 1970.
  return std::pair{*days, UnixTime(*days)};
}

std::optional<TReachWeighting> ParseWeighting(std::string_view text) {
  // Names are matched exactly as WeightingName writes them, with no trimming or case folding.
  for (const TReachWeighting w : {TReachWeighting::StationsMax, TReachWeighting::StationsLast})
    if (text == WeightingName(w)) return w;
  return std::nullopt;
}

std::optional<TGeoBounds> ParseBounds(std::string_view text) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  // Three or five numbers, or an empty text (one empty part), fail here.
  if (parts.size() != kBoundsParts) return std::nullopt;
  std::array<double, kBoundsParts> v{};
  for (std::size_t i = 0; i < kBoundsParts; ++i) {
    const std::optional<double> d = text::ToDouble(parts[i]);
    // A single part that is not a finite number refuses the whole box.
    if (!d || !std::isfinite(*d)) return std::nullopt;
    v[i] = *d;
  }
  const auto [west, south, east, north] = v;
  // West equal to east would be a box of no width; west above east is allowed and crosses the
  // 180th meridian, e.g. "170,-50,-170,-30" runs from 170 east over the meridian to 170 west.
  // South must lie strictly below north.
  if (west == east || !(south < north) || west < -kMaxLongitude || east > kMaxLongitude || south < -kMaxLatitude ||
      north > kMaxLatitude)
    return std::nullopt;
  // TGeoBounds takes west, east, north, south, not the text's W,S,E,N order; the degrees are
  // narrowed to float.
  return TGeoBounds{static_cast<float>(west), static_cast<float>(east), static_cast<float>(north),
                    static_cast<float>(south)};
}

std::optional<TCircleChoice> ParseClasses(std::string_view text) {
  TCircleChoice choice;
  // Every class starts off, so only the names listed are drawn; DrawDf is left as constructed and
  // ParseOptions restores the value --df set.
  choice.DrawDigis = choice.DrawMobiles = choice.DrawIGates = choice.DrawDefaultPhg = choice.DrawOthers = false;
  for (const std::string_view name : SplitCommas(text)) {
    if (name == "digis")
      choice.DrawDigis = true;
    else if (name == "mobiles")
      choice.DrawMobiles = true;
    else if (name == "igates")
      choice.DrawIGates = true;
    else if (name == "default")
      choice.DrawDefaultPhg = true;
    else if (name == "others")
      choice.DrawOthers = true;
    else
      return std::nullopt;
  }
  return choice;
}

ParseResult ParseOptions(const std::vector<std::string_view>& args) {
  ParseResult r;
  Options& o = r.Value;
  // Lets a repeated identical mode flag pass while a different second mode is an error.
  bool modeGiven = false;
  bool filesOnly = false;
  bool weightingGiven = false;
  const auto setMode = [&](OutputMode mode) {
    if (modeGiven && o.Mode != mode) r.Error = "--geojson, --kml, --report and --coverage-json exclude each other";
    o.Mode = mode;
    modeGiven = true;
  };
  // The loop stops at the first error, so the message names the first bad argument and later ones
  // are never looked at.
  for (std::size_t i = 0; i < args.size() && r.Error.empty(); ++i) {
    const std::string_view a = args[i];
    const auto needValue = [&](std::string_view option) -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) {
        r.Error = std::string(option) + " needs a value";
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like, so "--bounds -10,40,10,50" gets a value
      // starting with a dash.
      return args[++i];
    };
    const auto bad = [&](std::string_view option, std::string_view wants, std::string_view value) {
      r.Error = std::string(option) + " wants " + std::string(wants) + ", not \"" + std::string(value) + "\"";
    };
    // The option's value as minutes above 0 into `minutes`; a missing or bad one is the error.
    const auto readMinutes = [&](std::string_view option, int& minutes) {
      const auto v = needValue(option);
      if (!v) return;
      const std::optional<int> read = text::ToInt(*v);
      // Zero, negatives and non-numbers are refused; the error ends the loop, and a later valid
      // repeat of the option would simply overwrite the number.
      if (!read || *read <= 0)
        bad(option, "a whole number of minutes above 0", *v);
      else
        minutes = *read;
    };
    // An argument is a file when it follows "--", is "-" (standard input), is empty, or does not
    // start with a dash; "-x" falls through to unknown option.
    if (filesOnly || a == "-" || a.empty() || a[0] != '-') {
      o.Files.emplace_back(a);
    } else if (a == "--") {
      filesOnly = true;
    } else if (a == "--help" || a == "-h") {
      // --help and --version only set flags and parsing goes on, so a bad argument after them is
      // still reported.
      o.Help = true;
    } else if (a == "--version") {
      o.Version = true;
    } else if (a == "--geojson") {
      setMode(OutputMode::GeoJson);
    } else if (a == "--kml") {
      setMode(OutputMode::Kml);
    } else if (a == "--report") {
      setMode(OutputMode::Report);
    } else if (a == "--coverage-json") {
      setMode(OutputMode::CoverageJson);
    } else if (a == "--weighting") {
      const auto v = needValue(a);
      // needValue has already set the error; break only leaves the loop early.
      if (!v) break;
      const auto weighting = ParseWeighting(*v);
      if (!weighting) {
        bad(a, "stations_max or stations_last", *v);
        break;
      }
      o.Weighting = *weighting;
      weightingGiven = true;
    } else if (a == "--history") {
      const auto v = needValue(a);
      if (!v) break;
      o.History = *v;
      // An empty DB name is refused; no break is needed because the loop condition stops on the
      // error.
      if (o.History.empty()) bad(a, "a history file or a postgresql:// address", *v);
    } else if (a == "--full-size") {
      o.FullSize = true;
    } else if (a == "--df") {
      o.Choice.DrawDf = true;
    } else if (a == "--df-fix") {
      o.DfFix = true;
    } else if (a == "--window") {
      readMinutes(a, o.Window);
    } else if (a == "--reach") {
      o.Reach = true;
    } else if (a == "--bounds") {
      const auto v = needValue(a);
      if (!v) break;
      // A refused box leaves Bounds empty, and the error ends parsing.
      o.Bounds = ParseBounds(*v);
      if (!o.Bounds)
        bad(a, "WEST,SOUTH,EAST,NORTH in degrees, south below north (WEST above EAST crosses the 180th meridian)", *v);
    } else if (a == "--classes") {
      const auto v = needValue(a);
      if (!v) break;
      const auto choice = ParseClasses(*v);
      if (!choice) {
        bad(a, "a comma list of digis, mobiles, igates, default, others", *v);
        break;
      }
      // --classes replaces the whole choice, so the DF flag is carried over and --df works before
      // or after --classes.
      const bool df = o.Choice.DrawDf;
      o.Choice = *choice;
      o.Choice.DrawDf = df;
    } else if (a == "--now") {
      const auto v = needValue(a);
      if (!v) break;
      const auto now = ParseNow(*v);
      if (!now) {
        bad(a, "a time YYYY-MM-DDTHH:MM:SSZ or days since 1899-12-30", *v);
        break;
      }
      // Now and NowSeconds are always set together from one text.
      o.Now = now->first;
      o.NowSeconds = now->second;
    } else if (a == "--max-age") {
      readMinutes(a, o.MaxAge);
    } else if (a == "--mycall") {
      const auto v = needValue(a);
      if (!v) break;
      // The call is stored upper-cased whatever case was typed.
      o.MyCall = text::Upper(*v);
    } else {
      r.Error = "unknown option " + std::string(a);
    }
  }
  // The combination checks below run only when every argument parsed, and at most one of them is
  // reported.
  if (!r.Error.empty()) return r;
  // --df-fix writes only GeoJSON or KML, so --report and --coverage-json are refused with it.
  if (o.DfFix && (o.Mode == OutputMode::Report || o.Mode == OutputMode::CoverageJson))
    r.Error = std::string("--df-fix writes GeoJSON or KML, not ") +
              (o.Mode == OutputMode::Report ? "--report" : "--coverage-json");
  else if (o.Mode != OutputMode::CoverageJson && (weightingGiven || !o.History.empty()))
    r.Error = std::string(weightingGiven ? "--weighting" : "--history") + " goes with --coverage-json";
  else if (!o.History.empty() && !o.Files.empty())
    r.Error = "--history reads the stored history, not FILEs";
  return r;
}

}  // namespace tarvik::circles
