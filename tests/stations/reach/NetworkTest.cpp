// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "stations/reach/Network.h"
#include "stations/reach/PathRoute.h"
#include "tests/stations/reach/NetworkGenerator.h"

using namespace tarvik;

namespace {

struct TRouteRow {
  const char *line, *source;
  std::vector<std::string> hops;
  const char* gate;
  bool internet;
};

TEST(RouteOfLine, PathFormsGiveTheirHopsAndGate) {
  // clang-format off
  const TRouteRow rows[] = {
      {"TV1ABC>APRS,SHEPRD*,WIDE1*,ELY*,WIDE2*:>x", "TV1ABC", {"SHEPRD", "ELY"}, "", false},
      {"TV1ABC>APRS,SHEPRD,WIDE1*,WIDE2-1:>x", "TV1ABC", {"SHEPRD"}, "", false},
      {"TV1ABC>APRS,SHEPRD,WIDE1,ELY*,WIDE2*", "TV1ABC", {"SHEPRD", "ELY"}, "", false},
      {"TV1ABC-9>APRS,TV2DGB-2*,WIDE2-1", "TV1ABC-9", {"TV2DGB-2"}, "", false},  // put in place of WIDE1-1
      {"TV1ABC>APRS,TV1DGA,TV2DGB*", "TV1ABC", {"TV1DGA", "TV2DGB"}, "", false},
      {"TV1ABC>APRS,TV1DGA*,WIDE2-1", "TV1ABC", {"TV1DGA"}, "", false},
      {"TV1ABC>APRS,WIDE1*,WIDE2-1", "TV1ABC", {""}, "", false},                 // a fill-in that names nobody
      {"TV1ABC>APRS,WIDE1*,WIDE2*", "TV1ABC", {"", ""}, "", false},
      {"TV1ABC>APRS,WIDE1*,TV1DGA*,WIDE2*,qAo,TV5IG2", "TV1ABC", {"", "TV1DGA"}, "TV5IG2", false},
      {"TV1ABC>APRS,TV1DGA*,WIDE1*,TV2DGB*,qAR,TV3IG1", "TV1ABC", {"TV1DGA", "TV2DGB"}, "TV3IG1", false},
      {"TV1ABC>APRS,WIDE2-1,qAR,TV2IGT:>x", "TV1ABC", {}, "TV2IGT", false},
      {"TV1ABC>APRS,TV1DGA*,qAR", "TV1ABC", {"TV1DGA"}, "", false},               // no IGate after qAR
      {"TV1ABC>TV9XYZ,WIDE1*", "TV1ABC", {""}, "", false},                        // the destination marks no use
      {"TV1ABC>APRS,RELAY*,WIDE2-1", "TV1ABC", {""}, "", false},
      {"TV1ABC>APRS,TRACE3-2,WIDE2-2", "TV1ABC", {}, "", false},
      {"TV1ABC>APRS,TV1DGA", "TV1ABC", {}, "", false},                           // nothing used yet
      {"TV1ABC>APRS,WIDE2-1:>TV1DGA*,WIDE1*", "TV1ABC", {}, "", false},           // a path in the text is none
      {"TV1ABC>APRS,TCPIP*,qAC,T2EDGE:>x", "TV1ABC", {}, "", true},
      {"TV1ABC>APRS,TCPXX*,qAX,T2EDGE", "TV1ABC", {}, "", true},
      {"TV1ABC>APRS,qAS,TV2IGT", "TV1ABC", {}, "", true},
  };
  // clang-format on
  TPathRoute reused;
  for (const TRouteRow& row : rows) {
    SCOPED_TRACE(row.line);
    const std::string_view after = std::string_view(row.line).substr(std::strlen(row.source) + 1);
    RouteOfLineInto(row.line, reused);
    for (const TPathRoute& route : {RouteOfLine(row.line), reused}) {
      EXPECT_EQ(route.Source, row.source);
      EXPECT_EQ(route.Destination, after.substr(0, after.find_first_of(",:")));
      EXPECT_EQ(std::vector<std::string>(route.Hops.begin(), route.Hops.end()), row.hops);
      EXPECT_EQ(route.Gate, row.gate);
      EXPECT_EQ(route.Internet, row.internet);
    }
  }
}

TEST(RouteOfLine, MalformedHeadersGiveNoRouteAndStayInside) {
  // No header: no source. A source with a broken path: no hops (an element without a name is none).
  // clang-format off
  const std::vector<std::string> lines = {"", ">", ">APRS,TV1DGA*,WIDE1*", "TV1ABC", "TV1ABC:>TV1DGA*,WIDE1*", "TV1ABC>",
                                          "TV1ABC>APRS,,,,*", "\xff\xfe>\x01,\x80", "TV1ABC>APRS" + std::string(5000, ',') + "*"};
  // clang-format on
  for (const std::string& text : lines) {
    SCOPED_TRACE(text.substr(0, 40));
    // An exact-size copy, so that a read past the end is caught.
    const auto bytes = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(bytes.get(), text.data(), text.size());
    const std::string_view line(bytes.get(), text.size());
    const TPathRoute route = RouteOfLine(line);
    EXPECT_TRUE(route.Source.empty() || route.Hops.empty()) << route.Source;
    const auto inside = [&](std::string_view v) {
      return v.empty() || (v.data() >= line.data() && v.data() + v.size() <= line.data() + line.size());
    };
    EXPECT_TRUE(inside(route.Source) && inside(route.Destination) && inside(route.Gate));
    for (const std::string_view hop : route.Hops) EXPECT_TRUE(inside(hop));
  }
}

// With n stations, the count B of those nearer than the true 90th percentile
// is binomial (n, 0.9); the k-th nearest is below it when B >= k. Each bound
// may miss with at most 5%:
//   n = 2:   P(B <= 0) = 0.010, P(B <= 1) = 0.190: the nearest is the low bound.
//   n = 8:   P(B <= 5) = 0.038, P(B <= 6) = 0.187: the 6th; P(B = 8) = 0.43, no high bound.
//   n = 20:  P(B <= 15) = 0.043, P(B <= 16) = 0.133: the 16th; 0.9^20 = 0.12, no high.
//   n = 28:  P(B <= 21) = 0.018, P(B <= 22) = 0.055: the 22nd; 0.9^28 = 0.052, no high.
//   n = 29:  P(B <= 22) = 0.022, P(B <= 23) = 0.064: the 23rd; 0.9^29 = 0.047: the 29th.
//   n = 30:  P(B <= 23) = 0.026, P(B <= 24) = 0.073: the 24th; 0.9^30 = 0.042: the 30th.
//   n = 100: P(B <= 84) = 0.040, P(B <= 85) = 0.073; P(B >= 95) = 0.058, P(B >= 96) = 0.024.
//   n = 200: P(B <= 172) = 0.046, P(B <= 173) = 0.077; P(B >= 187) = 0.056, P(B >= 188) = 0.028.
TEST(QuantileInterval, BoundsAreTheOrderStatisticsOfTheBinomial) {
  struct Row {
    int n, low, high;  // 1-based ranks, 0 for no bound
  };
  const Row rows[] = {{0, 0, 0},   {1, 0, 0},    {2, 1, 0},    {8, 6, 0},     {20, 16, 0},
                      {28, 22, 0}, {29, 23, 29}, {30, 24, 30}, {100, 85, 96}, {200, 173, 188}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    std::vector<double> sorted;
    for (int i = 1; i <= row.n; ++i) sorted.push_back(10.0 * i);  // the k-th is 10 k
    const TQuantileInterval interval = QuantileInterval(sorted, 0.9, kNetworkConfidence);
    EXPECT_EQ(interval.Low, row.low ? std::optional(10.0 * row.low) : std::nullopt);
    EXPECT_EQ(interval.High, row.high ? std::optional(10.0 * row.high) : std::nullopt);
  }
}

TNetworkResult Build(const test::TGeneratedNetwork& net, TReachWeighting weighting) {
  TNetworkBuilder builder(net.Now, net.MyCall, weighting);
  for (const test::TGeneratedLine& line : net.Lines) builder.Add(line);
  return builder.Result();
}

class GeneratedNetwork : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    net = std::make_unique<test::TGeneratedNetwork>(test::GenerateNetwork(38));
    farthest = std::make_unique<TNetworkResult>(Build(*net, TReachWeighting::StationsMax));
    last = std::make_unique<TNetworkResult>(Build(*net, TReachWeighting::StationsLast));
  }
  static void TearDownTestSuite() { net.reset(), farthest.reset(), last.reset(); }
  static inline std::unique_ptr<test::TGeneratedNetwork> net;
  static inline std::unique_ptr<TNetworkResult> farthest, last;
};

TEST_F(GeneratedNetwork, EveryTrueEdgeWithItsCountsAndNoneInvented) {
  std::map<std::pair<std::string, std::string>, test::TTrueEdge> found;
  for (const TNetworkEdge& edge : farthest->Edges) found[{edge.From, edge.To}] = {edge.Counts, edge.LastHeard};
  EXPECT_GT(net->Edges.size(), 700U);
  for (const auto& [link, truth] : net->Edges) {
    SCOPED_TRACE(link.first + " heard by " + link.second);
    const auto it = found.find(link);
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->second.Counts, truth.Counts);
    EXPECT_EQ(it->second.LastHeard, truth.LastHeard);
  }
  for (const auto& [link, counts] : found) EXPECT_TRUE(net->Edges.contains(link)) << link.first << " > " << link.second;
  EXPECT_EQ(farthest->Hops, net->Hops);
}

TEST_F(GeneratedNetwork, ReachOfEachReceiverAndWindow) {
  ASSERT_EQ(farthest->Reaches.size(), net->Receivers.size() * kNetworkWindows);
  for (std::size_t i = 0; i < farthest->Reaches.size(); ++i) {
    const TReceiverReach& reach = farthest->Reaches[i];
    const auto w = static_cast<std::size_t>(reach.Window);
    SCOPED_TRACE(reach.Call + " over " + std::string(WindowText(reach.Window)));
    EXPECT_EQ(w, i % kNetworkWindows);
    ASSERT_TRUE(net->Receivers.contains(reach.Call));
    const test::TTrueReceiver& truth = net->Receivers.at(reach.Call);
    const int stations = static_cast<int>(truth.Farthest[w].size());
    EXPECT_TRUE(reach.HasPosition);
    EXPECT_NEAR(reach.Latitude, truth.Latitude, 1e-9);
    EXPECT_NEAR(reach.Longitude, truth.Longitude, 1e-9);
    EXPECT_EQ(reach.ClaimedKm.has_value(), truth.ClaimKm.has_value());
    EXPECT_NEAR(reach.ClaimedKm.value_or(0), truth.ClaimKm.value_or(0), 0.01 * truth.ClaimKm.value_or(0));
    EXPECT_EQ(reach.Stations, stations);
    EXPECT_EQ(reach.Packets, truth.Packets[w]);
    if (stations < kMinReachSources) {
      EXPECT_FALSE(reach.MeasuredKm);
    }
    if (stations < kMinNetworkStations && truth.ClaimKm) {
      EXPECT_EQ(reach.Verdict, TReachVerdict::TooFew);
    }
    if (reach.Window != TNetworkWindow::Month) continue;
    EXPECT_EQ(reach.Verdict, truth.Verdict);
    if (stations < 100) continue;
    ASSERT_TRUE(reach.MeasuredKm && reach.CiLowKm && reach.CiHighKm);
    EXPECT_NEAR(*reach.MeasuredKm, truth.QuantileKm, 0.03 * truth.QuantileKm);
    EXPECT_LE(*reach.CiLowKm, truth.QuantileKm);
    EXPECT_GE(*reach.CiHighKm, truth.QuantileKm);
  }
}

// Each station once: at its farthest hearing, or at its last (a mobile drives
// out and back, so the two differ).
TEST_F(GeneratedNetwork, DirectPointsAreTheStationsHeardAtTheirFarthestOrLast) {
  for (const auto& [call, truth] : net->Receivers) {
    for (int w = 0; w < kNetworkWindows; ++w) {
      for (const auto& [result, expected] : {std::pair(farthest.get(), &truth.Farthest[static_cast<std::size_t>(w)]),
                                             std::pair(last.get(), &truth.Last[static_cast<std::size_t>(w)])}) {
        SCOPED_TRACE(call + " " + std::string(WindowText(static_cast<TNetworkWindow>(w))) + " " +
                     std::string(WeightingName(result->Weighting)));
        std::map<std::string, double> found;
        for (const TDirectPoint& p : result->Points(call, static_cast<TNetworkWindow>(w))) {
          EXPECT_EQ(p.Receiver, call);
          EXPECT_TRUE(found.emplace(p.Station, p.Km).second) << p.Station << " twice";
        }
        ASSERT_EQ(found.size(), expected->size());
        for (const auto& [station, km] : *expected) EXPECT_NEAR(found[station], km, 0.002 * km + 0.01) << station;
      }
    }
  }
  for (const auto& [call, position] : farthest->Positions) EXPECT_NE(call.substr(0, 3), "OBJ") << call;
}

// One packet on two roads 20 s apart is one; sent again a minute later it is
// another, whose copy a second after the end is left out.
TEST(NetworkBuilder, CopiesWithinThirtySecondsCountOnce) {
  constexpr std::int64_t t = 1'781'000'000;
  const std::string own = "TV1ABC>APRS,TV1DGA,WIDE1*,WIDE2-1:!5100.00N/01000.00E-";
  const std::string gated = "TV1ABC>APRS,TV1DGA*,WIDE1*,WIDE2-1,qAR,TV3IG1:!5100.00N/01000.00E-";
  TNetworkBuilder builder(t + 60, "TV0OWN");
  const std::vector<std::pair<std::int64_t, std::string>> lines = {
      {t, own}, {t + 20, gated}, {t + 60, own}, {t + 61, gated}};
  for (const auto& [time, line] : lines)
    builder.Add(
        {.Time = time, .Line = line, .OwnPort = line == own, .HasPosition = true, .Latitude = 51.0, .Longitude = 10.0});
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> edges;  // count in 30 days, last heard
  for (const TNetworkEdge& edge : builder.Result().Edges)
    edges[edge.From + ">" + edge.To] = {edge.Counts[3], edge.LastHeard};
  const std::map<std::string, std::pair<std::int64_t, std::int64_t>> expected = {
      {"TV1ABC>TV1DGA", {2, t + 60}}, {"TV1DGA>TV0OWN", {2, t + 60}}, {"TV1DGA>TV3IG1", {1, t + 20}}};
  EXPECT_EQ(edges, expected);
  // The gated copy came the same road as the first: one road of one hop a packet.
  EXPECT_EQ(builder.Result().Hops, (std::map<int, std::int64_t>{{1, 2}}));
}

}  // namespace
