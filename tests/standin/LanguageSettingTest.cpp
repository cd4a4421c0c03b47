// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <fstream>
#include <tuple>

#include "i18n/Translations.h"
#include "settings/PrivateProfile.h"
#include "standin/HostSettingsDialog.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"
#include "tests/support/TextWalk.h"

namespace standin {

// " FR " is trimmed and lower-cased to fr, and the unknown xx falls back to system. Choosing index
// 3 saves fr and index 0 saves system.
TEST(LanguageSetting, ShownChosenAndSavedBesideTheOtherKeys) {
  // The [Host] line, the language shown, the entry the user picks (-1: none), the value saved.
  const std::tuple<const char*, const char*, int, const char*> cases[] = {
      {"", "system", -1, "system"},      {"Language=de", "de", -1, "de"},
      {"Language= FR ", "fr", -1, "fr"}, {"Language=xx", "system", -1, "system"},
      {"Language=de", "de", 3, "fr"},    {"Language=fr", "fr", 0, "system"}};
  for (const auto& [line, shown, choose, saved] : cases) {
    QTemporaryDir dir;
    const std::string ini = dir.filePath("Oxbel32.INI").toStdString();
    // An unknown key, Zzz, sits beside MyCall. This shows that the save keeps keys the host does
    // not itself use.
    std::ofstream(ini) << "[Host]\nMyCall=K1ABC\nZzz=kept\n" << line << "\n";
    THostSettingsDialog dialog(LoadStandInSettings(ini));
    auto* box = dialog.findChild<QComboBox*>("cbLanguage");
    EXPECT_EQ(box->currentData().toString().toStdString(), shown) << line;
    if (choose >= 0) box->setCurrentIndex(choose);
    // Saving goes through Checked(), the same path OK takes; both the checked settings and the
    // write must succeed.
    ASSERT_TRUE(dialog.Checked() && SaveStandInSettings(*dialog.Checked()).Ok) << line;
    const auto read = [&ini](const char* key) { return settings::GetPrivateProfileString("Host", key, "", ini); };
    // The three keys are joined and compared in one expectation, so a lost key or a wrong language
    // shows up in the same message.
    EXPECT_EQ(read("Language") + read("Zzz") + read("MyCall"), std::string(saved) + "kept" + "K1ABC") << line;
  }
}

// The language names are written in their own languages, so they are left out of the translation
// walk.
const QStringList kNamesInTheirOwnLanguage = {"English", "Deutsch", QString::fromUtf8("Français")};

// WalkTexts returns the texts that fail the check under the pseudo translation; an empty list
// means every text in the language box's parent passed.
TEST(LanguageSetting, PseudoTranslatedChoiceHasRoom) {
  const i18n::TTranslations pseudo(QStringLiteral("pseudo"), QString());
  THostSettingsDialog dialog(TStandInSettings{});
  dialog.show();
  EXPECT_EQ(
      tarvik::test::WalkTexts(*dialog.findChild<QComboBox*>("cbLanguage")->parentWidget(), kNamesInTheirOwnLanguage),
      QStringList());
}

// Every text of the host window and its settings dialog went through a translator, and has room.
TEST(LanguageSetting, PseudoTranslatedHostWindowAndDialog) {
  // The pseudo translation object stays active for the whole test, because it lives until the end
  // of the scope.
  const i18n::TTranslations pseudo(QStringLiteral("pseudo"), QString());
  QTemporaryDir dir;
  TStandInHost host(LoadStandInSettings(dir.filePath("Oxbel32.INI").toStdString()), dir.path());
  host.ShowWindow();
  // The window is given a fixed 1366×768 size, so the room check runs at that screen size.
  host.Window()->resize(1366, 768);
  // The call sign and the replay speeds are not language.
  EXPECT_EQ(tarvik::test::WalkTexts(*host.Window(), {"N0CALL", "1x", "10x", "60x", "600x"}), QStringList());
  THostSettingsDialog dialog(host.Settings());
  dialog.show();
  EXPECT_EQ(tarvik::test::WalkTexts(dialog, kNamesInTheirOwnLanguage + QStringList{"/dev/ttyS0"}), QStringList());
}

}  // namespace standin
