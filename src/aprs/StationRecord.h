// SPDX-License-Identifier: GPL-3.0-or-later
// A cached station in little memory: the values the station list, the draw
// pass, the coverage and the export read, and its texts as pieces of one
// owned buffer that begins with the line as heard.
//
// A record made from a packet that the parser made from its RawPacket keeps
// no packet: whoever needs the whole of it gets the line parsed again, with
// the clock pinned to the time it was received, which gives the packet back
// as it was. A record of a packet read from the host's station list keeps the
// entry's header and information field in place of the line, and decodes the
// entry again in the same way. A record of any other packet (built by hand)
// keeps the packet itself beside its values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "aprs/APRSData.h"
#include "aprs/StationListEntry.h"

namespace aprs {

class TStationRecord;

// Frees a record and its buffer, which share one allocation.
struct TStationRecordFree {
  void operator()(TStationRecord* record) const noexcept;
};
using TStationRecordPtr = std::unique_ptr<TStationRecord, TStationRecordFree>;

class TStationRecord {
 public:
  // The pieces of the buffer, in order.
  enum TText : std::uint8_t {
    txLine,
    txCallsign,
    txCall,
    txObjectName,
    txPhg,
    txPhgHeading,
    txDfs,
    txDfHeading,
    txStatus,  // the text of the station's latest status report
    kTextCount,
  };

  // The record of `packet`, which the parser made from its RawPacket at its
  // Received time. Reuses the memory of `reuse` when its buffer holds the
  // texts; whatever `reuse` kept is then let go (see TakePacket). A packet
  // other than a status keeps the status text of `reuse`.
  static TStationRecordPtr OfParsed(const TAprsPacket& packet, TStationRecordPtr reuse = {});
  // The record of `packet`, decoded from `entry`; nothing when the entry's
  // header is too long for a record to keep (kMostListedHeaderBytes).
  static TStationRecordPtr OfStationList(const TAprsPacket& packet, const TStationListEntry& entry);
  // The record of any packet, keeping the packet whole.
  static TStationRecordPtr OfPacket(std::unique_ptr<TAprsPacket> packet);
  // `record` with `status` as its station's status text, in its own memory
  // when that holds it; all else stays as it was.
  static TStationRecordPtr WithStatus(TStationRecordPtr record, std::string_view status);
  static constexpr std::size_t kMostListedHeaderBytes = 255;

  // The bytes of the texts of `packet`, which a record's buffer must hold
  // when it carries no status text of an earlier packet.
  static std::size_t TextBytes(const TAprsPacket& packet);
  // Whether a parsed packet's line gives the same packet when parsed again:
  // a line the parser did not keep as it came (a "<UI" tag cut out) may not.
  static bool LineGivesPacket(const TAprsPacket& packet);

  ~TStationRecord() = default;
  TStationRecord(const TStationRecord&) = delete;
  TStationRecord& operator=(const TStationRecord&) = delete;

  std::string_view Text(TText which) const;
  // The name the station goes by in the cache: StationName of its packet.
  std::string_view Name() const { return Text(IsObjectOrItem() ? txObjectName : txCallsign); }
  bool IsObjectOrItem() const { return m_dataType == TAprsDataType::dtObject || m_dataType == TAprsDataType::dtItem; }
  TDateTime Received() const { return m_received; }
  // A status report: it places its station at most in a locator's square.
  bool IsStatus() const { return m_dataType == TAprsDataType::dtStatus; }
  // The text of the station's latest status report; empty when none came.
  std::string_view Status() const { return Text(txStatus); }

  // The packet for a reader of the record's values only: the packet kept
  // whole, or `scratch` with the values and texts of the record filled in.
  // The other fields of `scratch` are left as they are.
  const TAprsPacket* Brief(TAprsPacket& scratch) const;
  // The whole packet: the one kept, or the line parsed again into `scratch`.
  const TAprsPacket* Whole(TAprsPacket& scratch) const;
  // The whole packet, kept with the record from now on until the record is
  // replaced: what a reader that holds on to the packet for a while gets.
  TAprsPacket* Kept();
  // Hands over the packet the record keeps, if any.
  std::unique_ptr<TAprsPacket> TakePacket() { return std::move(m_packet); }
  bool KeepsPacket() const { return m_packet != nullptr; }
  // The bytes of text the record's buffer holds.
  std::uint32_t Capacity() const { return m_capacity; }
  // Makes the record that of `packet`, parsed as for OfParsed, in place: for a
  // record that keeps no packet and holds TextBytes(packet). It only writes to
  // the record's memory, so it does not wait for that memory to be read.
  void Rewrite(const TAprsPacket& packet);

 private:
  TStationRecord() = default;
  // Takes the values and the packet of `other`, not its buffer.
  TStationRecord(TStationRecord&& other) = default;
  // Memory for a record with `textBytes` of text, and the bytes its buffer gets.
  static void* Memory(std::size_t textBytes, std::uint32_t& capacity);
  static TStationRecordPtr Allocate(std::size_t textBytes);
  void SetValues(const TAprsPacket& packet);
  // Writes `texts` into the buffer, which must hold them.
  void SetTexts(const std::array<std::string_view, kTextCount>& texts);
  char* Buffer() { return reinterpret_cast<char*>(this + 1); }
  const char* Buffer() const { return reinterpret_cast<const char*>(this + 1); }

  enum TFlag : std::uint16_t {
    fPositionValid = 1U << 0U,
    fMobile = 1U << 1U,
    fHasCapabilities = 1U << 2U,
    fPhgNonStandard = 1U << 3U,
    fDefaultPhg = 1U << 4U,
    fHasDfReport = 1U << 5U,
    fViaInternet = 1U << 6U,
    fViaTcpXX = 1U << 7U,
    fHeardDirectly = 1U << 8U,
    fObjectActive = 1U << 9U,
    fIsValid = 1U << 10U,
    fRelaxedPhg = 1U << 11U,  // the PHG setting the line was parsed with
    fListed = 1U << 12U,      // read from the host's station list: txLine is its header and information field
  };
  bool Has(TFlag flag) const { return (m_flags & flag) != 0; }

  std::unique_ptr<TAprsPacket> m_packet;  // the packet kept whole, if any
  TDateTime m_received = 0.0;
  double m_latitude = 0.0;
  double m_longitude = 0.0;
  float m_capsRange = 0.0F;
  float m_dfRange = 0.0F;
  // The decoders give these from one digit or letter each: watts to 7,290,
  // feet to 5,120, degrees to 360. A value past 16 bits is held at its limit.
  std::int16_t m_capsPower = 0;
  std::int16_t m_capsGain = 0;
  std::int16_t m_capsHaat = 0;
  std::int16_t m_capsHeading = 0;
  std::int16_t m_dfSignal = 0;
  std::int16_t m_dfPower = 0;
  std::int16_t m_dfGain = 0;
  std::int16_t m_dfHaat = 0;
  std::int16_t m_dfHeading = 0;
  std::array<std::uint32_t, kTextCount> m_ends{};  // where each piece of the buffer ends
  std::uint32_t m_capacity = 0;                    // bytes of the buffer
  std::uint16_t m_flags = 0;
  TAprsDataType m_dataType = TAprsDataType::dtUnknown;
  char m_symbolTable = 0;
  char m_symbolCode = 0;
  // A listed station's symbol as the list gave it, and the bytes of its header.
  char m_listedSymbolTable = 0;
  char m_listedSymbolCode = 0;
  std::uint8_t m_listedHeaderSize = 0;
};

}  // namespace aprs
