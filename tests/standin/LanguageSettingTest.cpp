// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' language in the host's settings: read as written, shown in the
// dialog (a value it does not know as the system's), written back with the
// file's other lines kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "settings/PrivateProfile.h"
#include "standin/HostSettingsDialog.h"
#include "standin/base/StandInSettings.h"

namespace standin {
namespace {

TEST(LanguageSetting, ShownChosenAndSavedBesideTheOtherKeys) {
  const struct {
    const char* line;  // in [Host]; empty: no Language key at all
    const char* shown;
    int choose;  // the box's entry the user picks, -1: none
    const char* saved;
  } cases[] = {
      {"", "system", -1, "system"},      {"Language=de", "de", -1, "de"},
      {"Language= FR ", "fr", -1, "fr"}, {"Language=klingon", "system", -1, "system"},
      {"Language=de", "de", 3, "fr"},    {"Language=fr", "fr", 0, "system"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const std::string ini = QDir(dir.path()).filePath("Oxbel32.INI").toStdString();
    std::ofstream(ini) << "[Host]\nMyCall=K1ABC\nZzzUnknown=kept\n" << c.line << "\n[Other]\nA=1\n";
    THostSettingsDialog dialog(LoadStandInSettings(ini));
    auto* box = dialog.findChild<QComboBox*>("cbLanguage");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentData().toString().toStdString(), c.shown) << c.line;
    if (c.choose >= 0) box->setCurrentIndex(c.choose);
    const auto wanted = dialog.Checked();
    ASSERT_TRUE(wanted.has_value()) << c.line;
    ASSERT_TRUE(SaveStandInSettings(*wanted).Ok) << c.line;
    const auto read = [&ini](const char* section, const char* key) {
      return settings::GetPrivateProfileString(section, key, "", ini);
    };
    EXPECT_EQ(read("Host", "Language"), c.saved) << c.line;
    EXPECT_EQ(read("Host", "ZzzUnknown"), "kept") << c.line;
    EXPECT_EQ(read("Other", "A"), "1") << c.line;
    EXPECT_EQ(read("Host", "MyCall"), "K1ABC") << c.line;
  }
}

}  // namespace
}  // namespace standin
