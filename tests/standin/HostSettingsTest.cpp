// SPDX-License-Identifier: GPL-3.0-or-later
// The host's settings dialog, driven as a user would: refusals beside the
// fields with nothing written, and a new feed taking over without a restart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "standin/HostSettingsDialog.h"
#include "standin/StandInHost.h"

using namespace standin;

namespace {

void Type(QDialog& dialog, const char* field, const QString& text) {
  auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
  ASSERT_NE(edit, nullptr) << field;
  edit->selectAll();
  QTest::keyClicks(edit, text);
  if (text.isEmpty()) edit->clear();
}

TEST(HostSettingsDialog, RefusesBadValuesBesideTheirFieldsAndWritesNothing) {
  struct Case {
    int feed;
    const char* field;
    const char* typed;
  };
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
    QTemporaryDir dir;
    TStandInSettings settings;
    settings.IniPath = dir.filePath("Oxbel32.INI").toStdString();
    THostSettingsDialog dialog(settings);
    dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(c.feed);
    if (std::string_view(c.field) == "cbDevice")
      dialog.findChild<QComboBox*>("cbDevice")->setEditText(QString::fromLatin1(c.typed));
    else
      Type(dialog, c.field, QString::fromLatin1(c.typed));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    EXPECT_FALSE(dialog.Refusal(QString::fromLatin1(c.field)).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("Oxbel32.INI")));
  }
  // A custom tile template without its {x} is refused too.
  THostSettingsDialog dialog(TStandInSettings{});
  dialog.findChild<QComboBox*>("cbTiles")->setCurrentIndex(THostSettingsDialog::tcCustom);
  Type(dialog, "edTemplate", "https://tiles.example/{z}/{y}.png");
  EXPECT_FALSE(dialog.Checked().has_value());
  EXPECT_FALSE(dialog.Refusal("edTemplate").isEmpty());
}

TEST(HostSettingsDialog, TheSecondFeedIsTypedAndTheOnesAfterItAreKept) {
  TStandInSettings settings;
  settings.MoreFeeds = {"kiss:a:1", "serial:/dev/null:9600"};
  THostSettingsDialog dialog(settings);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("edFeed2")->text(), QStringLiteral("kiss:a:1"));
  Type(dialog, "edFeed2", " aprsis:127.0.0.1:14580 ");
  ASSERT_TRUE(dialog.Checked().has_value());
  EXPECT_EQ(dialog.Checked()->MoreFeeds, (std::vector<std::string>{"aprsis:127.0.0.1:14580", "serial:/dev/null:9600"}));
  Type(dialog, "edFeed2", "");
  EXPECT_EQ(dialog.Checked()->MoreFeeds, (std::vector<std::string>{"serial:/dev/null:9600"}));
}

TEST(HostSettingsDialog, OkSwitchesTheFeedAtOnceAndKeepsTheStations) {
  QTemporaryDir dir;
  const std::string capture = dir.filePath("capture.txt").toStdString();
  std::ofstream(capture) << "K1NEW>APRS:!4903.50N/07201.75W-from the file\n";
  TStandInSettings settings = LoadStandInSettings(dir.filePath("Oxbel32.INI").toStdString());
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  TStandInHost host(settings, dir.path());
  host.HandleLine("K1OLD>APRS:>heard before the change");

  THostSettingsDialog dialog(host.Settings());
  Type(dialog, "edCall", "ve2xyz-9");
  Type(dialog, "edPosition", "FN39wa");
  dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(THostSettingsDialog::FeedChoice(TFeedKindId::File));
  Type(dialog, "edFile", QString::fromStdString(capture));
  Type(dialog, "edRate", "0");
  const auto wanted = dialog.Checked();
  ASSERT_TRUE(wanted.has_value());
  EXPECT_TRUE(host.ApplySettings(*wanted));

  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HeardCount() == 2; }, 5000)) << "the new feed runs";
  const TStandInSettings reread = LoadStandInSettings(settings.IniPath);
  EXPECT_EQ(reread.MyCall, "VE2XYZ-9");
  EXPECT_EQ(reread.MyPosition, "FN39wa");
  EXPECT_EQ(reread.Feed, "file:" + capture);
  EXPECT_EQ(reread.FeedRate, 0.0);
}

}  // namespace

namespace {

TEST(HostSettingsDialog, ARefusalNeitherWidensTheDialogNorOutlivesTheCorrection) {
  THostSettingsDialog dialog(TStandInSettings{});
  dialog.findChild<QComboBox*>("cbFeed")->setCurrentIndex(THostSettingsDialog::FeedChoice(TFeedKindId::File));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const int before = dialog.width();
  Type(dialog, "edFile", "/nonexistent/" + QString(300, QLatin1Char('x')) + "/capture.txt");
  Type(dialog, "edCall", "");
  dialog.accept();
  QCoreApplication::processEvents();
  ASSERT_FALSE(dialog.Refusal("edFile").isEmpty());
  EXPECT_LE(dialog.width(), before);

  Type(dialog, "edCall", "VE2");
  EXPECT_TRUE(dialog.Refusal("edCall").isEmpty()) << "gone as the field is edited, not at OK";
  EXPECT_FALSE(dialog.findChild<QLabel*>("edCallReason")->isVisible());
}

}  // namespace
