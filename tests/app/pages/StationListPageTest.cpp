// SPDX-License-Identifier: GPL-3.0-or-later
// The "Station List" page of the real main window, offscreen, against a
// recording fake host, simulated waits and a fixed wall clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/Clock.h"
#include "app/RedrawTimer.h"
#include "app/TarvikMain.h"
#include "app/models/StationListModel.h"
#include "aprs/APRSParser.h"
#include "stations/StationList.h"
#include "tests/support/Child.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ParserGuards.h"

namespace tarvik {
namespace {

using test::Child;
using test::TFakeHost;

// The parser clock is pinned to this value for the whole fixture, and Station stamps packets with
// it by default. Purge(kNow + 1) therefore lies past every station heard here, so a later purge
// expires all of them at once.
constexpr aprs::TDateTime kNow = 46000.5;
// The form's wall clock is fixed through services.WallClock. ClockPanelsShowLocalAndUtcTime can
// then build its expected panel text from this same instant with ClockPanels.
QDateTime WallClockNow() { return QDateTime(QDate(2026, 12, 6), QTime(19, 5), Qt::UTC); }
// The class colour of a station with a PHG and the "#" symbol, 0x00BBGGRR.
constexpr std::int32_t kDigipeaterGreen = 0x008000;

// A station that passes the acceptance test, with a range circle big enough
// for the fake map.
std::unique_ptr<aprs::TAprsPacket> Station(const std::string& call, aprs::TDateTime received = kNow) {
  // The packet is built by hand rather than parsed. It sets the fields the store's acceptance test
  // looks at: a valid position and PHG capabilities with a range. RawPacket is the text that Copy
  // puts after the received time.
  auto p = std::make_unique<aprs::TAprsPacket>();
  p->Source = aprs::SplitCallsign(call);
  p->DataType = aprs::TAprsDataType::dtPosition;
  p->RawPacket = call + ">APRS:!4903.50N/07201.75W#PHG5132";
  p->Received = received;
  p->Position.Valid = true;
  p->Position.Latitude.Value = 49.0583;
  p->Position.Longitude.Value = -72.0292;
  p->SymbolTable = '/';
  p->SymbolCode = '#';
  p->Capabilities.HasCapabilities = true;
  p->Capabilities.PhgString = "PHG5132";
  p->Capabilities.Range = 40.0F;
  return p;
}

// Each test gets a fresh main window over the fake host. No real waits happen, because sleeps
// advance the tick counter instead.
class StationListPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake host becomes the running host, so FormShow reads its station list through the
    // acceptance test.
    registry.SetRunning(server);
    // K1ABC is the one host station that passes the test. Most tests start from the single row
    // {"K1ABC"} because of it.
    server->AddStation({"K1ABC", "#", "/", "K1ABC>APRS,WIDE1-1", "!4903.50N/07201.75W#PHG5132"});
    server->AddStation({"W1AW-9", ">", "/", "W1AW-9>APRS,TCPIP*", "!4903.50N/07201.75W>"});  // Internet, no PHG

    TMainFormServices services;
    // The tick source is the member now. A wait pumps Qt events and reports no message. Each sleep
    // adds 5 to now whatever length it asks for, so Locate's ten blinks run without real delay.
    services.Timing = TTiming([this] { return now; },
                              [] {
                                QCoreApplication::processEvents();
                                return kNoMessage;
                              },
                              [this](std::uint32_t, bool) { now += 5; });
    services.MakeCacheTimer = [] { return std::make_unique<aprs::TManualCacheTimer>(); };
    services.Terminate = [] {};
    services.WallClock = &WallClockNow;
    // Copy output is collected here instead of going to the system clipboard, so the copy tests
    // can compare it exactly.
    services.Clipboard = [this](const QString& text) { clipboard.push_back(text); };
    form = std::make_unique<TMainForm>(registry, std::move(services));
    // Without this, the real periodic tick could rebuild the list or refresh the counters
    // mid-test. That would break tests such as CountersChangeOnlyOnTheTick, which depend on
    // nothing changing between explicit tmrClockTimer calls.
    Child<QTimer>(*form, "tmrClock")->stop();  // the tests tick the clock themselves
    form->show();
    // FormShow runs queued after the first show; it ends by reading the host's list.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->windowTitle() != "Tarvik"; }, 5000));
    // The keyboard tests (Ctrl+C, Delete, typing and moving focus away from the expiry box) need
    // the window active to receive key events and focus changes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Host calls made during start-up are dropped here, so a test sees only the calls it causes.
    server->Calls.clear();
  }
  // The form is destroyed while m_clock is still pinned. Left to member order, m_clock, declared
  // last, would be destroyed before form.
  void TearDown() override { form.reset(); }

  void ShowStationList() {
    Child<QTabWidget>(*form, "PageControl")->setCurrentWidget(Child<QWidget>(*form, "tsStationList"));
  }
  // The packet goes straight into the store, skipping the host. The EXPECT checks that the
  // acceptance test took it. Setting ListChanged lets the next tmrClockTimer rebuild the view, and
  // that tick clears the flag.
  void Hear(std::unique_ptr<aprs::TAprsPacket> packet) {
    EXPECT_TRUE(form->Store.Take(std::move(packet), "", [](const std::string&) {}));
    form->ListChanged = true;
  }
  // The callsign column is read in display order, so comparisons also check the view's sort, for
  // example AA1AA before K1ABC.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    const QAbstractItemModel* m = Child<QTableView>(*form, "lvStations")->model();
    for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, scCallsign).data().toString().toStdString());
    return out;
  }
  // FAIL() returns only from this helper. The calling test carries on with no row selected and
  // reports the failure at the end.
  void Select(const std::string& call) {
    const QAbstractItemModel* m = Child<QTableView>(*form, "lvStations")->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, scCallsign).data().toString().toStdString() == call) {
        Child<QTableView>(*form, "lvStations")->selectRow(r);
        return;
      }
    FAIL() << "no row " << call;
  }
  // The station count, expired count and replaced count, joined with spaces. For example, "2 0 1"
  // means two stations, none expired and one replaced.
  std::string Counters() const {
    return (Child<QLabel>(*form, "lblStationCount")->text() + " " + Child<QLabel>(*form, "lblExpiredPackets")->text() +
            " " + Child<QLabel>(*form, "lblStationsReplaced")->text())
        .toStdString();
  }

  std::uint32_t now = 1000;
  std::shared_ptr<TFakeHost> server = std::make_shared<TFakeHost>();
  host::THostRegistry registry;
  std::unique_ptr<TMainForm> form;
  std::vector<QString> clipboard;

 private:
  // This is private because no test reads it: it exists only to pin the clock for the fixture's
  // lifetime.
  aprs::testing::PinnedClock m_clock{kNow};
};

// If Counters() did not throw, the store has its cache. W1AW-9 is rejected, so K1ABC is the only
// station loaded.
TEST_F(StationListPageTest, TheHostListIsLoadedAtFirstShowThroughTheAcceptanceTest) {
  ASSERT_NO_THROW(form->Store.Counters());  // the store has its cache
  EXPECT_EQ(1, form->Store.Count());        // W1AW-9 came via the Internet without PHG
  ASSERT_NE(nullptr, form->Store.Find("K1ABC"));
  // A station loaded from the host's list carries this fixed marker text as its raw packet, not
  // the host's packet text.
  EXPECT_EQ("From Oxbel's Station List", form->Store.Find("K1ABC")->RawPacket);
}

// NOPOS has no position. W2PHG arrives through TCPIP* with a PHG and is accepted. W3TCX's path has
// TCPXX* and is rejected. N0CALL, heard before the reload, is gone, so Reload List replaces the
// store and shows the rows without a tick.
TEST_F(StationListPageTest, ReloadListTakesOnlyStationsWithAPositionAndRangeData) {
  server->AddStation({"NOPOS", "-", "/", "NOPOS>APRS", ">just a status"});
  server->AddStation({"W2PHG", "#", "/", "W2PHG>APRS,TCPIP*,qAC,T2", "!4903.50N/07201.75W#PHG5132"});
  server->AddStation({"W3TCX", "#", "/", "W3TCX>APRS,TCPXX*,qAX", "!4903.50N/07201.75W#PHG5132"});
  Hear(Station("N0CALL"));
  ShowStationList();
  QTest::mouseClick(Child<QPushButton>(*form, "btnReloadList"), Qt::LeftButton);
  EXPECT_EQ((std::vector<std::string>{"K1ABC", "W2PHG"}), Rows());
  // Added counts only the two reloaded stations. The earlier N0CALL and K1ABC are not counted.
  EXPECT_EQ(2, form->Store.Counters().Added) << "the counters start again";
  EXPECT_EQ(0, form->Store.Counters().Replaced);
  EXPECT_FALSE(Child<QPlainTextEdit>(*form, "moLog")->toPlainText().contains("From Oxbel"))
      << "loaded stations are not logged";
}

// With FailCount set, the host's station count fails. The list is still emptied, and the log names
// the handler and the cause.
TEST_F(StationListPageTest, ReloadWithoutAHostEmptiesTheListAndLogs) {
  ShowStationList();
  ASSERT_EQ(std::vector<std::string>{"K1ABC"}, Rows());
  server->FailCount = true;
  QTest::mouseClick(Child<QPushButton>(*form, "btnReloadList"), Qt::LeftButton);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Child<QPlainTextEdit>(*form, "moLog")
                  ->toPlainText()
                  .contains("Problem in btnReloadListClick: station count failed"));
}

// The circle redraw timer is enabled, as if Draw Circles had just run. Reload turns it off while
// cbRedrawCircles is unchecked, and turns it back on when checked, even if reading the host's list
// fails.
TEST_F(StationListPageTest, ReloadRunsTheCircleRedrawAgainOnlyWhenItIsChecked) {
  Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->SetEnabled(true);  // as after "Draw Circles", box unchecked
  QTest::mouseClick(Child<QPushButton>(*form, "btnReloadList"), Qt::LeftButton);
  EXPECT_FALSE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());

  Child<QCheckBox>(*form, "cbRedrawCircles")->setChecked(true);
  server->FailCount = true;  // also when reading the host's list fails
  QTest::mouseClick(Child<QPushButton>(*form, "btnReloadList"), Qt::LeftButton);
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());
}

// A tick while another page is shown still clears ListChanged, so the hidden list stays empty.
// Showing the page rebuilds it from the store, but a later Hear alone does not.
TEST_F(StationListPageTest, ListIsRebuiltOnlyOnItsPage) {
  Hear(Station("N0CALL"));
  form->tmrClockTimer();
  EXPECT_FALSE(form->ListChanged);
  EXPECT_TRUE(Rows().empty()) << "the Range Circles page is shown";
  ShowStationList();
  EXPECT_EQ((std::vector<std::string>{"K1ABC", "N0CALL"}), Rows());
  Hear(Station("AA1AA"));
  EXPECT_EQ(2U, Rows().size()) << "only the tick rebuilds";
  form->tmrClockTimer();
  EXPECT_EQ((std::vector<std::string>{"AA1AA", "K1ABC", "N0CALL"}), Rows());
}

// The second N0CALL replaces the first. The store holds two stations and the counters read "2 0 1"
// on the tick, while the paused view keeps its single row.
TEST_F(StationListPageTest, PauseHoldsBackTheViewButNotTheIntakeOrTheCounters) {
  ShowStationList();
  Child<QCheckBox>(*form, "cbPauseUpdates")->setChecked(true);
  Hear(Station("N0CALL"));
  Hear(Station("N0CALL"));
  form->tmrClockTimer();
  EXPECT_FALSE(form->ListChanged);
  EXPECT_EQ(std::vector<std::string>{"K1ABC"}, Rows());
  EXPECT_EQ(2, form->Store.Count());
  EXPECT_EQ("2 0 1", Counters());

  // A switch to the page rebuilds even while paused.
  Child<QTabWidget>(*form, "PageControl")->setCurrentWidget(Child<QWidget>(*form, "tsLogView"));
  // The page was left and shown again, and that rebuilds the list despite the pause.
  ShowStationList();
  EXPECT_EQ((std::vector<std::string>{"K1ABC", "N0CALL"}), Rows());

  // So do Clear List and Reload List.
  QTest::mouseClick(Child<QPushButton>(*form, "btnClearList"), Qt::LeftButton);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(0, form->Store.Count());
  QTest::mouseClick(Child<QPushButton>(*form, "btnReloadList"), Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{"K1ABC"}, Rows());
}

// AA1AA sorts first and pushes N0CALL from row 1 to row 2. SelectedStationRow returns 2, so the
// selection moved with its station.
TEST_F(StationListPageTest, TheSelectionFollowsItsStationThroughARebuild) {
  Hear(Station("N0CALL"));
  ShowStationList();
  Select("N0CALL");
  Hear(Station("AA1AA"));  // sorts before it
  form->tmrClockTimer();
  ASSERT_EQ((std::vector<std::string>{"AA1AA", "K1ABC", "N0CALL"}), Rows());
  EXPECT_EQ(2, SelectedStationRow(*Child<QTableView>(*form, "lvStations")));
  // Every entry is aged out before Clear List. SelectedStationRow then answers -1, meaning no row
  // is selected.
  form->Store.Purge(kNow + 1);
  QTest::mouseClick(Child<QPushButton>(*form, "btnClearList"), Qt::LeftButton);
  EXPECT_EQ(-1, SelectedStationRow(*Child<QTableView>(*form, "lvStations")));
}

// The labels change only on a tick. Heard stations, a purge and Clear List all wait for it. Here
// "0 2 1" means N0CALL and the replacing K1ABC both expired, with one replacement. Clear List
// resets the counters, and the next tick shows "0 0 0".
TEST_F(StationListPageTest, CountersChangeOnlyOnTheTick) {
  form->tmrClockTimer();
  EXPECT_EQ("1 0 0", Counters());
  Hear(Station("N0CALL"));
  Hear(Station("K1ABC"));
  EXPECT_EQ("1 0 0", Counters());
  form->Store.Purge(kNow + 1);
  EXPECT_EQ("1 0 0", Counters());
  form->tmrClockTimer();
  EXPECT_EQ("0 2 1", Counters());
  QTest::mouseClick(Child<QPushButton>(*form, "btnClearList"), Qt::LeftButton);
  EXPECT_EQ("0 2 1", Counters());
  form->tmrClockTimer();
  EXPECT_EQ("0 0 0", Counters());
}

// Before any tick the panels show their captions. The first tick formats WallClockNow in the
// system locale.
TEST_F(StationListPageTest, ClockPanelsShowLocalAndUtcTime) {
  EXPECT_EQ(QString("Local"), Child<QLabel>(*form, "StatusPanel1")->text());
  EXPECT_EQ(QString("UTC"), Child<QLabel>(*form, "StatusPanel2")->text());
  form->tmrClockTimer();
  const TClockPanels expected = ClockPanels(WallClockNow(), QLocale::system());
  EXPECT_EQ(expected.Local, Child<QLabel>(*form, "StatusPanel1")->text());
  EXPECT_EQ(expected.Utc, Child<QLabel>(*form, "StatusPanel2")->text());
  EXPECT_TRUE(expected.Utc.endsWith(" UTC"));
}

// Ctrl+C works on the focused view. The received time is written with the locale's decimal point,
// then "|", then the raw packet.
TEST_F(StationListPageTest, CopyPutsTheReceivedTimeAndTheRawPacketOnTheClipboard) {
  Hear(Station("N0CALL", 36526.5));
  ShowStationList();
  Select("N0CALL");
  Child<QTableView>(*form, "lvStations")->setFocus();
  QTest::keyClick(Child<QTableView>(*form, "lvStations"), Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(1U, clipboard.size());
  const QString point = QLocale::system().decimalPoint();
  EXPECT_EQ("36526" + point + "5|N0CALL>APRS:!4903.50N/07201.75W#PHG5132", clipboard[0]);
}

// Five blinks, each drawing the highlight and then the station's class colour. That gives ten
// circles alternating kLocateColor and green, all with pen width 2.
TEST_F(StationListPageTest, LocateBlinksTheCircleFiveTimes) {
  ShowStationList();
  Select("K1ABC");
  form->miLocateClick();
  const auto& circles = server->Map->Circles;
  ASSERT_EQ(10U, circles.size());
  for (std::size_t i = 0; i < circles.size(); ++i) {
    EXPECT_EQ(i % 2 == 0 ? kLocateColor : kDigipeaterGreen, circles[i].Color) << i;
    EXPECT_EQ(2, circles[i].PenWidth);
  }
}

// Worked cases: a corner at 74 W 50 N spans 74 W to 70 W and 50 N to 48 N, so K1ABC is inside. A
// west edge of 72 W misses 72.03 W. A north edge of 49 N misses 49.06 N. At 95 W 46 N the station
// is far off.
TEST_F(StationListPageTest, LocateOfAStationOutsideTheViewSaysSoInTheStatusLine) {
  ShowStationList();
  Select("K1ABC");  // 49.06 N 72.03 W, on maps 4 degrees wide and 2 high from their north-west corner
  auto* status = Child<QLabel>(*form, "StatusPanel0");
  const QString before = status->text();
  for (const auto& [west, north, outside] : std::initializer_list<std::tuple<float, float, bool>>{
           {-74, 50, false}, {-95, 46, true}, {-72, 50, true}, {-76, 49, true}}) {
    status->setText(before);
    // The map's Left and Top are in minutes of arc: degrees times 60.
    std::tie(server->Map->Left, server->Map->Top) = std::pair(west * 60, north * 60);
    server->Map->Circles.clear();
    form->miLocateClick();
    // Each case starts from the same status text, so a message left by an earlier case cannot leak
    // into this one. A station inside the view leaves the text untouched.
    EXPECT_EQ(outside ? QString(" K1ABC is outside the map's view") : before, status->text()) << west << " " << north;
    EXPECT_EQ(10U, server->Map->Circles.size()) << "the circle blinks all the same";
  }
}

// After the purge the row no longer has an entry. Copy, Locate and Remove then change nothing: no
// clipboard text, no circles, Deleted stays 0 and the list is not rebuilt.
TEST_F(StationListPageTest, CommandsOnARowWhoseEntryExpiredTouchNothing) {
  ShowStationList();
  Select("K1ABC");
  form->Store.Purge(kNow + 1);  // the entry is freed; the row stays until the next rebuild
  ASSERT_EQ(std::vector<std::string>{"K1ABC"}, Rows());

  form->miCopyClick();
  EXPECT_TRUE(clipboard.empty());
  form->miLocateClick();
  EXPECT_TRUE(server->Map->Circles.empty());
  form->miRemoveClick();
  EXPECT_EQ(0, form->Store.Counters().Deleted);
  EXPECT_EQ(1, form->Store.Counters().Expired);
  EXPECT_EQ(std::vector<std::string>{"K1ABC"}, Rows()) << "no rebuild without an entry";

  // The row has let go of its station: a new entry of the same call is not its.
  EXPECT_TRUE(form->Store.Take(Station("K1ABC"), "", [](const std::string&) {}));
  // The row keeps no link to a call. A fresh K1ABC entry taken after the purge is still not found
  // through the old row.
  form->miCopyClick();
  EXPECT_TRUE(clipboard.empty());
}

// The Delete key removes the selected station, counts it as deleted rather than expired, and
// rebuilds the list while paused.
TEST_F(StationListPageTest, RemoveDeletesTheStationAndRebuildsEvenWhilePaused) {
  Hear(Station("N0CALL"));
  ShowStationList();
  Child<QCheckBox>(*form, "cbPauseUpdates")->setChecked(true);
  Select("N0CALL");
  Child<QTableView>(*form, "lvStations")->setFocus();
  QTest::keyClick(Child<QTableView>(*form, "lvStations"), Qt::Key_Delete);
  EXPECT_EQ(nullptr, form->Store.Find("N0CALL"));
  EXPECT_EQ(1, form->Store.Counters().Deleted);
  EXPECT_EQ(0, form->Store.Counters().Expired);
  EXPECT_EQ(std::vector<std::string>{"K1ABC"}, Rows());
}

// The draw hook clears the store just after the third circle. Locate checks for its station before
// each blink and stops there.
TEST_F(StationListPageTest, LocateStopsWhenTheStationIsRemovedBetweenBlinks) {
  ShowStationList();
  Select("K1ABC");
  server->Map->OnDraw = [this] {
    if (server->Map->Circles.size() == 3) form->Store.Clear();
  };
  form->miLocateClick();
  EXPECT_EQ(3U, server->Map->Circles.size());
}

// edExpireTimeAge reads the box into the store's MaxAge.
TEST_F(StationListPageTest, ExpireAgeFromTheEditBox) {
  for (const auto& [text, age] : std::vector<std::pair<QString, int>>{{"5", 5}, {"90", 90}}) {
    Child<QLineEdit>(*form, "edExpireAge")->setText(text);
    form->edExpireTimeAge();
    EXPECT_EQ(age, form->Store.MaxAge()) << text.toStdString();
  }
}

// The age is first set to 25. Text that is not a number, is negative, zero or empty, has a leading
// space, has a decimal point or overflows is refused. The refused text is shown quoted in the
// reason label, 25 is written back to the box, and 25 stays in use until 30 is accepted.
TEST_F(StationListPageTest, ExpireAgeRefusedBesideItsBoxKeepsTheAgeInUse) {
  auto* box = Child<QLineEdit>(*form, "edExpireAge");
  auto* reason = Child<QLabel>(*form, "lblExpireAgeReason");
  for (const auto& [text, age, refused] :
       std::initializer_list<std::tuple<QString, int, bool>>{{"25", 25, false},
                                                             {"abc", 25, true},
                                                             {"-5", 25, true},
                                                             {"0", 25, true},
                                                             {"", 25, true},
                                                             {" 5", 25, true},
                                                             {"1.5", 25, true},
                                                             {"99999999999", 25, true},

                                                             {"30", 30, false}}) {
    box->setText(text);
    form->edExpireTimeAge();
    EXPECT_EQ(age, form->Store.MaxAge()) << text.toStdString();
    EXPECT_EQ(QString::number(age), box->text()) << text.toStdString();
    EXPECT_EQ(refused, !reason->isHidden() && reason->text().startsWith('"' + text + "\" refused"))
        << text.toStdString();
  }
}

// Typing alone leaves the default of 60 in place. Only moving focus to another control sets the
// age to 7.
TEST_F(StationListPageTest, LeavingTheExpiryBoxForAnotherControlSetsTheAge) {
  auto* box = Child<QLineEdit>(*form, "edExpireAge");
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "7");
  EXPECT_EQ(60, form->Store.MaxAge()) << "not while the user types";
  Child<QPushButton>(*form, "btnDrawCircles")->setFocus();
  EXPECT_EQ(7, form->Store.MaxAge());
}

// The first Locate draws at normal size. The second, with the box checked, draws ten more circles,
// each twice the radius.
TEST_F(StationListPageTest, LocateDrawsFullSizeWhenTheBoxIsChecked) {
  ShowStationList();
  Select("K1ABC");
  form->miLocateClick();
  Child<QCheckBox>(*form, "cbDrawFullsize")->setChecked(true);
  form->miLocateClick();
  const auto& circles = server->Map->Circles;
  ASSERT_EQ(20U, circles.size());
  EXPECT_FLOAT_EQ(2 * circles[0].Radius, circles[10].Radius);
}

// The German default locale writes a comma as the decimal separator. The scope guard restores the
// locale even when an ASSERT ends the test early.
TEST_F(StationListPageTest, CopyWritesTheDecimalSeparatorOfTheUsersLocale) {
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
  Hear(Station("N0CALL", 36526.5));
  ShowStationList();
  Select("N0CALL");
  form->miCopyClick();
  ASSERT_EQ(1U, clipboard.size());
  EXPECT_EQ("36526,5|N0CALL>APRS:!4903.50N/07201.75W#PHG5132", clipboard[0]);
}

}  // namespace
}  // namespace tarvik
