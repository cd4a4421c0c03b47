// SPDX-License-Identifier: GPL-3.0-or-later
// The station store: packets heard live and the host's own list, through
// the acceptance test into the cache and the measured reach.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "stations/StationStore.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ParserGuards.h"

namespace tarvik {
namespace {

// A fixed TDateTime in days. The pinned clock starts here, and the purge test moves it forward.
constexpr aprs::TDateTime kNow = 46000.25;

class StationStoreTest : public ::testing::Test {
 protected:
  // The store takes ownership of the timer, while the raw pointer is kept so the test can fire it.
  std::unique_ptr<aprs::TCacheTimer> PurgeTimer() {
    auto timer = std::make_unique<aprs::TManualCacheTimer>();
    purgeTimer = timer.get();
    return timer;
  }
  bool Take(const std::string& line) { return TakeInto(store, line); }
  bool TakeInto(TStationStore& into, const std::string& line) {
    return into.Take(aprs::ParsePacket(line), "N0CALL", [this](const std::string& l) { log.push_back(l); });
  }

  aprs::testing::PinnedClock clock{kNow};
  // Member initialisers run in declaration order. If this field came after store, its nullptr
  // would overwrite the pointer that PurgeTimer set while the store was being built.
  aprs::TManualCacheTimer* purgeTimer = nullptr;  // made before the store, which takes it
  TStationStore store{PurgeTimer()};
  std::vector<std::string> log;
};

struct TakeCase {
  const char* name;
  std::string line;
  bool accepted;         // logged and cached
  std::string receiver;  // who the reach learns heard the source directly; "" nobody
};

// Accepted lines are logged and cached. Rejected are an Internet packet without PHG, any TCPXX
// packet even with PHG, and a packet with no position. A reach receiver is learnt from the starred
// digipeater, or from the IGate after qAR. Internet packets give no receiver.
TEST_F(StationStoreTest, TakeTable) {
  // clang-format off
  const std::vector<TakeCase> cases = {
      {"digipeated, PHG", "TV1SAX>APRS,TV2DIG*:!4506.00N/09300.00W#PHG5132", true, "TV2DIG"},
      {"gated by an IGate, default PHG", "TV1SBX>APRS,WIDE2-1,qAR,TV1IGT:!4512.00N/09300.00W-", true, "TV1IGT"},
      {"Internet with its own PHG", "TV1SCX>APRS,TCPIP*,qAC,T2:!4518.00N/09300.00W#PHG2130", true, ""},
      {"Internet without PHG", "TV1SDX>APRS,TCPIP*,qAC,T2:!4524.00N/09300.00W-", false, ""},
      {"TCPXX with PHG", "TV1SEX>APRS,TCPXX*,qAX,T2:!4530.00N/09300.00W#PHG5132", false, ""},
      {"no position", "TV1SFX>APRS,TV2DIG*:>just a status", false, ""},
  };
  // clang-format on
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The source callsign is the line up to its first '>'.
    const std::string source = c.line.substr(0, c.line.find('>'));
    log.clear();
    EXPECT_EQ(Take(c.line), c.accepted);
    // An accepted packet is logged as its raw line, once. A rejected one leaves the log empty.
    EXPECT_EQ(log, c.accepted ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(store.Find(source) != nullptr, c.accepted);
    if (!c.receiver.empty()) {
      const std::vector<TReachSource> heard = store.Reach().Sources(c.receiver, 0);
      ASSERT_EQ(heard.size(), 1U);
      EXPECT_EQ(heard[0].Callsign, source);
    }
  }
  // TV2DIG and TV1IGT are the only receivers learnt from the table.
  EXPECT_EQ(store.Reach().ReceiverCount(), 2);
}

TEST_F(StationStoreTest, ThePurgeTakesTheReachAlongAndClearStartsAfresh) {
  ASSERT_TRUE(Take("TV1SAX>APRS,TV2DIG*:!4506.00N/09300.00W#PHG5132"));
  clock.Set(kNow + 2.0 / 24);  // two hours on: past the expiry age of 60 minutes
  // Firing the purge timer expires the entry, and the reach loses the receiver along with it.
  purgeTimer->Fire();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.Reach().ReceiverCount(), 0);

  ASSERT_TRUE(Take("TV1SAX>APRS,TV2DIG*:!4506.00N/09300.00W#PHG5132"));
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
  // Clear resets the counters as well as the entries.
  EXPECT_EQ(store.Counters().Added, 0);
  EXPECT_EQ(store.Reach().ReceiverCount(), 0);
}

// A station the user removes leaves the reach as a purged one does; an object
// leaves only itself, its sender is still heard.
TEST_F(StationStoreTest, RemoveTakesTheStationOutOfTheReach) {
  ASSERT_TRUE(Take("TV1SAX>APRS,TV2DIG*:!4506.00N/09300.00W#PHG5132"));
  ASSERT_TRUE(Take("TV1SBX>APRS,TV2DIG*:!4512.00N/09300.00W#PHG5132"));
  // An object named BEACON, sent by TV1SBX through TV2DIG. Removing it must not take TV1SBX out of
  // the digipeater's sources.
  ASSERT_TRUE(Take("TV1SBX>APRS,TV2DIG*:;BEACON   *092345z4903.50N/07201.75W#PHG5132"));
  const auto heardByDigi = [this] {
    std::vector<std::string> calls;
    for (const TReachSource& s : store.Reach().Sources("TV2DIG", 0)) calls.push_back(s.Callsign);
    return calls;
  };
  struct Step {
    const char* name;
    bool removed;
    std::vector<std::string> heard;
  };
  // Removing twice returns false the second time and changes nothing. Deleted counts the three
  // removals that succeeded.
  const std::vector<std::pair<std::string, Step>> steps = {
      {"TV1SAX", {"a station", true, {"TV1SBX"}}},
      {"TV1SAX", {"gone already", false, {"TV1SBX"}}},
      {"BEACON", {"an object", true, {"TV1SBX"}}},
      {"TV1SBX", {"the last source", true, {}}},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(store.Remove(name), step.removed);
    EXPECT_EQ(store.Find(name), nullptr);
    EXPECT_EQ(heardByDigi(), step.heard);
  }
  EXPECT_EQ(store.Reach().ReceiverCount(), 0);
  EXPECT_EQ(store.Counters().Deleted, 3);
}

// A status report brings its text to its station; a position stays where it
// was sent from, with its own PHG, and a locator's square gets no circle.
struct StatusCase {
  const char* name;
  std::vector<std::string> lines;  // heard in this order
  bool kept;
  std::vector<std::string> row;  // Callsign, Type, Sym, PHG, Power, Height, Gain, Direction, Range, Raw Packet
  // The status text expected on the row, empty when no status may reach the station.
  std::string status;
  double latitude;
  // The expected Replaced counter: 1 only when a later position replaced the first.
  int replaced;
};

// Runs every case through both Take, with an owned copy, and TakeParsed, by reference, so the two
// paths must agree.
TEST_F(StationStoreTest, AStatusNeverMovesAStationNorTakesItsPhg) {
  const std::string digi = "TV2HIL>APN391,WIDE2-1:!4710.00N/07630.00W#PHG6460/W2 digi";
  const std::string moved = "TV2HIL>APN391,WIDE2-1:!4720.00N/07630.00W#PHG6460/W2 digi";
  // The first nine columns for the digi's PHG6460 position. rowOf adds the raw packet shown as the
  // tenth.
  const std::vector<std::string> digiRow = {"TV2HIL", "dtPosition", "/#", "PHG6460", "36", "160", "6", "OMNI", "34.8"};
  const auto rowOf = [&](const std::string& raw) {
    std::vector<std::string> row = digiRow;
    row.push_back(raw);
    return row;
  };
  // clang-format off
  const std::vector<StatusCase> cases = {
      {"locator status after a position", {digi, "TV2HIL>APN391,WIDE2-1:>FN49/# digi status"}, true,
       rowOf(digi), "digi status", 47.0 + 10.0 / 60, 0},
      {"plain status after a position", {digi, "TV2HIL>APN391:>Net tonight"}, true, rowOf(digi), "Net tonight",
       47.0 + 10.0 / 60, 0},
      {"a later position keeps the status", {digi, "TV2HIL>APN391:>FN49/# on air", moved}, true, rowOf(moved),
       "on air", 47.0 + 20.0 / 60, 1},
      {"a locator status alone is no station", {"TV2HIL>APN391,WIDE2-1:>FN49/# digi status"}, false, {}, "", 0.0, 0},
      {"a status via TCPXX brings nothing", {digi, "TV2HIL>APRS,TCPXX*,qAX,T2:>Away"}, true, rowOf(digi), "",
       47.0 + 10.0 / 60, 0},
  };
  // clang-format on
  for (const bool parsed : {false, true}) {
    for (const StatusCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (parsed ? ", parsed" : ", whole"));
      // A fresh default store per case, so counters and entries never carry over between cases.
      TStationStore fresh;
      for (const std::string& line : c.lines) {
        const auto packet = aprs::ParsePacket(line);
        ASSERT_NE(packet, nullptr);
        if (parsed)
          fresh.TakeParsed(*packet, "N0CALL", [](const std::string&) {});
        else
          fresh.Take(std::make_unique<aprs::TAprsPacket>(*packet), "N0CALL", [](const std::string&) {});
      }
      const std::vector<TStationRow> rows = fresh.StationRows();
      ASSERT_EQ(rows.size(), c.kept ? 1U : 0U);
      if (!c.kept) continue;
      std::vector<std::string> texts;
      for (int column = 0; column < kStationColumnCount; ++column)
        texts.push_back(StationColumnText(rows[0], static_cast<TStationColumn>(column)));
      EXPECT_EQ(texts, c.row);
      EXPECT_EQ(rows[0].Status, c.status);
      const aprs::TAprsPacket* station = fresh.Find("TV2HIL");
      ASSERT_NE(station, nullptr);
      // 4710.00N is 47 degrees 10 minutes, 47+10/60. The moved line's 4720.00N gives 47+20/60. A
      // status after either must leave the latitude alone.
      EXPECT_NEAR(station->Position.Latitude.Value, c.latitude, 1e-9);
      // 07630.00W is 76 degrees 30 minutes west, so -76.5 in every kept case.
      EXPECT_NEAR(station->Position.Longitude.Value, -76.5, 1e-9);
      EXPECT_FALSE(station->Capabilities.DefaultPhg);
      EXPECT_EQ(fresh.Counters().Replaced, c.replaced);
    }
  }
}

// The cache factory returns null. A rejected packet still returns false quietly, but an accepted
// one throws runtime_error, and the log stays empty even then.
TEST_F(StationStoreTest, WithoutACacheOnlyARejectedPacketPassesQuietly) {
  TStationStore bare(nullptr, [](std::unique_ptr<aprs::TCacheTimer>) { return nullptr; });
  EXPECT_FALSE(TakeInto(bare, "TV1SDX>APRS,TCPIP*,qAC,T2:!4524.00N/09300.00W-"));
  EXPECT_THROW(TakeInto(bare, "TV1SAX>APRS,TV2DIG*:!4506.00N/09300.00W#PHG5132"), std::runtime_error);
  EXPECT_TRUE(log.empty());
}

TEST_F(StationStoreTest, TheHostListGoesThroughTheAcceptanceTestUnlogged) {
  auto server = std::make_shared<test::TFakeHost>();
  host::THostRegistry registry;
  registry.SetRunning(server);
  host::TclsOxb oxb(registry);
  host::TclsStationInfo info(registry);
  oxb.AutoConnect = false;
  oxb.Connect();
  // K1ABC is a position with PHG and passes the acceptance test. W1AW-9 came over TCPIP without
  // PHG and is rejected, as a live packet would be.
  server->AddStation({"K1ABC", "#", "/", "K1ABC>APRS,WIDE1-1", "!4903.50N/07201.75W#PHG5132"});
  server->AddStation({"W1AW-9", ">", "/", "W1AW-9>APRS,TCPIP*", "!4903.50N/07201.75W>"});  // Internet, no PHG
  store.ReadHostList(oxb, info, [this](const std::string& l) { log.push_back(l); });
  EXPECT_EQ(store.Count(), 1);
  EXPECT_NE(store.Find("K1ABC"), nullptr);
  // Packets read from the host list are cached without writing log lines.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tarvik
