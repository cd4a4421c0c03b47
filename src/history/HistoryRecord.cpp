// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRecord.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "aprs/APRSParser.h"
#include "aprs/Calendar.h"
#include "stations/reach/HeardDirectly.h"
#include "text/Text.h"
#include "text/Units.h"

namespace tarvik {

namespace {

// Marks a monitor line as heard on a radio port; the header is cut where the tag starts.
constexpr std::string_view kPortTag = " PORT=";
// ParseTime accepts exactly this length or kDateLength; SplitTimedLine expects a tab right after
// it.
constexpr std::size_t kTimeLength = 20;  // YYYY-MM-DDTHH:MM:SSZ
constexpr std::size_t kDateLength = 10;  // YYYY-MM-DD

bool IsInternetElement(std::string_view element) {
  const std::string upper = text::Upper(element);
  // Upper-casing lets lower-case q-constructs such as "qAC" pass the three-character QA test.
  return upper == "TCPIP" || upper == "TCPIP*" || upper == "TCPXX" || upper == "TCPXX*" ||
         (upper.size() == 3 && upper.starts_with("QA"));
}

// The number at text[at, at + width), all digits; nothing otherwise.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  const char* first = text.data() + at;
  // from_chars takes a leading '-', so "-1" would fill a width of 2; the sign test refuses it,
  // while "7a" stops early and fails the end check. Callers must keep at + width within text.
  const auto [end, error] = std::from_chars(first, first + width, value);
  if (error != std::errc() || end != first + width || *first == '-' || *first == '+') return std::nullopt;
  return value;
}

}  // namespace

THistoryVia GuessVia(std::string_view line) {
  // The header ends at the first ':' or, with none, at the line's end; the part before the first
  // comma (source and destination) is skipped.
  std::string_view header = line.substr(0, line.find(':'));
  const std::size_t comma = header.find(',');
  if (comma == std::string_view::npos) return THistoryVia::Radio;
  header.remove_prefix(comma + 1);
  while (!header.empty()) {
    const std::size_t next = header.find(',');
    // "N0CALL>APRS,TCPIP*,qAC:..." meets TCPIP* first and is Internet; a path of only digipeaters
    // stays Radio.
    if (IsInternetElement(text::Trim(header.substr(0, next)))) return THistoryVia::Internet;
    header = next == std::string_view::npos ? std::string_view() : header.substr(next + 1);
  }
  return THistoryVia::Radio;
}

THistoryRecord RecordOfPacket(const aprs::TAprsPacket& packet, std::string line, std::int64_t time, THistoryVia via,
                              std::string_view myCall) {
  THistoryRecord record;
  record.Time = time;
  record.Via = via;
  record.Line = std::move(line);
  // A packet of unknown type keeps only time, via and line, so it has no name, position or
  // receiver.
  if (packet.DataType == aprs::TAprsDataType::dtUnknown) return record;
  record.Name = packet.StationName();
  // A status's locator is a square tens of kilometres wide, not where the radio is.
  if (packet.Position.Valid && packet.DataType != aprs::TAprsDataType::dtStatus &&
      std::isfinite(packet.Position.Latitude.Value) && std::isfinite(packet.Position.Longitude.Value)) {
    record.HasPosition = true;
    record.Latitude = packet.Position.Latitude.Value;
    record.Longitude = packet.Position.Longitude.Value;
  }
  // The store's via alone is not enough: the parser may have found an internet or TCPXX hop in the
  // path.
  const bool radio = via == THistoryVia::Radio && !packet.ViaInternet && !packet.ViaTcpXX;
  // The own station heard what came over the radio with no hop used; the
  // packet's path tells the rest (its first used digipeater, or the IGate).
  record.Direct = radio && packet.HeardDirectly && !packet.IsObjectOrItem();
  // The receiver is upper-cased, except the own call, which is stored as given.
  record.Receiver = record.Direct ? std::string(myCall) : text::Upper(HeardDirectlyAsSent(packet, myCall));
  return record;
}

THistoryRecord RecordOfLine(std::string_view line, std::int64_t time, THistoryVia via, std::string_view myCall) {
  aprs::TParseOptions options;
  // The parser gets the receive time in its own day-based form.
  options.Received = DateTimeOf(time);
  if (const auto packet = aprs::ParsePacket(line, options))
    return RecordOfPacket(*packet, std::string(line), time, via, myCall);
  // A line the parser rejects is still kept, without name or position.
  THistoryRecord record;
  record.Time = time;
  record.Via = via;
  record.Line = line;
  return record;
}

THistoryRecord RecordOfMonitorLine(std::string_view line, std::int64_t time, std::string_view myCall) {
  bool radio = false;
  std::string tnc2 = Tnc2OfMonitorLine(line, radio);
  // Without a port tag the line is taken as plain TNC2, and its path decides the via.
  if (!radio) return RecordOfLine(line, time, GuessVia(line), myCall);
  // Parsed with its port, which tells the parser the own station heard it.
  aprs::TParseOptions options;
  options.Received = DateTimeOf(time);
  // The tagged line is parsed but the TNC2 text is stored; should the tagged line fail to parse,
  // the TNC2 text gets a second try.
  if (const auto packet = aprs::ParsePacket(line, options))
    return RecordOfPacket(*packet, std::move(tnc2), time, THistoryVia::Radio, myCall);
  return RecordOfLine(tnc2, time, THistoryVia::Radio, myCall);
}

std::string Tnc2OfMonitorLine(std::string_view monitorLine, bool& radio) {
  const std::size_t colon = monitorLine.find(':');
  std::string_view header = monitorLine.substr(0, colon);
  // rest keeps the colon, so joining header and rest restores the separator.
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : monitorLine.substr(colon);
  radio = false;
  if (const std::size_t port = text::FindUpper(header, kPortTag); port != std::string_view::npos) {
    radio = true;
    header = header.substr(0, port);
  } else if (const std::size_t tag = header.find(" <"); tag != std::string_view::npos) {
    // Other monitor tags begin with " <" and are dropped the same way, without marking the line as
    // radio.
    header = header.substr(0, tag);
  }
  // "N0CALL>APRS <UI>:!..." becomes "N0CALL>APRS:!...".
  std::string tnc2(text::TrimRight(header));
  tnc2 += rest;
  return tnc2;
}

std::string FormatTime(std::int64_t time) {
  using namespace std::chrono;
  const sys_seconds at{seconds(time)};
  // floor rounds toward earlier days, so -1 gives 1969-12-31T23:59:59Z rather than a negative
  // clock.
  const sys_days day = floor<days>(at);
  const year_month_day date(day);
  const hh_mm_ss clock(at - day);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()));
  return text;
}

std::optional<std::int64_t> ParseTime(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != kTimeLength && text.size() != kDateLength) return std::nullopt;
  if (text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto yearValue = Digits(text, 0, 4);
  const auto monthValue = Digits(text, 5, 2);
  const auto dayValue = Digits(text, 8, 2);
  if (!yearValue || !monthValue || !dayValue) return std::nullopt;
  const year_month_day date{year(*yearValue), month(static_cast<unsigned>(*monthValue)),
                            day(static_cast<unsigned>(*dayValue))};
  // ok() refuses days the month lacks, such as 2023-02-30.
  if (!date.ok()) return std::nullopt;
  std::int64_t time = sys_days(date).time_since_epoch() / seconds(1);
  if (text.size() == kDateLength) return time;
  if (text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z') return std::nullopt;
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  // A leap second (:60) is refused.
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  // "2024-01-02T03:04:05Z": (3 × 60 + 4) × 60 + 5 = 11045 seconds past the day's start.
  const std::int64_t minutes = (std::int64_t{*hour} * units::kMinutesPerHour) + *minute;
  return time + (minutes * units::kSecondsPerMinute) + *second;
}

TTimedLine SplitTimedLine(std::string_view text) {
  // Drops the carriage return of a CRLF file.
  if (text.ends_with('\r')) text.remove_suffix(1);
  // A line without a valid stamp and tab comes back whole with no time, so untimed lines still
  // load.
  if (text.size() > kTimeLength && text[kTimeLength] == '\t')
    if (const auto time = ParseTime(text.substr(0, kTimeLength))) return {time, text.substr(kTimeLength + 1)};
  return {std::nullopt, text};
}

std::string FormatTimedLine(const THistoryRecord& record) {
  std::string text = FormatTime(record.Time);
  text += '\t';
  text += record.Line;
  return text;
}

std::int64_t UnixTime(aprs::TDateTime time) {
  // TDateTime counts days; the half-millisecond nudge lets a value that rounding left just under a
  // whole second, as DateTimeOf can produce, floor to that second.
  return static_cast<std::int64_t>(
      std::floor(((time - aprs::calendar::kUnixEpochDays) * units::kSecondsPerDay) + 0.5e-3));
}

aprs::TDateTime DateTimeOf(std::int64_t time) {
  return aprs::calendar::kUnixEpochDays + (static_cast<double>(time) / units::kSecondsPerDay);
}

}  // namespace tarvik
