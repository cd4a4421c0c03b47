// SPDX-License-Identifier: GPL-3.0-or-later
// The host window's "Online tiles" entry and what it keeps in Oxbel32.INI.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "settings/PrivateProfile.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"
#include "standin/tiles/TileFetcher.h"

namespace standin {
namespace {

// Each call rewrites Oxbel32.INI from scratch: a Host section with a file feed, followed by the
// caller's lines. hostSection must end with its own newline. The host is then built from that file
// and its window is shown.
std::shared_ptr<TStandInHost> HostWith(const QTemporaryDir& folder, const QByteArray& hostSection) {
  QFile f(folder.filePath("Oxbel32.INI"));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Host]\nFeed=file:none.txt\n" + hostSection);
  f.close();
  auto host = std::make_shared<TStandInHost>(LoadStandInSettings(f.fileName().toStdString()), folder.path());
  host->ShowWindow();
  return host;
}

TEST(TilesMenu, TurnsTilesOffAndOnAndKeepsTheUsersTemplate) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  const std::string mine = "https://tiles.example.net/{z}/{x}/{y}.png";
  auto host = HostWith(folder, QByteArray::fromStdString("Tiles=" + mine + "\n"));
  // The entry is found by its object name, and the ASSERT stops the test before a null pointer is
  // dereferenced.
  auto* entry = host->Window()->findChild<QAction*>("actTiles");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isChecked());
  EXPECT_TRUE(host->Tiles().Enabled());

  // Turning the entry off moves the template out of Tiles and into TilesLast, so it can be
  // restored later.
  entry->trigger();
  EXPECT_FALSE(host->Tiles().Enabled());
  EXPECT_EQ(host->Window()->TilesText(), "tiles: off");
  // The default "?" would come back if the key were missing, so this checks that Tiles is present
  // but empty.
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Tiles", "?", ini), "");
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "TilesLast", "", ini), mine);

  // The next start has tiles off, and the entry brings the user's template back.
  host.reset();
  // This reproduces what the first host left on disk: an empty Tiles with the template in
  // TilesLast. The entry must therefore start unchecked.
  host = HostWith(folder, "Tiles=\nTilesLast=" + QByteArray::fromStdString(mine) + "\n");
  entry = host->Window()->findChild<QAction*>("actTiles");
  EXPECT_FALSE(entry->isChecked());
  entry->trigger();
  EXPECT_TRUE(host->Tiles().Enabled());
  // Turning tiles back on copies the template from TilesLast into Tiles.
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Tiles", "", ini), mine);
  // No TilesAttribution key is set, so the default attribution text is used even though the
  // template points at another server.
  EXPECT_EQ(host->Tiles().Attribution(), QString::fromUtf8("\xC2\xA9 OpenStreetMap contributors"));
}

TEST(TilesMenu, WithoutATemplateTheEntryTurnsOnOpenStreetMapAndANonsenseOneSaysWhyItIsOff) {
  QTemporaryDir folder;
  // There is no Tiles key at all, so tiles start off. The template still defaults to the
  // OpenStreetMap address, and the given TilesAttribution is used exactly as written.
  auto host = HostWith(folder, "TilesAttribution=Tiles by the club\n");
  EXPECT_FALSE(host->Tiles().Enabled());
  EXPECT_EQ(host->Tiles().Template(), "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
  EXPECT_EQ(host->Tiles().Attribution(), "Tiles by the club");
  // Turning tiles on with no template of the user's writes the default address into Tiles.
  host->Window()->findChild<QAction*>("actTiles")->trigger();
  EXPECT_TRUE(host->Tiles().Enabled());
  EXPECT_EQ(settings::GetPrivateProfileString("Host", "Tiles", "", folder.filePath("Oxbel32.INI").toStdString()),
            "https://tile.openstreetmap.org/{z}/{x}/{y}.png");

  host.reset();
  // A template with no scheme is rejected when the settings are loaded. The entry is disabled, and
  // both the entry's text and the status text give the reason.
  host = HostWith(folder, "Tiles=tile.example.net/{z}/{x}/{y}.png\n");
  auto* entry = host->Window()->findChild<QAction*>("actTiles");
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_FALSE(host->Tiles().Enabled());
  EXPECT_TRUE(entry->text().contains("not an http:// or https:// address")) << entry->text().toStdString();
  EXPECT_TRUE(host->Window()->TilesText().contains("not an http:// or https:// address"));
}

}  // namespace
}  // namespace standin
