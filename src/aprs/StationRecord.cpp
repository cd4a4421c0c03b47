// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/StationRecord.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "aprs/APRSParser.h"

namespace aprs {

namespace {

// The status text a packet brings: a status report's own text.
std::string_view OwnStatus(const TAprsPacket& packet) {
  // Only a status report brings its own text. For any other type the empty view leaves txStatus
  // empty, or lets OfParsed carry over the status of the record it reuses.
  return packet.DataType == TAprsDataType::dtStatus ? std::string_view(packet.Comment) : std::string_view();
}

// The pieces of a packet's texts, in the order of TStationRecord::TText.
std::array<std::string_view, TStationRecord::kTextCount> TextsOf(const TAprsPacket& packet, std::string_view status) {
  // The order must match TText, because SetTexts writes piece i to m_ends[i] and Text reads by the
  // enum's value. Status comes last so that WithStatus can rewrite it in place.
  return {packet.RawPacket,
          packet.Source.Callsign,
          packet.Source.Call,
          packet.AprsObject.Name,
          packet.Capabilities.PhgString,
          packet.Capabilities.Antenna.HeadingName,
          packet.DFReport.DfsString,
          packet.DFReport.Antenna.HeadingName,
          status};
}

// Parses with the PHG setting a line was parsed with, and puts the setting back.
class TPinnedPhgSetting {
 public:
  // Saves the global RelaxedPhgChecking and sets it for the parse. The destructor restores it even
  // when the parse throws. Copying is deleted so that the restore happens once.
  explicit TPinnedPhgSetting(bool relaxed) : m_saved(RelaxedPhgChecking) { RelaxedPhgChecking = relaxed; }
  ~TPinnedPhgSetting() { RelaxedPhgChecking = m_saved; }
  TPinnedPhgSetting(const TPinnedPhgSetting&) = delete;
  TPinnedPhgSetting& operator=(const TPinnedPhgSetting&) = delete;

 private:
  bool m_saved;
};

// Allocations come in steps of this many bytes, so that a station's next line,
// a little longer than its last, usually fits the memory it has.
constexpr std::size_t kAllocationStep = 32;

// The bytes of a record's texts, which its ends count in 32 bits.
std::size_t BytesOf(const std::array<std::string_view, TStationRecord::kTextCount>& texts) {
  std::size_t bytes = 0;
  for (const std::string_view text : texts) bytes += text.size();
  // m_ends holds 32-bit offsets, so a total past 4,294,967,295 bytes would wrap them; it throws
  // std::length_error instead.
  if (bytes > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("The packet is too long to cache");
  return bytes;
}

// Clamps to [-32768, 32767] before narrowing, so 40000 becomes 32767 and -40000 becomes -32768
// instead of wrapping.
std::int16_t Narrow(int value) {
  return static_cast<std::int16_t>(
      std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

// The record was built with placement new in raw ::operator new memory. It is therefore destroyed
// by hand, and the whole block, buffer included, is handed back with ::operator delete.
void TStationRecordFree::operator()(TStationRecord* record) const noexcept {
  record->~TStationRecord();
  ::operator delete(static_cast<void*>(record));
}

std::size_t TStationRecord::TextBytes(const TAprsPacket& packet) { return BytesOf(TextsOf(packet, OwnStatus(packet))); }

void* TStationRecord::Memory(std::size_t textBytes, std::uint32_t& capacity) {
  // Rounds the record plus its text up to a multiple of 32. With a 200-byte record and 70 bytes of
  // text, 270 rounds to 288, leaving 88 bytes of capacity.
  const std::size_t total =
      (sizeof(TStationRecord) + textBytes + kAllocationStep - 1) / kAllocationStep * kAllocationStep;
  capacity = static_cast<std::uint32_t>(total - sizeof(TStationRecord));
  return ::operator new(total);
}

TStationRecordPtr TStationRecord::Allocate(std::size_t textBytes) {
  std::uint32_t capacity = 0;
  void* memory = Memory(textBytes, capacity);
  // Constructs the record at the start of the block; its text buffer follows directly at this + 1
  // (see Buffer).
  TStationRecordPtr record(new (memory) TStationRecord());
  record->m_capacity = capacity;
  return record;
}

bool TStationRecord::LineGivesPacket(const TAprsPacket& packet) {
  // False when "<UI" appears anywhere in RawPacket, even outside a tag.
  return packet.RawPacket.find("<UI") == std::string::npos;
}

TStationRecordPtr TStationRecord::OfParsed(const TAprsPacket& packet, TStationRecordPtr reuse) {
  // A copy: the memory of `reuse` may take the new texts over its own.
  const std::string status(packet.DataType != TAprsDataType::dtStatus && reuse ? reuse->Status() : OwnStatus(packet));
  const std::array<std::string_view, kTextCount> texts = TextsOf(packet, status);
  const std::size_t bytes = BytesOf(texts);
  // reuse is taken only when its capacity holds every text. Otherwise it is freed when this
  // function returns, after status has already been copied out of it.
  TStationRecordPtr record = reuse && reuse->m_capacity >= bytes ? std::move(reuse) : Allocate(bytes);
  // A reused record may still keep a packet. Dropping it makes Brief, Whole and Kept work from the
  // new values and line instead of the old packet.
  record->m_packet.reset();
  record->SetValues(packet);
  record->SetTexts(texts);
  return record;
}

void TStationRecord::Rewrite(const TAprsPacket& packet) {
  SetValues(packet);
  SetTexts(TextsOf(packet, OwnStatus(packet)));
}

TStationRecordPtr TStationRecord::WithStatus(TStationRecordPtr record, std::string_view status) {
  std::array<std::string_view, kTextCount> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = record->Text(static_cast<TText>(i));
  texts[txStatus] = status;
  const std::size_t bytes = BytesOf(texts);
  if (bytes <= record->m_capacity) {
    // The status is the last piece: the others stay where they are.
    const std::uint32_t begin = record->m_ends[txStatus - 1];
    // begin is where txDfHeading ends. If that is 120, a 15-byte status fills bytes 120 to 134 and
    // its end becomes 135.
    status.copy(record->Buffer() + begin, status.size());
    record->m_ends[txStatus] = begin + static_cast<std::uint32_t>(status.size());
    return record;
  }
  std::uint32_t capacity = 0;
  void* memory = Memory(bytes, capacity);
  // The move copies the values, m_packet and m_ends. The old record stays alive in `record` until
  // return, so the views in `texts` still point into its buffer.
  TStationRecordPtr grown(new (memory) TStationRecord(std::move(*record)));
  // The move copied the old capacity, so it must be replaced with the new block's.
  grown->m_capacity = capacity;
  grown->SetTexts(texts);  // from the old record's buffer, which the move left alone
  return grown;
}

TStationRecordPtr TStationRecord::OfStationList(const TAprsPacket& packet, const TStationListEntry& entry) {
  // m_listedHeaderSize is one byte, so a header over 255 bytes cannot be split again and no record
  // is made.
  if (entry.Header.size() > kMostListedHeaderBytes) return {};
  std::array<std::string_view, kTextCount> texts = TextsOf(packet, OwnStatus(packet));
  std::string line;
  line.reserve(entry.Header.size() + entry.InfoField.size());
  line.append(entry.Header).append(entry.InfoField);
  // txLine holds the header followed directly by the information field. Whole splits them again at
  // m_listedHeaderSize: with a 19-byte header, bytes 0 to 18 are the header and the rest is the
  // field.
  texts[txLine] = line;
  TStationRecordPtr record = Allocate(BytesOf(texts));
  record->SetValues(packet);
  record->SetTexts(texts);
  // Set after SetValues, which rebuilds m_flags from nothing and would otherwise clear fListed.
  record->m_flags = static_cast<std::uint16_t>(record->m_flags | fListed);
  // The entry's own symbol is stored apart from m_symbolTable and m_symbolCode, which hold the
  // decoded packet's, so that Whole can rebuild the entry exactly as given.
  record->m_listedSymbolTable = entry.SymbolTable;
  record->m_listedSymbolCode = entry.SymbolCode;
  record->m_listedHeaderSize = static_cast<std::uint8_t>(entry.Header.size());
  return record;
}

TStationRecordPtr TStationRecord::OfPacket(std::unique_ptr<TAprsPacket> packet) {
  // Of the texts only the names, which the cache finds the station by: every
  // reader of the record gets the packet itself.
  std::array<std::string_view, kTextCount> names{};
  names[txCallsign] = packet->Source.Callsign;
  names[txObjectName] = packet->AprsObject.Name;
  names[txStatus] = OwnStatus(*packet);
  // The other pieces stay empty, so each takes zero bytes and their ends repeat the previous one.
  std::size_t bytes = 0;
  for (const std::string_view name : names) bytes += name.size();
  TStationRecordPtr record = Allocate(bytes);
  record->SetValues(*packet);
  record->SetTexts(names);
  // Moved in only after SetValues and SetTexts have read and copied from *packet.
  record->m_packet = std::move(packet);
  return record;
}

void TStationRecord::SetValues(const TAprsPacket& packet) {
  const TStationCapabilitiesRec& caps = packet.Capabilities;
  const TDFReportRec& df = packet.DFReport;
  m_received = packet.Received;
  m_latitude = packet.Position.Latitude.Value;
  m_longitude = packet.Position.Longitude.Value;
  m_capsRange = caps.Range;
  m_capsPower = Narrow(caps.Power);
  m_capsGain = Narrow(caps.Antenna.Gain);
  m_capsHaat = Narrow(caps.Antenna.Haat);
  m_capsHeading = Narrow(caps.Antenna.Heading);
  m_dfRange = df.Range;
  m_dfSignal = Narrow(df.Signal);
  m_dfPower = Narrow(df.Power);
  m_dfGain = Narrow(df.Antenna.Gain);
  m_dfHaat = Narrow(df.Antenna.Haat);
  m_dfHeading = Narrow(df.Antenna.Heading);
  m_dataType = packet.DataType;
  m_symbolTable = packet.SymbolTable;
  m_symbolCode = packet.SymbolCode;
  // Maps a bool to its bit. fRelaxedPhg records the global setting in force when the record is
  // made, so a later reparse can use it again.
  const auto flag = [](bool on, TFlag f) { return on ? static_cast<unsigned>(f) : 0U; };
  m_flags = static_cast<std::uint16_t>(
      flag(packet.Position.Valid, fPositionValid) | flag(packet.Position.Mobile, fMobile) |
      flag(caps.HasCapabilities, fHasCapabilities) | flag(caps.PhgNonStandard, fPhgNonStandard) |
      flag(caps.DefaultPhg, fDefaultPhg) | flag(df.HasReport, fHasDfReport) | flag(packet.ViaInternet, fViaInternet) |
      flag(packet.ViaTcpXX, fViaTcpXX) | flag(packet.HeardDirectly, fHeardDirectly) |
      flag(packet.AprsObject.Active, fObjectActive) | flag(packet.IsValid, fIsValid) |
      flag(RelaxedPhgChecking, fRelaxedPhg));
}

void TStationRecord::SetTexts(const std::array<std::string_view, kTextCount>& texts) {
  char* out = Buffer();
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Each piece is copied at the running offset, and m_ends stores the cumulative end. Pieces of
    // 5, 0 and 3 bytes give ends 5, 5 and 8.
    texts[i].copy(out + end, texts[i].size());
    end += static_cast<std::uint32_t>(texts[i].size());
    m_ends[i] = end;
  }
}

std::string_view TStationRecord::Text(TText which) const {
  // Piece i spans from the previous end to its own, and piece 0 starts at 0. With ends 5, 5 and 8,
  // Text(2) is bytes 5 to 7, and Text(1) is empty.
  const std::uint32_t begin = which == 0 ? 0 : m_ends[which - 1U];
  return {Buffer() + begin, m_ends[which] - begin};
}

const TAprsPacket* TStationRecord::Brief(TAprsPacket& scratch) const {
  if (m_packet) return m_packet.get();
  TAprsPacket& p = scratch;
  // A listed record's txLine is header plus field, not a line as heard, so RawPacket gets the same
  // fixed text DecodeStationListEntry sets.
  p.RawPacket = Has(fListed) ? kStationListRawPacket : Text(txLine);
  p.Source.Callsign = Text(txCallsign);
  p.Source.Call = Text(txCall);
  p.AprsObject.Name = Text(txObjectName);
  p.AprsObject.Active = Has(fObjectActive);
  p.DataType = m_dataType;
  p.SymbolTable = m_symbolTable;
  p.SymbolCode = m_symbolCode;
  p.Received = m_received;
  p.IsValid = Has(fIsValid);
  p.ViaInternet = Has(fViaInternet);
  p.ViaTcpXX = Has(fViaTcpXX);
  p.HeardDirectly = Has(fHeardDirectly);

  TPositionRec& pos = p.Position;
  pos.Latitude.Value = m_latitude;
  pos.Longitude.Value = m_longitude;
  pos.Valid = Has(fPositionValid);
  pos.Mobile = Has(fMobile);

  TStationCapabilitiesRec& caps = p.Capabilities;
  caps.HasCapabilities = Has(fHasCapabilities);
  caps.PhgNonStandard = Has(fPhgNonStandard);
  caps.DefaultPhg = Has(fDefaultPhg);
  caps.PhgString = Text(txPhg);
  caps.Range = m_capsRange;
  caps.Power = m_capsPower;
  caps.Antenna.Gain = m_capsGain;
  caps.Antenna.Haat = m_capsHaat;
  caps.Antenna.Heading = m_capsHeading;
  caps.Antenna.HeadingName = Text(txPhgHeading);

  TDFReportRec& df = p.DFReport;
  df.HasReport = Has(fHasDfReport);
  df.DfsString = Text(txDfs);
  df.Range = m_dfRange;
  df.Signal = m_dfSignal;
  df.Power = m_dfPower;
  df.Antenna.Gain = m_dfGain;
  df.Antenna.Haat = m_dfHaat;
  df.Antenna.Heading = m_dfHeading;
  df.Antenna.HeadingName = Text(txDfHeading);
  return &p;
}

const TAprsPacket* TStationRecord::Whole(TAprsPacket& scratch) const {
  if (m_packet) return m_packet.get();
  // Held for the whole call, so both decoding paths see the PHG setting the record was made with;
  // the old setting returns on exit.
  const TPinnedPhgSetting phg(Has(fRelaxedPhg));
  if (Has(fListed)) {
    const std::string_view line = Text(txLine);
    TStationListEntry entry;
    entry.Callsign = Text(txCallsign);
    entry.SymbolTable = m_listedSymbolTable;
    entry.SymbolCode = m_listedSymbolCode;
    entry.Header = line.substr(0, m_listedHeaderSize);
    entry.InfoField = line.substr(m_listedHeaderSize);
    entry.Read = m_received;
    // Cleared first, since DecodeStationListEntry expects a fresh packet.
    scratch = TAprsPacket();
    DecodeStationListEntry(entry, scratch);
    return &scratch;
  }
  TParseOptions options;
  // Parses at the stored receive time, as the packet behind OfParsed was parsed at its Received
  // time.
  options.Received = m_received;
  // The line parsed once; it parses again. Should it not, the values are all there is.
  if (!ParsePacketInto(Text(txLine), scratch, options)) return Brief(scratch);
  return &scratch;
}

TAprsPacket* TStationRecord::Kept() {
  if (!m_packet) {
    auto packet = std::make_unique<TAprsPacket>();
    // m_packet is still null here, so Whole does not return early. Either it writes into *packet
    // itself, or Brief fills *packet. Its return value is therefore not needed.
    Whole(*packet);  // parses into the packet itself, or fills in the values
    m_packet = std::move(packet);
  }
  return m_packet.get();
}

}  // namespace aprs
