// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host with APRS-IS and a KISS TNC at once, both servers on loopback.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "host/Oxbel32_TLB.h"
#include "standin/StandInHost.h"
#include "standin/feeds/Kiss.h"
#include "standin/map/StationFilter.h"
#include "standin/mapwindow/MapWindow.h"

namespace standin {
namespace {

constexpr int kWaitMs = 10000;  // an upper bound, never reached when things work

class TPacketSink : public host::_clsOxbEvents {
 public:
  explicit TPacketSink(TStandInHost& host) : m_host(host) {}
  void Invoke(host::TOxbEvent event) override {
    if (event == host::TOxbEvent::DataAvailable) Packets.push_back(host::NarrowText(m_host.GetPacket()));
  }
  std::vector<std::string> Packets;

 private:
  TStandInHost& m_host;
};

// Hands the first connection's socket to the test.
QTcpSocket* Accepted(QTcpServer& server) {
  QTcpSocket* socket = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (socket = server.nextPendingConnection()) != nullptr; }, kWaitMs));
  return socket;
}

const THeardStation* Station(const TStandInHost& host, std::string_view name) {
  for (const THeardStation& station : host.Stations())
    if (station.Callsign() == name) return &station;
  return nullptr;
}

TEST(StandInHost, APacketThroughTheTncAndAprsIsCountsOnceAndIsHeardOnRadio) {
  QTcpServer aprsIs;
  QTcpServer tnc;
  ASSERT_TRUE(aprsIs.listen(QHostAddress::LocalHost, 0));
  ASSERT_TRUE(tnc.listen(QHostAddress::LocalHost, 0));
  QTemporaryDir dir;
  TStandInSettings settings;
  settings.Feed = "aprsis:127.0.0.1:" + std::to_string(aprsIs.serverPort());
  settings.MoreFeeds = {"kiss:127.0.0.1:" + std::to_string(tnc.serverPort())};
  settings.Trace = dir.filePath("trace.txt").toStdString();
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->SetTimeSource([] { return TClockTime{12, 0, 0}; });
  TPacketSink sink(*host);
  const int cookie = host->Advise(&sink);
  host->ShowWindow();
  host->StartFeed();
  ASSERT_EQ(host->FeedCount(), 2u);

  QTcpSocket* internet = Accepted(aprsIs);
  QTcpSocket* radio = Accepted(tnc);
  ASSERT_TRUE(internet && radio);
  // The IGate's copy first; a line without a q construct still came by the Internet.
  const std::string both = "K1ABC>APRS,WIDE1-1,qAR,IGATE:!4903.50N/07201.75W-both";
  internet->write(QByteArray::fromStdString("# test server\r\n" + both + "\r\nK1NET>APRS:>net only\r\n"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Packets.size() == 2; }, kWaitMs)) << sink.Packets.size();
  const THeardStation* heard = Station(*host, "K1ABC");
  ASSERT_NE(heard, nullptr);
  EXPECT_TRUE(HeardViaInternet(*heard));

  // The same packet heard on the air, by another path, then one only the radio heard.
  for (const char* line : {"K1ABC>APRS,WIDE1-1:!4903.50N/07201.75W-both", "K1RF>APRS:>radio only"})
    radio->write(QByteArray::fromStdString(KissEncode(Tnc2ToAx25(line).value())));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Packets.size() == 3; }, kWaitMs)) << sink.Packets.size();
  // Anything more the feeds had would have come in the turns that brought the third.
  QTest::qWait(100);
  EXPECT_EQ(sink.Packets,
            (std::vector<std::string>{
                "I12:00:00 " + std::string("K1ABC>APRS,WIDE1-1,qAR,IGATE <UI>:!4903.50N/07201.75W-both\r\n"),
                "I12:00:00 K1NET>APRS <UI>:>net only\r\n",
                "112:00:00 K1RF>APRS Port=1 <UI>:>radio only\r\n",
            }));
  EXPECT_EQ(host->Duplicates(), 1u);
  EXPECT_EQ(host->LinesHandled(), 3u);
  heard = Station(*host, "K1ABC");
  ASSERT_NE(heard, nullptr);
  EXPECT_FALSE(HeardViaInternet(*heard)) << "the radio copy is radio evidence";
  EXPECT_EQ(heard->Feed, 1);
  EXPECT_NE(heard->Line().find("qAR"), std::string_view::npos) << "the first copy is the one kept";
  ASSERT_NE(Station(*host, "K1NET"), nullptr);
  EXPECT_TRUE(HeardViaInternet(*Station(*host, "K1NET")));

  const QStringList states = host->Window()->FeedStates();
  ASSERT_EQ(states.size(), 2) << host->Window()->FeedText().toStdString();
  EXPECT_TRUE(states[0].startsWith(QStringLiteral("APRS-IS: "))) << states[0].toStdString();
  EXPECT_TRUE(states[1].startsWith(QStringLiteral("TNC: "))) << states[1].toStdString();
  host->Unadvise(cookie);
  host->StopFeed();
}

}  // namespace
}  // namespace standin
