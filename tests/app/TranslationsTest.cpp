// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "i18n/PseudoTranslator.h"
#include "i18n/Translations.h"

namespace i18n {
namespace {

// The window's catalogue is built in; the host's may not be, which is no error.
TEST(Translations, LanguageInstallsItsCatalogueAndLocaleUntilItGoes) {
  const struct {
    const char* language;
    const char* tab;  // "Range Circles" as the window shows it
    QChar decimalPoint;
  } cases[] = {
      {"de", "Reichweitenkreise", QLatin1Char(',')},
      {"fr", "Cercles de portée", QLatin1Char(',')},
      {"en", "Range Circles", QLatin1Char('.')},
  };
  const QLocale before;
  for (const auto& c : cases) {
    {
      const TTranslations translations(QString::fromLatin1(c.language), QString());
      EXPECT_EQ(QCoreApplication::translate("tarvik::TMainForm", "Range Circles"), QString::fromUtf8(c.tab));
      EXPECT_EQ(QLocale().decimalPoint(), c.decimalPoint) << c.language;
      EXPECT_EQ(translations.Loaded().contains(QStringLiteral("tarvik_app_%1.qm").arg(c.language)),
                QLatin1String(c.language) != QLatin1String("en"));
    }
    EXPECT_EQ(QCoreApplication::translate("tarvik::TMainForm", "Range Circles"), QStringLiteral("Range Circles"));
    EXPECT_EQ(QLocale(), before);
  }
  const TTranslations pseudo(QStringLiteral("pseudo"), QString());
  EXPECT_TRUE(IsPseudoText(QCoreApplication::translate("tarvik::TMainForm", "Range Circles")));
}

}  // namespace
}  // namespace i18n
