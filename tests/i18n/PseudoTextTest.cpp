// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <tuple>

#include "i18n/Language.h"
#include "i18n/PseudoTranslator.h"

namespace i18n {

// Each source and what must reach the screen untouched: accelerators, arguments, a shortcut, HTML.
TEST(PseudoText, AccentsLengthensAndKeepsWhatIsNotLanguage) {
  // clang-format off
  const std::tuple<const char*, QStringList> cases[] = {
      {"&Draw Circles", {"&D"}}, {"%1 used, %2 left out", {"%1", "%2"}}, {"Count %L1 of %n", {"%L1", "%n"}},
      {"Copy\tCtrl+C", {"\tCtrl+C"}}, {"<b>Bold</b> &amp; plain", {"<b>", "</b>", "&amp;"}},
      {"Draw IGates - && symbol", {"&&"}}, {"x", {}}};
  // clang-format on
  for (const auto& [text, kept] : cases) {
    QString rest = PseudoText(QString::fromUtf8(text));
    EXPECT_TRUE(IsPseudoText(rest)) << text;
    EXPECT_GE(rest.size() * 3, QString::fromUtf8(text).size() * 4) << text;
    for (const QString& part : kept) EXPECT_EQ(rest.count(part), 1) << text << " lost " << part.toStdString();
    for (const QString& part : kept) rest.remove(part);
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << rest.toStdString();
  }
  EXPECT_FALSE(IsPseudoText(QStringLiteral("Range Circles")));
}

TEST(Language, StoredValueAndTheRunsOverride) {
  // The stored value, the environment's, the value as stored, the language of the run.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"", "", "system", "system"},       {"de", "", "de", "de"},
      {" FR ", "", "fr", "fr"},           {"klingon", "", "system", "system"},
      {"pseudo", "", "system", "system"}, {"de", "pseudo", "de", "pseudo"},
      {"de", "fr", "de", "fr"},           {"de", "xx", "de", "de"},
      {"EN", "System", "en", "system"}};
  for (const auto& [stored, environment, storedAs, run] : cases) {
    EXPECT_EQ(StoredLanguage(QString::fromLatin1(stored)), QLatin1String(storedAs)) << stored;
    EXPECT_EQ(RunLanguage(QString::fromLatin1(stored), QString::fromLatin1(environment)), QLatin1String(run)) << stored;
  }
}

}  // namespace i18n
