// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "app/TarvikMain.h"
#include "generated/TarvikVersion.h"
#include "i18n/PseudoTranslator.h"
#include "tests/support/TextWalk.h"

namespace tarvik {
namespace {

using test::WalkTexts;

// The window as built, laid out at the size of a small laptop screen; it is
// not shown to the host, so its start sequence does not run.
TEST(PseudoTranslation, MainWindowHasNoUntranslatedOrClippedText) {
  i18n::TPseudoTranslator pseudo;
  QCoreApplication::installTranslator(&pseudo);
  host::THostRegistry registry;
  TMainForm form(registry, TMainFormServices{});
  form.resize(1366, 768);
  form.show();
  // Names, not language: the program's name and its legal notice.
  const test::TTextFindings found =
      WalkTexts(form, {QStringLiteral("Tarvik"), QLatin1Char(' ') + QStringLiteral(TARVIK_LEGAL_NOTICE)});
  QCoreApplication::removeTranslator(&pseudo);
  EXPECT_TRUE(found.Untranslated.isEmpty()) << found.Untranslated.values().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(found.Clipped.isEmpty()) << found.Clipped.values().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace tarvik
