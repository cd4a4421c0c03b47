// SPDX-License-Identifier: GPL-3.0-or-later
// ReadStationInfo against a recording fake host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "aprs/StationRecord.h"
#include "stations/StationList.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ParserGuards.h"

using namespace tarvik;
using aprs::TAprsDataType;
using aprs::TAprsPacket;
using tarvik::test::TFakeHost;

namespace {

// A fixed TDateTime, counted in days. The pinned clock returns it, so every packet built from the
// list carries it as its time stamp.
constexpr aprs::TDateTime kNow = 46000.25;

class ReadStationInfoTest : public ::testing::Test {
 protected:
  // The fake host is registered before oxb connects. Clearing the journal afterwards drops the
  // connect traffic, so Calls holds only what ReadStationInfo asks for.
  void SetUp() override {
    registry.SetRunning(server);
    oxb.AutoConnect = false;
    oxb.Connect();
    server->Calls.clear();  // the journal holds what ReadStationInfo asks
  }

  // Three callbacks: the acceptance test (records the call offered and answers with accept), the
  // store, and the log.
  TStationListSink Sink() {
    return {
        [this](const TAprsPacket& p) {
          offered.push_back(p.Source.Callsign);
          return accept;
        },
        // Kept as the cache keeps it, and given back whole a day later: the same packet.
        [this](const TAprsPacket& p, const aprs::TStationListEntry& entry) {
          // The store does what the cache does: it turns the packet into a station record and
          // rebuilds it a day later. The rebuilt packet must match the original in every field, so
          // the rebuild must not read the current clock.
          const aprs::TStationRecordPtr record = aprs::TStationRecord::OfStationList(p, entry);
          ASSERT_TRUE(record);
          auto whole = std::make_unique<TAprsPacket>();
          m_clock.Set(kNow + 1);
          record->Whole(*whole);
          // The clock is set back so that later packets in the same read are still stamped with
          // kNow.
          m_clock.Set(kNow);
          EXPECT_EQ(whole->AsText(aprs::tsAll), p.AsText(aprs::tsAll));
          stored.push_back(std::move(whole));
        },
        [this](const std::string& line) { log.push_back(line); },
    };
  }

  void Read() { ReadStationInfo(oxb, info, Sink()); }

  // The registry and the fake host's journal must both reach the same fake host, so it is shared
  // between them.
  std::shared_ptr<TFakeHost> server = std::make_shared<TFakeHost>();
  host::THostRegistry registry;
  // Members are built in declaration order, so the registry exists before oxb and info are
  // constructed with it.
  host::TclsOxb oxb{registry};
  host::TclsStationInfo info{registry};

  bool accept = true;
  std::vector<std::string> offered;
  std::vector<std::unique_ptr<TAprsPacket>> stored;
  std::vector<std::string> log;

 private:
  // Pins the clock for the fixture's lifetime. It is private because only the store callback moves
  // it.
  aprs::testing::PinnedClock m_clock{kNow};
};

TEST_F(ReadStationInfoTest, BuildsThePacketFromTheStationInformation) {
  // The host answers the callsign in its own spelling: trimmed and upper-cased here.
  server->Entries = {" N0CALL-9*  12:00"};
  // The fields are callsign, symbol code, symbol table, header and info field. The header is lower
  // case with tcpip in its path, and the info field starts with '>', the status marker.
  server->Stations["N0CALL-9"] = {"n0call-9 ", ">x", "/", "n0call-9>apu25n,tcpip*,qAC,T2:", ">Hello"};
  Read();

  ASSERT_EQ(1U, stored.size());
  const TAprsPacket& p = *stored[0];
  // RawPacket does not hold the header: a packet from the list carries a fixed origin text.
  EXPECT_EQ("From Oxbel's Station List", p.RawPacket);
  EXPECT_DOUBLE_EQ(kNow, p.TimeStamp);
  EXPECT_TRUE(p.TimeStampValid);
  EXPECT_DOUBLE_EQ(kNow, p.Received);
  EXPECT_EQ("N0CALL-9", p.Source.Callsign);
  EXPECT_EQ("N0CALL", p.Source.Call);
  EXPECT_EQ('>', p.SymbolCode);
  EXPECT_EQ('/', p.SymbolTable);
  EXPECT_EQ("APU25N", p.DestCallsign);
  EXPECT_TRUE(p.ViaInternet);
  EXPECT_FALSE(p.ViaTcpXX);
  // Packets from the list are marked as heard directly, even when their path shows they came over
  // the Internet.
  EXPECT_TRUE(p.HeardDirectly);
  EXPECT_EQ(TAprsDataType::dtStatus, p.DataType);
  EXPECT_EQ("Hello", p.InfoField);
  EXPECT_TRUE(p.IsValid);
  EXPECT_TRUE(log.empty());

  // One count, then for each entry its text, the callsign set on the host and the information read
  // back, in that order.
  const std::vector<std::string> calls = {"GetStationCount", "GetStationEntry 0", "SetCallsign N0CALL-9",
                                          "GetStationInfo N0CALL-9"};
  EXPECT_EQ(calls, server->Calls);
}

TEST_F(ReadStationInfoTest, RejectedPacketsAreDroppedWithoutALogLine) {
  // A position packet that the acceptance test refuses is dropped quietly: it is offered once and
  // never stored or logged.
  server->AddStation({"N0CALL", "-", "/", "N0CALL>APRS", "!4903.50N/07201.75W-"});
  accept = false;
  Read();
  EXPECT_EQ(std::vector<std::string>{"N0CALL"}, offered);
  EXPECT_TRUE(stored.empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(ReadStationInfoTest, BlankEntriesAreSkippedSilently) {
  // All three entries yield an empty callsign. The first has blanks throughout characters two to
  // ten, and the others are too short. They are skipped before any call to the host about a
  // station.
  server->Entries = {"          12:00", "", "X"};
  server->AddStation({"N0CALL", "-", "/", "N0CALL>APRS", ">ok"});
  Read();
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(1U, stored.size());
  EXPECT_EQ("N0CALL", stored[0]->Source.Callsign);
  // No SetCallsign with an empty argument may be sent for the skipped entries.
  for (const std::string& call : server->Calls) EXPECT_NE("SetCallsign ", call);
}

// An empty symbol code or symbol table fails only that station and is logged with its call. The
// stations after it are still read.
TEST_F(ReadStationInfoTest, AStationWithoutSymbolFailsAloneAndTheRestAreRead) {
  server->AddStation({"AA1AA", "", "/", "AA1AA>APRS", ">a"});
  server->AddStation({"BB1BB", "-", "", "BB1BB>APRS", ">b"});
  server->AddStation({"CC1CC", "-", "/", "CC1CC>APRS", ">c"});
  Read();
  ASSERT_EQ(2U, log.size());
  EXPECT_EQ("Problem in ReadStationInfo: No symbol code for AA1AA", log[0]);
  EXPECT_EQ("Problem in ReadStationInfo: No symbol table for BB1BB", log[1]);
  ASSERT_EQ(1U, stored.size());
  EXPECT_EQ("CC1CC", stored[0]->Source.Callsign);
}

// BB1BB is counted by the host but has no information there, so its fields come back empty. CC1CC
// is added by hand, as an entry and a station.
TEST_F(ReadStationInfoTest, AnEntryTheHostCannotGiveIsLogged) {
  server->AddStation({"AA1AA", "-", "/", "AA1AA>APRS", ">a"});
  server->Entries.push_back(" BB1BB");  // GetStationCount counts it
  server->Entries.push_back(" CC1CC");
  server->Stations["CC1CC"] = {"CC1CC", "-", "/", "CC1CC>APRS", ">c"};
  server->Stations.erase("BB1BB");
  Read();
  // BB1BB has no information at the host: no symbol, so it fails on its own.
  ASSERT_EQ(1U, log.size());
  EXPECT_EQ("Problem in ReadStationInfo: No symbol code for BB1BB", log[0]);
  EXPECT_EQ(2U, stored.size());
}

TEST_F(ReadStationInfoTest, AFailingCountReachesTheCaller) {
  server->FailCount = true;
  // A failure of the count is not caught and logged. It leaves ReadStationInfo as an exception,
  // before any station is read.
  EXPECT_THROW(Read(), std::runtime_error);
  EXPECT_TRUE(stored.empty());
}

TEST_F(ReadStationInfoTest, AStationObjectThatCannotConnectIsLoggedPerStation) {
  server->AddStation({"AA1AA", "-", "/", "AA1AA>APRS", ">a"});
  server->AddStation({"BB1BB", "-", "/", "BB1BB>APRS", ">b"});
  // The station object never connects, so each station's query fails on its own. The two stations
  // give two log lines and nothing is stored.
  info.AutoConnect = false;
  Read();
  ASSERT_EQ(2U, log.size());
  EXPECT_EQ(std::string("Problem in ReadStationInfo: ") + host::kNotConnectedText, log[0]);
  EXPECT_TRUE(stored.empty());
}

TEST_F(ReadStationInfoTest, EmptyInfoFieldAndTcpxxHeader) {
  // An empty info field is kept as empty rather than rejected. TCPXX in the path sets both the
  // TCPXX and the Internet flag.
  server->AddStation({"N0CALL", "-", "/", "N0CALL>APRS,TCPXX*", ""});
  Read();
  ASSERT_EQ(1U, stored.size());
  EXPECT_EQ("", stored[0]->InfoField);
  EXPECT_TRUE(stored[0]->ViaTcpXX);
  EXPECT_TRUE(stored[0]->ViaInternet);
}

}  // namespace
