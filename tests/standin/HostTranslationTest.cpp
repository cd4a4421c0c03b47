// SPDX-License-Identifier: GPL-3.0-or-later
// The host's German and French catalogues, loaded from the program's resources:
// the texts of its windows come out translated, each through its own context.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "standin/HostSettingsDialog.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"

namespace standin {
namespace {

// What the user reads on the object named `name` under `root`.
QString Shown(const QObject& root, const char* name) {
  // QMenu and QAbstractButton are QWidgets too, so they are tested before the plain-widget
  // fallback, which reads the accessible name.
  const QObject* found = root.findChild<QObject*>(QLatin1String(name));
  if (const auto* menu = qobject_cast<const QMenu*>(found)) return menu->title();
  if (const auto* action = qobject_cast<const QAction*>(found)) return action->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(found)) return button->text();
  // Combo boxes are checked by their second entry, index 1.
  if (const auto* box = qobject_cast<const QComboBox*>(found)) return box->itemText(1);
  if (const auto* widget = qobject_cast<const QWidget*>(found)) return widget->accessibleName();
  return QStringLiteral("<no %1>").arg(QLatin1String(name));
}

TEST(HostTranslation, TheWindowsSpeakTheLoadedLanguage) {
  struct TRow {
    const char* Name;
    const char* German;
    const char* French;
  };
  // clang-format off
  const TRow rows[] = {
      {"mnuFeed",             "&Datenquelle",            "&Flux"},
      {"actSettings",         "&Einstellungen...",       "Para&mètres..."},
      {"actFilterFollowsMap", "&Filter folgt der Karte", "&Filtre suivant la carte"},
      {"actShowRadio",        "Über &Funk gehört",       "Entendues par &radio"},
      {"actHeardBy0",         "&Letzte Stunde",          "&Dernière heure"},
      {"actSendBeacon",       "&Bake jetzt senden",      "Envoyer la &balise maintenant"},
      {"btnInfoCentre",       "Zentrieren",              "Centrer"},
      {"btnPlay",             "Abspielen",               "Lecture"},
      {"cbFeed",              "Eine Datei einmal wiedergeben", "Rejouer un fichier une fois"},
      {"edCall",              "Rufzeichen",              "Indicatif"},
  };
  // clang-format on
  for (const bool german : {true, false}) {
    // The catalogues are read from the program's Qt resources, not from disk.
    const QString catalogue =
        german ? QStringLiteral(":/i18n/tarvik_host_de.qm") : QStringLiteral(":/i18n/tarvik_host_fr.qm");
    QTranslator translator;
    ASSERT_TRUE(QFile::exists(catalogue)) << catalogue.toStdString();
    ASSERT_TRUE(translator.load(catalogue));
    // The translator is installed before the host and the dialog are built, so their texts are
    // created in the loaded language.
    QCoreApplication::installTranslator(&translator);
    QTemporaryDir folder;
    QFile ini(folder.filePath("Oxbel32.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Host]\nFeed=file:none.txt\nTiles=\n");
    ini.close();
    const TStandInSettings settings = LoadStandInSettings(ini.fileName().toStdString());
    auto host = std::make_shared<TStandInHost>(settings, folder.path());
    host->ShowWindow();
    host->StartMessaging();
    THostSettingsDialog dialog(settings);
    for (const TRow& row : rows) {
      const QString window = Shown(*host->Window(), row.Name);
      const QString text = window.startsWith(QLatin1Char('<')) ? Shown(dialog, row.Name) : window;
      EXPECT_EQ(text.toStdString(), german ? row.German : row.French) << row.Name;
    }
    EXPECT_EQ(host->Window()->TilesText(), german ? "Kacheln: aus" : "tuiles : désactivées");
    // The host is released before its translator is removed. Each round then builds new windows
    // under the next language only.
    host.reset();
    QCoreApplication::removeTranslator(&translator);
  }
}

}  // namespace
}  // namespace standin
