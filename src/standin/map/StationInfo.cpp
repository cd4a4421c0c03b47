// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationInfo.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "aprs/APRSParser.h"
#include "geo/Geodesy.h"
#include "standin/map/MapReadout.h"
#include "standin/map/SymbolTable.h"
#include "standin/map/WeatherLabel.h"

namespace standin {

namespace {

// Kilometres come from miles by dividing by this, so 7.6 mi reads as about 12.2 km.
constexpr double kMilesPerKm = 0.621371192;
constexpr double kKmhPerKnot = 1.852;
constexpr double kMphPerKnot = 1.150779;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMmPerInch = 25.4;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr int kFullCircle = 360;
constexpr int kMostHumidity = 100;
constexpr double kLowestPressureHpa = 850.0;  // below any storm's centre
constexpr double kHighestPressureHpa = 1090.0;
constexpr std::array<std::string_view, 16> kCompassPoints = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                             "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

// Prints into a zeroed 160-byte buffer, so longer text comes back cut to 159 characters, and text
// comes back empty if snprintf writes nothing.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  std::array<char, 160> text{};
  std::snprintf(text.data(), text.size(), format, args...);
  return text.data();
}

// Each of the 16 points covers 22.5 degrees centred on its bearing. The modulo folds the top end
// back to north: 359.6 / 22.5 = 15.98 rounds to 16, and 16 % 16 = 0 gives "N".
std::string_view CompassPoint(double bearing) {
  const auto point = static_cast<std::size_t>(std::lround(bearing / 22.5)) % kCompassPoints.size();
  return kCompassPoints[point];
}

// Matches any three-character element starting "qA", such as "qAR" or "qAC", whatever its third
// letter.
bool IsQConstruct(std::string_view element) { return element.size() == 3 && element[0] == 'q' && element[1] == 'A'; }

// The elements that end the radio part of a path: TCPIP and TCPXX, with or without the used mark,
// and any q construct.
bool IsInternetMark(std::string_view element) {
  return element == "TCPIP" || element == "TCPIP*" || element == "TCPXX" || element == "TCPXX*" ||
         IsQConstruct(element);
}

// The first q construct in the path decides, naming the element after it when there is one, so
// ["WIDE1-1", "qAR", "IGATE"] gives "via the Internet, qAR from IGATE". Only without a q construct
// do the ViaInternet and HeardDirectly flags decide, in that order.
std::string HowHeard(const aprs::TAprsPacket& packet) {
  const std::vector<std::string>& path = packet.Digipeaters;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (IsQConstruct(path[i]))
      return i + 1 < path.size() ? "via the Internet, " + path[i] + " from " + path[i + 1]
                                 : "via the Internet, " + path[i];
  if (packet.ViaInternet) return "via the Internet";
  if (packet.HeardDirectly) return "heard directly";
  return "over radio, by digipeater";
}

// ", not used", or for a WIDEn-N alias that digipeaters have counted down
// without marking it, ", 1 of 2 hops taken".
std::string HopsTaken(std::string_view element) {
  // The alias must end in a dash and one character, with something before the dash. In "WIDE2-1"
  // the dash is at index 5 and 5 + 2 = 7, the length, so it passes.
  const std::size_t dash = element.rfind('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 2 != element.size()) return ", not used";
  const char wanted = element[dash - 1];
  const char left = element[dash + 1];
  // The digit before the dash is the hops wanted (1 to 7) and the one after is the hops left,
  // which must be below it. "WIDE2-1" gives 2 - 1 = 1 of 2, while an untouched "WIDE2-2" reads as
  // not used.
  if (wanted < '1' || wanted > '7' || left < '0' || left >= wanted) return ", not used";
  return Format(", %d of %d hops taken", wanted - left, wanted - '0');
}

}  // namespace

std::string AgeText(double seconds) {
  // Negative ages clamp to 0 and fractions are dropped, so -2.5 shows "0 s". Each band shows its
  // two largest units: 3725 is 1 h with 125 s over, and 125 / 60 = 2 min, giving "1 h 2 min".
  const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
  if (whole < kSecondsPerMinute) return Format("%lld s", whole);
  if (whole < kSecondsPerHour) return Format("%lld min %lld s", whole / kSecondsPerMinute, whole % kSecondsPerMinute);
  if (whole < kSecondsPerDay)
    return Format("%lld h %lld min", whole / kSecondsPerHour, whole % kSecondsPerHour / kSecondsPerMinute);
  return Format("%lld d %lld h", whole / kSecondsPerDay, whole % kSecondsPerDay / kSecondsPerHour);
}

std::string DistanceText(const TOwnPosition& own, double latitude, double longitude) {
  const double miles = tarvik::GreatCircleMiles(own.Latitude, own.Longitude, latitude, longitude);
  const double bearing = tarvik::InitialBearing(own.Latitude, own.Longitude, latitude, longitude);
  const double km = miles / kMilesPerKm;
  // Under 10 km the figures get two decimals, such as "3.47 km (2.16 mi)"; from 10 km on they get
  // one.
  const char* format = km < 10 ? "%.2f km (%.2f mi) at %.0f\u00B0 %s" : "%.1f km (%.1f mi) at %.0f\u00B0 %s";
  // The bearing is rounded before the fmod, so 359.6 prints as 0 rather than 360, matching the "N"
  // that CompassPoint gives for it.
  return Format(format, km, miles, std::fmod(std::round(bearing), kFullCircle), CompassPoint(bearing).data());
}

std::vector<std::string> PathLines(const aprs::TAprsPacket& packet) {
  const std::vector<std::string>& path = packet.Digipeaters;
  // The last element marked '*' was the last to repeat the packet: all before it were used too.
  std::size_t used = 0;
  // Index of the first Internet mark, or the path's length when there is none. Elements from there
  // on are not listed one by one; HowHeard's closing line sums them up instead.
  std::size_t radio = path.size();
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsInternetMark(path[i])) {
      radio = i;
      break;
    }
    if (!path[i].empty() && path[i].back() == '*') used = i + 1;
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < radio; ++i) {
    std::string_view element = path[i];
    if (!element.empty() && element.back() == '*') element.remove_suffix(1);
    // Example: ["N0ABC*", "WIDE2-1", "qAR", "IGATE"] stops at "qAR" with used at 1. It gives
    // "N0ABC, used" and "WIDE2-1, 1 of 2 hops taken", then the line from HowHeard.
    lines.push_back(std::string(element) + (i < used ? ", used" : HopsTaken(element)));
  }
  lines.push_back(HowHeard(packet));
  return lines;
}

std::string PhgText(const aprs::TAprsPacket& packet) {
  const aprs::TStationCapabilitiesRec& caps = packet.Capabilities;
  // Empty when the packet carried no capabilities, or only the default PHG that the decoder fills
  // in.
  if (!caps.HasCapabilities || caps.DefaultPhg) return {};
  // A heading of 0 reads as omnidirectional; any other heading uses the name the decoder gave it.
  const std::string direction = caps.Antenna.Heading == 0 ? std::string("omni") : "beam to " + caps.Antenna.HeadingName;
  // Range is printed as miles, and its km figure is that number divided by miles per km.
  std::string text =
      Format("%d W, %d ft HAAT, %d dBi, %s; range %.1f mi (%.1f km)", caps.Power, caps.Antenna.Haat, caps.Antenna.Gain,
             direction.c_str(), static_cast<double>(caps.Range), static_cast<double>(caps.Range) / kMilesPerKm);
  return text;
}

std::string WeatherText(const aprs::TAprsPacket& packet, const TWeatherUnits& units) {
  if (!packet.HasWeather) return {};
  const TWeatherReading reading = WeatherReadingOf(packet);
  // The label text of the reading comes first, using the caller's Fahrenheit and Mph choices.
  // Humidity, pressure and rain are then appended, with ", " only between parts.
  std::string text = WeatherLabelText(reading, TWeatherUnits{true, units.Fahrenheit, units.Mph});
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  // Only humidity of 1 to 100 percent and pressure of 850 to 1090 hPa are shown. A humidity of 0,
  // or a pressure outside that band, is dropped as one that no weather has.
  if (packet.Humidity > 0 && packet.Humidity <= kMostHumidity) add(Format("%d%% humidity", packet.Humidity));
  if (packet.Pressure >= kLowestPressureHpa && packet.Pressure <= kHighestPressureHpa)
    add(Format("%.1f hPa", packet.Pressure));
  // Rain comes in inches; whoever reads the wind in km/h reads the rain in mm.
  const auto rain = [&units](double inches) {
    // Example: 0.1 inch reads "0.10 in" with Mph; otherwise it reads 0.1 * 25.4 = "2.5 mm".
    return units.Mph ? Format("%.2f in", inches) : Format("%.1f mm", inches * kMmPerInch);
  };
  // Rain of zero or less gets no part at all.
  if (packet.RainLastHour > 0) add("rain " + rain(packet.RainLastHour) + " last hour");
  if (packet.Rain24Hours > 0) add(rain(packet.Rain24Hours) + " in 24 h");
  return text;
}

std::vector<std::pair<std::string, std::string>> MotionRows(const aprs::TAprsPacket& packet,
                                                            const TWeatherUnits& units) {
  // A course of 0 is "not known" (north is 360); course and speed both 0 is a station that sent neither.
  const aprs::TPositionRec& pos = packet.Position;
  std::vector<std::pair<std::string, std::string>> rows;
  // A course from 1 to 360 gets a row with its compass point. For example, 245 / 22.5 = 10.9
  // rounds to 11, giving "245° WSW".
  if (pos.Course > 0 && pos.Course <= kFullCircle)
    rows.emplace_back("Course", Format("%d\u00B0 %s", pos.Course, CompassPoint(pos.Course).data()));
  // Speed shows whenever speed or course was sent, so a known course at speed 0 shows "0 mph".
  // Speed is converted as knots: 10 becomes 12 mph or 19 km/h.
  if (pos.Speed > 0 || pos.Course > 0)
    rows.emplace_back("Speed", units.Mph ? Format("%.0f mph", pos.Speed * kMphPerKnot)
                                         : Format("%.0f km/h", pos.Speed * kKmhPerKnot));
  // Altitude is taken as feet: 1000 shows "1000 ft", or 1000 * 0.3048 = "305 m". An altitude of
  // exactly 0 counts as not sent.
  if (pos.Altitude != 0)
    rows.emplace_back("Altitude",
                      units.Mph ? Format("%d ft", pos.Altitude) : Format("%.0f m", pos.Altitude * kMetresPerFoot));
  return rows;
}

std::string CameByText(THeardVia via, int feed) {
  if (via == THeardVia::FromPath) return {};
  // Feeds count from 0 in the program and from 1 for the user, so feed 0 reads "by feed 1".
  return (via == THeardVia::Radio ? "radio, by feed " : "the Internet, by feed ") + std::to_string(feed + 1);
}

TStationInfo DescribeStation(const TStationFacts& facts, const aprs::TAprsPacket* packet,
                             const std::optional<TOwnPosition>& own, const TWeatherUnits& units) {
  TStationInfo info;
  info.Title = facts.Name;
  // A missing table or code character prints as a space, keeping both places inside the
  // parentheses, as in "Car (/>)".
  info.Symbol = Format("%s (%c%c)", SymbolName(facts.SymbolTable, facts.SymbolCode).c_str(),
                       facts.SymbolTable ? facts.SymbolTable : ' ', facts.SymbolCode ? facts.SymbolCode : ' ');
  // Every row passes through here, so a row whose value came back empty is left out rather than
  // shown blank. A station with no sender gets no "Sent by" row, for example.
  const auto row = [&info](std::string label, std::string value) {
    if (!value.empty()) info.Rows.emplace_back(std::move(label), std::move(value));
  };
  row("Sent by", std::string(facts.Sender));
  // Reads "14:02:11, 3 min 5 s ago", or just the age when the host gave no clock.
  row("Last heard",
      std::string(facts.HeardClock) + (facts.HeardClock.empty() ? "" : ", ") + AgeText(facts.AgeSeconds) + " ago");
  row("Packets", Format("%d in the last %d min", facts.Packets, kPacketWindowMinutes));
  if (facts.HasPosition) {
    row("Position", PointerReadout(facts.Latitude, facts.Longitude));
    row("Distance",
        own ? DistanceText(*own, facts.Latitude, facts.Longitude) : std::string("set your own position in Settings"));
  } else {
    row("Position", "none heard");
  }
  // Without a parsed packet the rows stop after the host's facts, since path, motion, PHG, comment
  // and weather all come from the packet.
  if (!packet) return info;
  std::string path;
  // The path lines are joined with newlines into one value, which shows as one multi-line row.
  for (const std::string& line : PathLines(*packet)) path += (path.empty() ? "" : "\n") + line;
  row("Path", std::move(path));
  // After the path: a radio copy of an Internet packet says radio here while the path says Internet.
  row("Came by", CameByText(facts.Via, facts.Feed));
  for (auto& [label, value] : MotionRows(*packet, units)) row(std::move(label), std::move(value));
  row("PHG", PhgText(*packet));
  // The PHG shown above is left out of the comment the decoder keeps it in.
  std::string_view comment = packet->Comment;
  const std::string& phg = packet->Capabilities.PhgString;
  // The PHG is stripped only when the comment starts with it exactly. Then the spaces after it, or
  // any leading spaces, go too.
  if (!phg.empty() && comment.starts_with(phg)) comment.remove_prefix(phg.size());
  while (comment.starts_with(' ')) comment.remove_prefix(1);
  row("Comment", std::string(comment));
  row("Weather", WeatherText(*packet, units));
  return info;
}

}  // namespace standin
