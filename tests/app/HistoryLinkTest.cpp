// SPDX-License-Identifier: GPL-3.0-or-later
// The history in the running window: live lines stored, and after a restart
// the store filled from the history at the packets' own times, after the
// host's list and before the live packets that came meanwhile.
#include "app/HistoryLink.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "app/TarvikData.h"
#include "app/TarvikMain.h"
#include "aprs/APRSParser.h"
#include "history/SqliteHistory.h"
#include "tests/support/Child.h"
#include "tests/support/FakeHost.h"
#include "tests/support/HistoryFixture.h"

namespace tarvik {
namespace {

using test::Child;

const std::int64_t kNow = UnixTime(aprs::NowUtc());

TEST(HistoryLink, ReadsItsSectionAndMakesRecordsOfTheHostsLines) {
  const test::THistoryFolder temp;
  settings::TSettingsFile file(temp.File("tarvik.INI"));
  EXPECT_EQ(ReadHistorySettings(file).Days, 30);
  file.WriteString("History", "Days", "0");
  file.WriteString("History", "maxmb", "12");
  file.WriteString("History", "Database", "postgresql://club@db/aprs");
  const THistorySettings read = ReadHistorySettings(file);
  EXPECT_EQ(std::tie(read.Days, read.MaxMB, read.Database), std::tuple(0, 12, "postgresql://club@db/aprs"));
  EXPECT_EQ(OpenAppHistory(read, read.Database, {}).Writer, nullptr);  // Days=0: no history, not even a connection

  const std::string radio = "TV1ABC>APRS Port=1 <UI>:!4903.50N/07201.75W#PHG5360";
  const auto packet = aprs::ParsePacket(radio);
  const THistoryRecord heard = RecordOfHostLine(radio, packet.get(), "TV9ME");
  EXPECT_EQ(std::tie(heard.Line, heard.Via, heard.Name, heard.Receiver, heard.Time),
            std::tuple("TV1ABC>APRS:!4903.50N/07201.75W#PHG5360", THistoryVia::Radio, "TV1ABC", "TV9ME",
                       UnixTime(packet->Received)));
  const THistoryRecord internet = RecordOfHostLine("TV2X>APRS,TCPIP*,qAC,T2:no packet", nullptr, "TV9ME");
  EXPECT_EQ(std::tie(internet.Via, internet.Name), std::tuple(THistoryVia::Internet, ""));
}

TEST(HistoryLink, ARestartBringsTheStationsBackAtTheirOwnTimesUnderTheLiveOnes) {
  const test::THistoryFolder temp;
  const auto heard = [](const std::string& line, std::int64_t ago) {
    return RecordOfLine(line, kNow - ago, THistoryVia::Radio, "TV9ME");
  };
  TSqliteHistory(temp.History())
      .Write(std::vector{
          heard("TV1OLD>APRS:!4903.50N/07201.75W#PHG5360", 7200), heard("TV1ABC>APRS:!4903.50N/07201.75W#PHG5360", 900),
          heard("TV1ABC>APRS:!4904.50N/07201.75W#PHG5360", 600), heard("TV2DEF>APRS:!4905.50N/07201.75W#PHG5360", 300),
          heard("TV2DEF>APRS:>no position", 200)});
  THistoryWriter writer(OpenHistory(temp.History()).Store, {});
  auto host = std::make_shared<test::TFakeHost>();
  host->AddStation({"TV1ABC", "#", "/", "TV1ABC>APRS", "!4903.50N/07201.75W#PHG5360"});
  host::THostRegistry registry;
  registry.SetRunning(host);
  TDM dm(temp.File("tarvik.INI").c_str());
  std::uint32_t ms = 0;
  const auto wait = [&](std::uint32_t, bool) {
    // TV2DEF is heard live while the window waits for the host.
    if (!host->Sinks.empty() && host->Packet.empty())
      host->Hear("112:00:00 TV2DEF>APRS Port=1 <UI>:!4906.50N/07201.75W#PHG5360\r\n");
    ms += 5;
  };
  TMainFormServices services;
  services.DM = &dm;
  services.History = &writer;
  services.MakeCacheTimer = [] { return std::make_unique<aprs::TManualCacheTimer>(); };
  services.Timing = TTiming([&] { return ms; }, [] { return QCoreApplication::processEvents(), 0U; }, wait);
  TMainForm form(registry, std::move(services));
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Child<QLabel>(form, "lblHistoryNote")->isHidden(); }, 5000))
      << Child<QPlainTextEdit>(form, "moLog")->toPlainText().toStdString();
  EXPECT_EQ(Child<QLabel>(form, "lblHistoryNote")->text(), "2 stations restored from the history");
  EXPECT_TRUE(Child<QPlainTextEdit>(form, "moLog")->toPlainText().startsWith("Restored 2 stations from 4 packets"));
  EXPECT_EQ(form.Store.Count(), 2);
  const aprs::TAprsPacket* abc = form.Store.Find("TV1ABC");  // the history's last, not the host list's
  ASSERT_NE(abc, nullptr);
  EXPECT_EQ(UnixTime(abc->Received), kNow - 600);
  EXPECT_NEAR(abc->Position.Latitude.Value, 49 + 4.5 / 60, 1e-6);
  const aprs::TAprsPacket* def = form.Store.Find("TV2DEF");  // the live packet, not the history's older one
  ASSERT_NE(def, nullptr);
  EXPECT_NEAR(def->Position.Latitude.Value, 49 + 6.5 / 60, 1e-6);
  writer.Flush();
  // None restored is written again: only the live line of this run.
  THistoryQuery thisRun;
  thisRun.From = kNow - 60;
  EXPECT_EQ(test::Lines(temp.History(), thisRun), std::vector<std::string>{"TV2DEF>APRS:!4906.50N/07201.75W#PHG5360"});
}

}  // namespace
}  // namespace tarvik
