// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor-line parser: header, path facts and data type of one line.
//
//   N0CALL>APRS,DIGI1*,WIDE2-1 Port=1 <UI>:!4903.50N/07201.75W-Test
#include <array>
#include <chrono>
#include <exception>

#include "aprs/APRSParser.h"
#include "aprs/Calendar.h"
#include "text/Text.h"

namespace aprs {

using text::Trim;

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Longest source callsign: nine characters, ten when one of them is a "*".
constexpr std::size_t kMaxGtPosition = 10;

TUtcClock& ClockSlot() {
  static TUtcClock clock;
  return clock;
}

// Position (0-based) of the ":" that ends `tag` in `s`, or npos.
std::size_t TailStart(std::string_view s, std::string_view tag) {
  const std::size_t p = s.find(tag);
  return p == npos ? npos : p + tag.size() - 1;
}

// `to` becomes `from` in upper case, in the memory it has.
void AssignUpper(std::string& to, std::string_view from) {
  to = from;
  for (char& c : to) c = text::ToUpper(c);
}

// SplitCallsign into a record whose strings keep their memory.
void SplitCallsignInto(std::string_view textIn, TCallsignRec& rec) {
  AssignUpper(rec.Callsign, textIn);
  const std::string_view s = rec.Callsign;
  std::size_t callLength = s.size();
  // A numeric SSID after a "-" is cut off, up to the "-" or the last letter.
  if (!s.empty() && text::IsDigit(s.back()) && s.find('-') != npos) {
    std::size_t stop = s.size();  // 0-based index of the stop character, walking backwards
    while (stop > 0) {
      const char c = s[stop - 1];
      if (c == '-' || text::IsUpper(c)) break;
      --stop;
    }
    if (stop > 0) callLength = s[stop - 1] == '-' ? stop - 1 : stop;
  }
  rec.Call.assign(s.data(), callLength);
}

// Empties a packet for the next line: its strings are cleared in place, so a
// reused packet stops allocating, and every other field takes the value of
// a new packet. (Assigning a whole blank packet costs a library call per
// string.) A field added to the record is reset here too.
void ResetAntenna(TAntenna& a, const TAntenna& blank) {
  a.Gain = blank.Gain;
  a.Haat = blank.Haat;
  a.Heading = blank.Heading;
  a.HeadingName.clear();
}

void ClearKeepingBuffers(TAprsPacket& p) {
  static const TAprsPacket blank;
  const auto clear = [](auto&... strings) { (strings.clear(), ...); };
  clear(p.Comment, p.DestCallsign, p.Digipeaters, p.ErrorMessage, p.InfoField, p.RawPacket, p.ReversePath, p.Header,
        p.Source.Callsign, p.Source.Call);
  p.DataType = blank.DataType;
  p.HopCount = blank.HopCount;
  p.FromTHD7 = blank.FromTHD7;
  p.FromTMD700 = blank.FromTMD700;
  p.HeardDirectly = blank.HeardDirectly;
  p.SymbolCode = blank.SymbolCode;
  p.SymbolTable = blank.SymbolTable;
  p.ViaTcpXX = blank.ViaTcpXX;
  p.ViaInternet = blank.ViaInternet;
  p.Received = blank.Received;
  p.TimeStamp = blank.TimeStamp;
  p.TimeStampValid = blank.TimeStampValid;
  p.IsValid = blank.IsValid;
  p.WxTime = blank.WxTime;
  p.Pressure = blank.Pressure;
  p.Humidity = blank.Humidity;
  p.RainLastHour = blank.RainLastHour;
  p.Rain24Hours = blank.Rain24Hours;
  p.RainSinceMidnight = blank.RainSinceMidnight;
  p.Temperature = blank.Temperature;
  p.WindDirection = blank.WindDirection;
  p.WindGust = blank.WindGust;
  p.WindSpeed = blank.WindSpeed;
  p.HasWeather = blank.HasWeather;

  TDFReportRec& df = p.DFReport;
  df.Range = blank.DFReport.Range;
  df.Signal = blank.DFReport.Signal;
  df.Power = blank.DFReport.Power;
  ResetAntenna(df.Antenna, blank.DFReport.Antenna);
  df.DfsString.clear();
  df.HasReport = blank.DFReport.HasReport;

  TAprsMessageData& message = p.Message;
  clear(message.Addressee, message.SeqNo, message.Text, message.NwsState);
  message.MsgType = blank.Message.MsgType;
  message.MsgIndex = blank.Message.MsgIndex;

  p.AprsObject.Active = blank.AprsObject.Active;
  p.AprsObject.Name.clear();

  TPositionRec& pos = p.Position;
  clear(pos.RawGps, pos.Latitude.Text, pos.Longitude.Text, pos.GridSquare);
  pos.Latitude.Value = blank.Position.Latitude.Value;
  pos.Longitude.Value = blank.Position.Longitude.Value;
  pos.Course = blank.Position.Course;
  pos.Speed = blank.Position.Speed;
  pos.Altitude = blank.Position.Altitude;
  pos.Mobile = blank.Position.Mobile;
  pos.Valid = blank.Position.Valid;

  TStationCapabilitiesRec& caps = p.Capabilities;
  clear(caps.RawData, caps.PhgString);
  caps.Range = blank.Capabilities.Range;
  caps.Power = blank.Capabilities.Power;
  ResetAntenna(caps.Antenna, blank.Capabilities.Antenna);
  caps.PhgNonStandard = blank.Capabilities.PhgNonStandard;
  caps.BeaconRate = blank.Capabilities.BeaconRate;
  caps.DefaultPhg = blank.Capabilities.DefaultPhg;
  caps.HasCapabilities = blank.Capabilities.HasCapabilities;
}

// Fills `packet` (fresh or cleared) from `line`; false when the line is not an APRS packet.
bool ParseLine(std::string_view line, TAprsPacket& packet, const TParseOptions& options) {
  // Most lines carry no frame tag and are kept as they are.
  std::string stripped;
  std::string_view view = line;
  if (!options.UiTagCut && line.find("<UI") != npos) {
    stripped = StripUiTag(line);
    view = stripped;
  }

  const std::size_t gt = view.find('>');
  const std::size_t colon = view.find(':');
  if (gt == npos) return false;
  const std::size_t gtPos = gt + 1;  // 1-based, as the limits are stated
  bool starInSource = false;         // the source is at most a few bytes: no library search
  for (std::size_t i = 0; i < gt; ++i) starInSource = starInSource || view[i] == '*';
  if (gtPos > kMaxGtPosition + (starInSource ? 1 : 0)) return false;
  if (colon == npos || gt >= colon) return false;

  const TDateTime now = options.Received ? *options.Received : NowUtc();
  const std::string_view info = view.substr(colon + 1);
  const TAprsDataType type = DataTypeOf(info);

  packet.Received = now;
  packet.TimeStamp = now;
  packet.TimeStampValid = true;
  packet.DataType = type;

  std::string_view header = view.substr(0, colon);
  packet.InfoField = (type == TAprsDataType::dtUnknown || type == TAprsDataType::dtBeacon) ? info : info.substr(1);

  // The host may insert "Port=n" after the path.
  if (header.find('=') != npos) {
    if (const std::size_t port = text::FindUpper(header, "PORT="); port != npos) header = Trim(header.substr(0, port));
  }
  packet.Header = header;

  // A "*" anywhere in the source cuts its last character.
  std::string_view source = view.substr(0, gt);
  if (starInSource) source.remove_suffix(1);
  SplitCallsignInto(Trim(source), packet.Source);

  // The header still starts as the line does unless a Port= part was cut and trimmed.
  const std::size_t headerGt = header.data() == view.data() && gt < header.size() ? gt : header.find('>');
  const std::string_view rest = headerGt == npos ? header : header.substr(headerGt + 1);
  if (const std::size_t comma = rest.find(','); comma != npos) {
    AssignUpper(packet.DestCallsign, rest.substr(0, comma));
    const std::string_view path = rest.substr(comma + 1);
    const TPathFacts facts = ScanPath(path);
    packet.ViaTcpXX = facts.ViaTcpXX;
    packet.ViaInternet = facts.ViaInternet;
    packet.HeardDirectly = facts.HeardDirectly;
    packet.HopCount = facts.HopCount;
    if (options.PathStrings) {
      AppendPathElements(path, packet.Digipeaters);
      packet.ReversePath = ReversePathOf(path);
    }
  } else if (const std::size_t restGt = rest.find('>'); restGt != npos) {
    AssignUpper(packet.DestCallsign, rest.substr(restGt + 1));
  } else {
    AssignUpper(packet.DestCallsign, rest);
  }

  packet.RawPacket = view;

  DecodeInfoField(packet);

  TPositionRec& pos = packet.Position;
  if (pos.Valid && pos.GridSquare.empty()) {
    pos.GridSquare = LatLonToLocator(pos.Longitude.Value, pos.Latitude.Value);
    if (pos.GridSquare.size() != 6) pos.GridSquare.clear();
  }

  packet.IsValid = packet.DataType != TAprsDataType::dtUnknown && !packet.Source.Call.empty();
  return true;
}

}  // namespace

TDateTime SystemNowUtc() { return calendar::FromSystemTime(std::chrono::system_clock::now()); }

TDateTime NowUtc() {
  const TUtcClock& clock = ClockSlot();
  return clock ? clock() : SystemNowUtc();
}

TUtcClock SetUtcClock(TUtcClock clock) {
  TUtcClock previous = std::move(ClockSlot());
  ClockSlot() = std::move(clock);
  return previous;
}

std::string StripUiTag(std::string_view line) {
  std::string out;
  StripUiTagInto(line, out);
  return out;
}

void StripUiTagInto(std::string_view line, std::string& out) {
  const std::size_t ui = line.find("<UI");
  if (ui == npos) {
    out.assign(line);
    return;
  }
  const std::size_t colon = line.find(':');
  const std::size_t dbl = line.find("<<UI");

  std::string_view head;
  std::size_t tail = npos;
  if (dbl != npos && (colon == npos || colon < dbl)) {
    head = line.substr(0, colon == npos ? 0 : colon);
    tail = TailStart(line, ">>:");
  } else if (colon == npos || colon < ui) {
    head = line.substr(0, colon == npos ? 0 : colon);
    tail = TailStart(line, ">:");
  } else if (dbl != npos) {
    head = line.substr(0, dbl);
    tail = TailStart(line, ">>:");
  } else {
    head = line.substr(0, ui);
    tail = TailStart(line, ">:");
  }

  out.assign(Trim(head));
  if (tail != npos) out += Trim(line.substr(tail));
}

TAprsDataType DataTypeOf(std::string_view info) {
  // The first table entry whose identifier is the byte, for every byte.
  static const std::array<TAprsDataType, 256> kTypeOfByte = [] {
    std::array<TAprsDataType, 256> types{};
    types.fill(TAprsDataType::dtBeacon);
    for (int i = kDataTypeCount; i-- > 0;) {
      const auto type = static_cast<TAprsDataType>(i);
      types[static_cast<unsigned char>(DataTypeTable[static_cast<std::size_t>(i)][0])] =
          type == TAprsDataType::dtUnknown ? TAprsDataType::dtBeacon : type;
    }
    return types;
  }();
  if (info.empty()) return TAprsDataType::dtBeacon;
  return kTypeOfByte[static_cast<unsigned char>(info[0])];
}

TCallsignRec SplitCallsign(std::string_view textIn) {
  TCallsignRec rec;
  SplitCallsignInto(textIn, rec);
  return rec;
}

std::string NextToken(std::string& textInOut, std::string_view delimiters) {
  const std::size_t d = textInOut.find_first_of(delimiters);
  if (d == npos) {
    std::string token(Trim(textInOut));
    textInOut.clear();
    return token;
  }
  std::string token(Trim(std::string_view(textInOut).substr(0, d)));
  textInOut = std::string(Trim(std::string_view(textInOut).substr(d + 1)));
  return token;
}

std::unique_ptr<TAprsPacket> ParsePacket(std::string_view line) { return ParsePacket(line, TParseOptions{}); }

std::unique_ptr<TAprsPacket> ParsePacket(std::string_view line, const TParseOptions& options) {
  try {
    auto packet = std::make_unique<TAprsPacket>();
    if (!ParseLine(line, *packet, options)) return nullptr;
    return packet;
  } catch (...) {
    // Whatever went wrong inside the decoders, the caller only sees "no packet".
    return nullptr;
  }
}

bool ParsePacketInto(std::string_view line, TAprsPacket& packet, const TParseOptions& options) {
  try {
    ClearKeepingBuffers(packet);
    return ParseLine(line, packet, options);
  } catch (...) {
    return false;
  }
}

}  // namespace aprs
