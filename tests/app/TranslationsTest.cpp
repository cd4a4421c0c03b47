// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <tuple>

#include "app/TarvikMain.h"
#include "app/models/LocaleNumber.h"
#include "generated/TarvikVersion.h"
#include "i18n/Translations.h"
#include "tests/support/TextWalk.h"

namespace tarvik {

TEST(Translations, LanguageInstallsItsCatalogueAndLocaleUntilItGoes) {
  // The language, "Range Circles" and 1234.5 as the window shows them; the host's catalogue may be missing.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Reichweitenkreise", "1234,5"}, {"fr", "Cercles de portée", "1234,5"}, {"en", "Range Circles", "1234.5"}};
  const QLocale before;
  for (const auto& [language, tab, number] : cases) {
    {
      const i18n::TTranslations translations(QString::fromLatin1(language), QString());
      EXPECT_EQ(QCoreApplication::translate("tarvik::TMainForm", "Range Circles"), QString::fromUtf8(tab));
      EXPECT_EQ(LocaleNumber(1234.5, 1), QLatin1String(number)) << language;
      EXPECT_EQ(translations.Loaded().contains(QStringLiteral("tarvik_app_%1.qm").arg(language)), language[0] != 'e');
    }
    EXPECT_EQ(QCoreApplication::translate("tarvik::TMainForm", "Range Circles"), QStringLiteral("Range Circles"));
    EXPECT_EQ(QLocale(), before);
  }
}

// Laid out on a laptop's screen, never shown to a host. Names, not language: the program's, its legal notice.
TEST(Translations, PseudoTranslatedMainWindowHasNoUntranslatedOrClippedText) {
  const i18n::TTranslations pseudo(QStringLiteral("pseudo"), QString());
  host::THostRegistry registry;
  TMainForm form(registry, TMainFormServices{});
  form.resize(1366, 768);
  form.show();
  EXPECT_EQ(test::WalkTexts(form, {QStringLiteral("Tarvik"), QStringLiteral(" " TARVIK_LEGAL_NOTICE)}), QStringList());
}

}  // namespace tarvik
