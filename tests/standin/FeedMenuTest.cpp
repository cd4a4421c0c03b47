// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "settings/PrivateProfile.h"
#include "standin/StandInHost.h"
#include "standin/feeds/AprsIsDialog.h"
#include "standin/feeds/FeedMenu.h"
#include "standin/feeds/TcpFeed.h"
#include "standin/mapwindow/MapWindow.h"

using namespace standin;

namespace {

// Returns an empty list when no mnuFeed menu exists, so the size check fails cleanly instead of
// dereferencing null.
QList<QAction*> FeedActions(QWidget& window) {
  auto* menu = window.findChild<QMenu*>("mnuFeed");
  return menu ? menu->actions() : QList<QAction*>();
}

// Choosers are keyed by the setting's prefix, and an empty optional means the user cancelled. Demo
// has no chooser and hands on "demo" directly. The cancelled APRS-IS entry adds nothing, so five
// actions yield four choices. Spaces around the typed address and rate are trimmed.
TEST(FeedMenu, EachEntryHandsOnItsChoiceAndCancelHandsOnNothing) {
  QWidget window;
  std::vector<std::string> chosen;
  TFeedChoosers choosers;
  choosers["file:"] = [] { return std::optional<std::string>("file:/tmp/x.txt"); };
  choosers["aprsis:"] = [] { return std::optional<std::string>(); };  // cancelled
  choosers["kiss:"] = [] { return NetworkFeedSetting("kiss", " 127.0.0.1:8001 "); };
  choosers["serial:"] = [] { return SerialFeedSetting("/dev/ttyUSB0", " 9600"); };
  AddFeedMenu(window, choosers, [&](const TFeedChoice& choice) { chosen.push_back(choice.Feed); });
  const auto actions = FeedActions(window);
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[0]->text(), "&Demo");
  EXPECT_EQ(actions[1]->text(), "&Replay file...");
  EXPECT_EQ(actions[2]->text(), "&APRS-IS...");
  EXPECT_EQ(actions[3]->text(), "&KISS TNC...");
  EXPECT_EQ(actions[4]->text(), "&Serial KISS TNC...");
  // Triggered in menu order, so chosen follows the menu's order.
  for (QAction* a : actions) a->trigger();
  EXPECT_EQ(chosen,
            (std::vector<std::string>{"demo", "file:/tmp/x.txt", "kiss:127.0.0.1:8001", "serial:/dev/ttyUSB0:9600"}));
}

TEST(FeedMenu, TypedAddresses) {
  // A network setting needs host:port, bracketed IPv6 included, and a bare host or an empty string
  // is refused. A serial setting needs a non-blank device and a positive numeric rate.
  EXPECT_EQ(NetworkFeedSetting("aprsis", "host.example.net:14580"), "aprsis:host.example.net:14580");
  EXPECT_EQ(NetworkFeedSetting("kiss", "[::1]:8001"), "kiss:[::1]:8001");
  EXPECT_EQ(NetworkFeedSetting("kiss", "localhost"), std::nullopt);
  EXPECT_EQ(NetworkFeedSetting("kiss", ""), std::nullopt);
  EXPECT_EQ(SerialFeedSetting("/dev/rfcomm0", "115200"), "serial:/dev/rfcomm0:115200");
  EXPECT_EQ(SerialFeedSetting("/dev/ttyUSB0", "fast"), std::nullopt);
  EXPECT_EQ(SerialFeedSetting("/dev/ttyUSB0", "0"), std::nullopt);
  EXPECT_EQ(SerialFeedSetting(" ", "9600"), std::nullopt);
}

// The host first connects a KISS feed to a local server. Switching to a replay file must close
// that socket, play the file so one station is heard, and rewrite Feed while keeping MyCall.
TEST(FeedMenu, ChangingTheFeedClosesTheOldConnectionAndKeepsTheChoice) {
  QTemporaryDir folder;
  const QString ini = folder.filePath("Oxbel32.INI");
  QTcpServer server;
  // Port 0 lets the system pick a free port, which serverPort then puts into the INI.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("[Host]\nMyCall=N0CALL\nFeed=kiss:127.0.0.1:%1\nFeedRate=0\n").arg(server.serverPort()).toUtf8());
  }
  auto host = std::make_shared<TStandInHost>(LoadStandInSettings(ini.toStdString()), folder.path());
  host->StartFeed();
  // A pending connection proves StartFeed connected before the feed is changed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
  QTcpSocket* client = server.nextPendingConnection();
  ASSERT_NE(client, nullptr);

  const QString replay = folder.filePath("feed.txt");
  {
    QFile f(replay);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("N0CALL>APRS:>replayed\n");
  }
  EXPECT_TRUE(host->ChangeFeed("file:" + replay.toStdString()));
  // The server-side socket dropping to UnconnectedState shows that the host closed its end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->HeardCount() == 1; }, 5000));
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Feed", "", ini.toStdString()), "file:" + replay.toStdString());
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "MyCall", "", ini.toStdString()), "N0CALL");
}

}  // namespace

namespace {

// Turning actFilterFollowsMap on replaces the typed filter with an area filter built from the view
// and stores "view". Turning it off puts the typed filter back, both in the feed and in the INI.
TEST(FeedMenu, FilterFollowsMapKeepsTheTypedFilterAndFollowsPans) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  ASSERT_TRUE(settings::WritePrivateProfileString("Host", "Feed", "aprsis:127.0.0.1:9", ini).Ok);
  ASSERT_TRUE(settings::WritePrivateProfileString("Host", "Filter", "r/49/-72/200", ini).Ok);
  auto host = std::make_shared<TStandInHost>(LoadStandInSettings(ini), folder.path());
  host->ShowWindow();
  auto* check = host->Window()->findChild<QAction*>("actFilterFollowsMap");
  ASSERT_TRUE(check && !check->isChecked());
  // A reference dynamic_cast throws if the feed made from the aprsis setting is of another type,
  // which fails the test.
  auto& feed = dynamic_cast<TAprsIsFeed&>(host->Feed());
  check->trigger();
  host->Map()->MoveView({0, 60, 60, -60});  // the user pans to 1N 0E
  EXPECT_EQ(feed.CurrentFilter(), "a/1.5/-0.5/-0.5/1.5");
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Filter", "", ini), "view");
  check->trigger();
  EXPECT_EQ(feed.CurrentFilter(), "r/49/-72/200");
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Filter", "", ini), "r/49/-72/200");
}

}  // namespace

namespace {

// With a known position, decimal or grid locator, the dialog offers a 100 range around it, for
// example 49.0512,-72.0349 becomes r/49.05/-72.03/100. With no position it offers "view". A
// non-APRS-IS feed gets the default server, and an aprsis setting without a port gives no choice
// at all.
TEST(FeedMenu, TheAprsIsDialogOffersAFilterFirstTheRangeAroundTheOwnPosition) {
  struct Case {
    const char* position;
    const char* feed;
    const char* filter;
    const char* picked;  // a choice the user clicks, or none
    std::optional<std::string> feedChosen;
    std::optional<std::string> filterChosen;
  };
  const Case cases[] = {
      {"49.0512,-72.0349", "demo", "", nullptr, "aprsis:rotate.aprs2.net:14580", "r/49.05/-72.03/100"},
      {"FN39wa", "aprsis:example.net:10152", "", nullptr, "aprsis:example.net:10152", "r/49.02/-72.13/100"},
      {"", "demo", "", nullptr, "aprsis:rotate.aprs2.net:14580", "view"},
      {"", "demo", "", "rbRange", "aprsis:rotate.aprs2.net:14580", "view"},  // no position: not offered
      {"49,-72", "demo", "b/N0CALL*", "rbFollowMap", "aprsis:rotate.aprs2.net:14580", "view"},
      {"49,-72", "aprsis:localhost", "", nullptr, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position) + " " + c.filter + " " + (c.picked ? c.picked : ""));
    TStandInSettings settings;
    settings.MyPosition = c.position;
    settings.Feed = c.feed;
    settings.Filter = c.filter;
    TAprsIsDialog dialog(settings);
    // A simulated click so the dialog reacts as it would to the user.
    if (c.picked) QTest::mouseClick(dialog.findChild<QRadioButton*>(c.picked), Qt::LeftButton);
    const auto choice = dialog.Choice();
    EXPECT_EQ(choice ? std::optional(choice->Feed) : std::nullopt, c.feedChosen);
    EXPECT_EQ(choice ? choice->Filter : std::nullopt, c.filterChosen);
  }
}

// Choosing "view" ticks the menu check, stores Filter as view and keeps the typed filter in
// FilterLast. A later choice with a range filter clears the check and goes straight to the feed.
TEST(FeedMenu, AFeedChosenWithItsFilterKeepsBothAndShowsTheCheck) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  ASSERT_TRUE(settings::WritePrivateProfileString("Host", "Filter", "b/N0CALL*", ini).Ok);
  auto host = std::make_shared<TStandInHost>(LoadStandInSettings(ini), folder.path());
  host->ShowWindow();
  auto* check = host->Window()->findChild<QAction*>("actFilterFollowsMap");
  host->ChangeFeed("aprsis:127.0.0.1:9", "view");
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Filter", "", ini), "view");
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "FilterLast", "", ini), "b/N0CALL*");
  host->ChangeFeed("aprsis:127.0.0.1:9", "r/49/-72/100");
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(dynamic_cast<TAprsIsFeed&>(host->Feed()).CurrentFilter(), "r/49/-72/100");
}

}  // namespace
