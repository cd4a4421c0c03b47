// SPDX-License-Identifier: GPL-3.0-or-later
// The host's windows under the pseudo-translation: no text that skipped the
// translator, no label too small for a longer language.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QTemporaryDir>

#include "i18n/PseudoTranslator.h"
#include "standin/HostSettingsDialog.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"
#include "tests/support/TextWalk.h"

namespace standin {
namespace {

using tarvik::test::TTextFindings;
using tarvik::test::WalkTexts;

// Each language by its own name: the same in every language.
const QStringList kLanguageNames = {QStringLiteral("English"), QStringLiteral("Deutsch"),
                                    QString::fromUtf8("Français")};

std::string Findings(const TTextFindings& found) {
  return ("untranslated: " + found.Untranslated.values().join(QStringLiteral(" | ")) +
          "\nclipped: " + found.Clipped.values().join(QStringLiteral(" | ")))
      .toStdString();
}

TEST(HostPseudoTranslation, LanguageChoiceIsTranslatedAndFits) {
  i18n::TPseudoTranslator pseudo;
  QCoreApplication::installTranslator(&pseudo);
  THostSettingsDialog dialog(TStandInSettings{});
  dialog.resize(dialog.sizeHint());
  dialog.show();
  QWidget* group = dialog.findChild<QComboBox*>("cbLanguage")->parentWidget();
  const TTextFindings found = WalkTexts(*group, kLanguageNames);
  QCoreApplication::removeTranslator(&pseudo);
  EXPECT_TRUE(found.Untranslated.isEmpty() && found.Clipped.isEmpty()) << Findings(found);
  EXPECT_TRUE(i18n::IsPseudoText(qobject_cast<QGroupBox*>(group)->title()));
}

// The host's own texts are translated in their own catalogue: run this with
// --gtest_also_run_disabled_tests to see what is left.
TEST(HostPseudoTranslation, DISABLED_HostWindowAndSettingsDialogAreTranslated) {
  i18n::TPseudoTranslator pseudo;
  QCoreApplication::installTranslator(&pseudo);
  QTemporaryDir dir;
  TStandInHost host(LoadStandInSettings(QDir(dir.path()).filePath("Oxbel32.INI").toStdString()), dir.path());
  host.ShowWindow();
  host.Window()->resize(1366, 768);
  const TTextFindings window = WalkTexts(*host.Window(), {QStringLiteral("N0CALL")});
  THostSettingsDialog dialog(host.Settings());
  dialog.resize(dialog.sizeHint());
  dialog.show();
  const TTextFindings settings = WalkTexts(dialog, kLanguageNames);
  QCoreApplication::removeTranslator(&pseudo);
  EXPECT_TRUE(window.Untranslated.isEmpty() && window.Clipped.isEmpty()) << Findings(window);
  EXPECT_TRUE(settings.Untranslated.isEmpty() && settings.Clipped.isEmpty()) << Findings(settings);
}

}  // namespace
}  // namespace standin
