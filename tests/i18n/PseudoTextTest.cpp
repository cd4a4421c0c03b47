// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include "i18n/Language.h"
#include "i18n/PseudoTranslator.h"

namespace i18n {
namespace {

// Each source, and the parts that must reach the screen as they are.
TEST(PseudoText, AccentsLengthensAndKeepsWhatIsNotLanguage) {
  const struct {
    const char* source;
    QStringList kept;
  } cases[] = {
      {"&Draw Circles", {"&D"}},
      {"%1 used, %2 left out", {"%1", "%2"}},
      {"Count %L1 of %n", {"%L1", "%n"}},
      {"Copy\tCtrl+C", {"\tCtrl+C"}},
      {"<b>Bold</b> &amp; plain", {"<b>", "</b>", "&amp;"}},
      {"Draw IGates (Blue) - && symbol", {"&&"}},
      {"x", {}},
  };
  for (const auto& c : cases) {
    const QString source = QString::fromUtf8(c.source);
    const QString pseudo = PseudoText(source);
    EXPECT_TRUE(IsPseudoText(pseudo)) << c.source;
    EXPECT_GE(pseudo.size() * 3, source.size() * 4) << c.source;
    QString rest = pseudo;
    for (const QString& kept : c.kept) {
      EXPECT_TRUE(pseudo.contains(kept)) << c.source << " lost " << kept.toStdString();
      rest.remove(kept);
    }
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << pseudo.toStdString();
  }
  EXPECT_EQ(PseudoText(QString()), QString());
  EXPECT_FALSE(IsPseudoText(QStringLiteral("Range Circles")));
}

TEST(PseudoText, TranslatorAnswersEveryContext) {
  TPseudoTranslator pseudo;
  QCoreApplication::installTranslator(&pseudo);
  const QString tab = QCoreApplication::translate("tarvik::TMainForm", "Range Circles");
  const QString qt = QCoreApplication::translate("QPlatformTheme", "Cancel");
  QCoreApplication::removeTranslator(&pseudo);
  EXPECT_TRUE(IsPseudoText(tab)) << tab.toStdString();
  EXPECT_TRUE(IsPseudoText(qt)) << qt.toStdString();
  EXPECT_EQ(QCoreApplication::translate("tarvik::TMainForm", "Range Circles"), QStringLiteral("Range Circles"));
}

TEST(Language, StoredValueAndTheRunsOverride) {
  const struct {
    const char* stored;
    const char* environment;
    const char* storedAs;
    const char* run;
  } cases[] = {
      {"", "", "system", "system"},       {"de", "", "de", "de"},
      {" FR ", "", "fr", "fr"},           {"klingon", "", "system", "system"},
      {"pseudo", "", "system", "system"}, {"de", "pseudo", "de", "pseudo"},
      {"de", "fr", "de", "fr"},           {"de", "xx", "de", "de"},
      {"EN", "System", "en", "system"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredLanguage(QString::fromLatin1(c.stored)), QLatin1String(c.storedAs)) << c.stored;
    EXPECT_EQ(RunLanguage(QString::fromLatin1(c.stored), QString::fromLatin1(c.environment)), QLatin1String(c.run))
        << c.stored << " / " << c.environment;
  }
}

}  // namespace
}  // namespace i18n
