// SPDX-License-Identifier: GPL-3.0-or-later
// The host's settings dialog, driven as a user would: refusals beside the
// fields with nothing written, and a new feed taking over without a restart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <tuple>

#include "standin/HostSettingsDialog.h"
#include "standin/StandInHost.h"

using namespace standin;

namespace {

// Finds the line edit by its object name; a missing one fails the assertion, which returns only
// from this helper. Select-all followed by typing replaces the old text the way a user would.
void Type(QDialog& dialog, const char* field, const QString& text) {
  auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
  ASSERT_NE(edit, nullptr) << field;
  edit->selectAll();
  QTest::keyClicks(edit, text);
  // Typing an empty string presses no keys and leaves the selected text in place, so the field has
  // to be cleared explicitly to come out empty.
  if (text.isEmpty()) edit->clear();
}

TEST(HostSettingsDialog, RefusesBadValuesBesideTheirFieldsAndWritesNothing) {
  struct Case {
    int feed;
    const char* field;
    const char* typed;
  };
  // Each case picks a feed kind and then puts one bad value into a single field. Some of these
  // fields only matter for one feed, so the choice comes first. Port 70000 is above 65535, the
  // largest TCP port. A latitude of 95 is beyond 90.
  const Case cases[] = {
      {THostSettingsDialog::FeedChoice(TFeedKindId::Demo), "edCall", ""},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Demo), "edCall", "NOCALL-3"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Demo), "edPosition", "95, 10"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::AprsIs), "edServerPort", "70000"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Kiss), "edKissPort", "0"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::File), "edFile", "/nonexistent/capture.txt"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Serial), "cbDevice", "/dev/ttyNOSUCH9"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Demo), "edFeed2", "tnc:localhost:8001"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Demo), "edFeed2", "kiss:localhost:0"},
      {THostSettingsDialog::FeedChoice(TFeedKindId::Demo), "edFeed2", "file:/nonexistent/capture.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Each case gets a fresh temporary folder. That way, the file check at the end of the loop can
    // only see a write made by this case.
    QTemporaryDir dir;
    TStandInSettings settings;
    settings.IniPath = dir.filePath("Oxbel32.INI").toStdString();
    THostSettingsDialog dialog(settings);
    dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(c.feed);
    // The serial device is an editable combo box, not a line edit, so Type cannot find it; its
    // edit text is set directly instead.
    if (std::string_view(c.field) == "cbDevice")
      dialog.findChild<QComboBox*>("cbDevice")->setEditText(QString::fromLatin1(c.typed));
    else
      Type(dialog, c.field, QString::fromLatin1(c.typed));
    // A QDialog that has never closed reports Rejected. Seeing Rejected after accept() therefore
    // shows that the refusal kept the dialog open, rather than closing it with Accepted.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    // Refusal takes the field's object name and returns the reason shown beside that field; it
    // must be non-empty for the field that was refused.
    EXPECT_FALSE(dialog.Refusal(QString::fromLatin1(c.field)).isEmpty());
    // No INI file exists in the folder afterwards, so a refused OK wrote nothing at all.
    EXPECT_FALSE(QFile::exists(dir.filePath("Oxbel32.INI")));
  }
  // A custom tile template without its {x} is refused too.
  THostSettingsDialog dialog(TStandInSettings{});
  dialog.findChild<QComboBox*>("cbTiles")->setCurrentIndex(THostSettingsDialog::tcCustom);
  Type(dialog, "edTemplate", "https://tiles.example/{z}/{y}.png");
  EXPECT_FALSE(dialog.Checked().has_value());
  EXPECT_FALSE(dialog.Refusal("edTemplate").isEmpty());
}

// The first entry of MoreFeeds is the one shown and edited in edFeed2. Every later entry passes
// through Checked() unchanged, behind it.
TEST(HostSettingsDialog, TheSecondFeedIsTypedAndTheOnesAfterItAreKept) {
  TStandInSettings settings;
  settings.MoreFeeds = {"kiss:a:1", "serial:/dev/null:9600"};
  THostSettingsDialog dialog(settings);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("edFeed2")->text(), QStringLiteral("kiss:a:1"));
  Type(dialog, "edFeed2", " aprsis:127.0.0.1:14580 ");
  ASSERT_TRUE(dialog.Checked().has_value());
  EXPECT_EQ(dialog.Checked()->MoreFeeds, (std::vector<std::string>{"aprsis:127.0.0.1:14580", "serial:/dev/null:9600"}));
  // Emptying the field removes the second feed from the list rather than storing an empty entry,
  // which leaves only the serial feed.
  Type(dialog, "edFeed2", "");
  EXPECT_EQ(dialog.Checked()->MoreFeeds, (std::vector<std::string>{"serial:/dev/null:9600"}));
}

TEST(HostSettingsDialog, OkSwitchesTheFeedAtOnceAndKeepsTheStations) {
  QTemporaryDir dir;
  const std::string capture = dir.filePath("capture.txt").toStdString();
  std::ofstream(capture) << "K1NEW>APRS:!4903.50N/07201.75W-from the file\n";
  // Loading from a file that does not exist yet still gives settings whose IniPath points into the
  // temporary folder. The reread at the end uses that IniPath.
  TStandInSettings settings = LoadStandInSettings(dir.filePath("Oxbel32.INI").toStdString());
  // The starting feed names a file that was never written, so nothing is heard from it before the
  // switch.
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  TStandInHost host(settings, dir.path());
  // This station is heard before the settings change. It must still be counted after the feed is
  // replaced.
  host.HandleLine("K1OLD>APRS:>heard before the change");

  // The dialog starts from the host's current settings, as it would when a user opens it from the
  // running host.
  THostSettingsDialog dialog(host.Settings());
  Type(dialog, "edCall", "ve2xyz-9");
  Type(dialog, "edPosition", "FN39wa");
  dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(THostSettingsDialog::FeedChoice(TFeedKindId::File));
  Type(dialog, "edFile", QString::fromStdString(capture));
  Type(dialog, "edRate", "0");
  const auto wanted = dialog.Checked();
  ASSERT_TRUE(wanted.has_value());
  EXPECT_TRUE(host.ApplySettings(*wanted));

  // Two heard stations means K1OLD was kept and K1NEW was read from the new capture file, without
  // a restart. qWaitFor keeps processing events for up to 5000 ms while it waits.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HeardCount() == 2; }, 5000)) << "the new feed runs";
  const TStandInSettings reread = LoadStandInSettings(settings.IniPath);
  // The call was typed in lower case and comes back in upper case, while the locator is saved
  // exactly as typed.
  EXPECT_EQ(reread.MyCall, "VE2XYZ-9");
  EXPECT_EQ(reread.MyPosition, "FN39wa");
  EXPECT_EQ(reread.Feed, "file:" + capture);
  EXPECT_EQ(reread.FeedRate, 0.0);
}

}  // namespace

namespace {

// A 300-character path produces a long refusal. The dialog's width is taken before that refusal
// and compared after it.
TEST(HostSettingsDialog, ARefusalNeitherWidensTheDialogNorOutlivesTheCorrection) {
  THostSettingsDialog dialog(TStandInSettings{});
  dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(THostSettingsDialog::FeedChoice(TFeedKindId::File));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const int before = dialog.width();
  Type(dialog, "edFile", "/nonexistent/" + QString(300, QLatin1Char('x')) + "/capture.txt");
  // An empty call is refused as well (see the first test), so two reasons are shown at once.
  Type(dialog, "edCall", "");
  dialog.accept();
  // Processing events lets the layout react to the new reason labels before the width is measured.
  QCoreApplication::processEvents();
  ASSERT_FALSE(dialog.Refusal("edFile").isEmpty());
  EXPECT_LE(dialog.width(), before);

  Type(dialog, "edCall", "VE2");
  EXPECT_TRUE(dialog.Refusal("edCall").isEmpty()) << "gone as the field is edited, not at OK";
  // Each field's reason sits in a label named after the field with "Reason" added; once the call
  // is corrected, that label is hidden, not just emptied.
  EXPECT_FALSE(dialog.findChild<QLabel*>("edCallReason")->isVisible());
}

TEST(HostSettingsDialog, SendingNeedsARealCallAndItsPasscodeAndABeaconItsPosition) {
  // `clicked`: the switches the user turns on, by name; `refused`: the field refused, "" when OK is taken.
  struct Case {
    const char *call, *position, *passcode, *clicked, *refused, *reason;
  };
  // The same reason is expected for a wrong passcode and for the receive-only -1 whenever Internet
  // sending is switched on.
  const char* notHers =
      "The passcode does not belong to TV1ABC: the server would answer unverified and nothing would be sent";
  const Case cases[] = {
      {"N0CALL", "", "-1", "chkSendingOn", "edCall",
       "Sending needs a real call sign: N0CALL is a placeholder, not a call sign"},
      {"TV1ABC-9", "", "12345", "chkSendingOn chkSendInternet", "edPasscode", notHers},
      {"TV1ABC-9", "", "-1", "chkSendingOn chkSendInternet", "edPasscode", notHers},
      {"TV1ABC-9", "", "21686", "chkSendingOn chkSendRadio chkSendInternet", "", ""},
      {"N0CALL", "", "12345", "", "", ""},  // nothing is sent while sending is off
      {"TV1ABC-9", "", "-1", "chkBeacon", "edPosition",
       "The beacon sends this position: give it, or turn the beacon off"},
      {"TV1ABC-9", "49.0583, -72.0292", "-1", "chkBeacon", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + c.clicked);
    TStandInSettings settings;
    settings.MyPosition = "49.0583, -72.0292";
    THostSettingsDialog dialog(settings);
    Type(dialog, "edCall", QString::fromLatin1(c.call));
    for (const QString& name : QString::fromLatin1(c.clicked).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      auto* box = dialog.findChild<QCheckBox*>(name);
      ASSERT_TRUE(box && box->isEnabled()) << name.toStdString();
      box->click();
    }
    Type(dialog, "edPosition", QString::fromLatin1(c.position));
    Type(dialog, "edPasscode", QString::fromLatin1(c.passcode));
    const auto wanted = dialog.Checked();
    // When nothing is refused, Refusal is asked about the empty name and must return an empty
    // reason.
    EXPECT_EQ(dialog.Refusal(QString::fromLatin1(c.refused)).toStdString(), c.reason);
    // An empty refused string means the first character is the terminating zero. Checked() must
    // hold a value exactly in those rows.
    ASSERT_EQ(wanted.has_value(), *c.refused == 0);
    if (!wanted) continue;
    EXPECT_EQ(wanted->Passcode, c.passcode);
    // on() is a substring test over the clicked names, so "Radio" matches chkSendRadio and
    // "Beacon" matches chkBeacon.
    const auto on = [&c](std::string_view name) {
      return std::string_view(c.clicked).find(name) != std::string_view::npos;
    };
    EXPECT_EQ(
        std::tuple(wanted->Transmit.Enabled, wanted->Transmit.Radio, wanted->Transmit.Internet, wanted->Beacon.Enabled),
        std::tuple(on("SendingOn"), on("Radio"), on("Internet"), on("Beacon")));
  }
}

TEST(HostSettingsDialog, TheBeaconShowsItsLineAsTypedAndCannotBeTurnedOnWithoutOne) {
  struct Case {
    const char *call, *position, *symbol, *phg, *comment, *path, *shown;
  };
  const Case cases[] = {
      {"tv1abc-9", "49.058333, -72.029167", "/-", "PHG5360", "Home", "WIDE1-1,WIDE2-1",
       "TV1ABC-9>APZTVK,WIDE1-1,WIDE2-1:=4903.50N/07201.75W-PHG5360Home"},
      {"VK2XYZ", "-33.8568 151.2153", "/>", "phg2130", "", "wide2-2, rs0isr",
       "VK2XYZ>APZTVK,WIDE2-2,RS0ISR:=3351.41S/15112.92E>PHG2130"},
      {"TV1ABC-9", "", "/-", "", "", "WIDE1-1", "No beacon without the own position (on the Station and feeds page)"},
      {"N0CALL", "FN39wa", "/-", "", "", "WIDE1-1",
       "No beacon without a real call sign: N0CALL is a placeholder, not a call sign"},
      {"TV1ABC-9", "FN39wa", "/-", "PHG53", "", "WIDE1-1",
       "No beacon: PHG is \"PHG\" and four digits, such as PHG5360"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    THostSettingsDialog dialog(TStandInSettings{});
    Type(dialog, "edSymbol", QString::fromLatin1(c.symbol));
    Type(dialog, "edPhg", QString::fromLatin1(c.phg));
    Type(dialog, "edBeaconComment", QString::fromLatin1(c.comment));
    Type(dialog, "edRadioPath", QString::fromLatin1(c.path));
    Type(dialog, "edPosition", QString::fromLatin1(c.position));
    Type(dialog, "edCall", QString::fromLatin1(c.call));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblBeaconPreview")->text().toStdString(), c.shown);
    EXPECT_EQ(dialog.findChild<QCheckBox*>("chkBeacon")->isEnabled(), c.shown[0] != 'N');
  }
  // The longest line, eight hops and a full comment, is seen whole, on a page that fits a 1366x768 screen.
  TStandInSettings longest;
  longest.MyCall = "TV1ABC-15";
  longest.MyPosition = "-49.05, -172.03";
  longest.Transmit.Path = "WIDE1-1,WIDE2-2,WIDE3-3,WIDE4-4,WIDE5-5,WIDE6-6,WIDE7-7,RELAY";
  longest.Beacon.Comment = std::string(43, 'W');
  longest.Beacon.Phg = "PHG5360";
  THostSettingsDialog dialog(longest);
  dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(THostSettingsDialog::FeedChoice(TFeedKindId::AprsIs));
  // Page index 1 of the tab widget holds the beacon preview.
  dialog.findChild<QTabWidget*>("tabPages")->setCurrentIndex(1);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const auto* preview = dialog.findChild<QLabel*>("lblBeaconPreview");
  EXPECT_EQ(preview->text().size(), 149) << "a line, not a reason";
  const QRect box = preview->contentsRect();
  // The text's bounding box, wrapped anywhere within the label's contents, must be no taller than
  // that box, so the whole line is visible.
  EXPECT_LE(preview->fontMetrics().boundingRect(box, Qt::TextWrapAnywhere, preview->text()).height(), box.height());
  EXPECT_LE(dialog.width(), 1366);
  // A height of at most 700 leaves the rest of a 768-pixel screen for the title bar and a panel.
  EXPECT_LE(dialog.height(), 700) << "the title bar and a panel beside it";
}

}  // namespace
