// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "i18n/Language.h"
#include "i18n/PseudoTranslator.h"

namespace i18n {

QLocale LocaleOf(const QString& language) {
  if (language == QLatin1String(kLanguageSystem) || language == QLatin1String(kLanguagePseudo))
    return QLocale::system();
  return QLocale(language);
}

TTranslations::TTranslations(const QString& language, const QString& qtFolder) {
  // The default changes before any translator loads; m_previousDefault was default-constructed
  // before this body ran, so it already holds the old default for the destructor to put back.
  const QLocale locale = LocaleOf(language);
  QLocale::setDefault(locale);
  if (language == QLatin1String(kLanguagePseudo)) {
    m_translators.push_back(std::make_unique<TPseudoTranslator>());
    m_loaded << QStringLiteral("pseudo");
  } else {
    // A catalogue that fails to load is skipped and its translator freed at the end of the lambda,
    // so m_loaded and m_translators only name loaded ones.
    const auto load = [this, &locale](const QString& name, const QString& folder) {
      auto translator = std::make_unique<QTranslator>();
      // The locale's languages in the user's order, de_DE before de.
      if (!translator->load(locale, name, QStringLiteral("_"), folder)) return;
      m_loaded << QFileInfo(translator->filePath()).fileName();
      m_translators.push_back(std::move(translator));
    };
    for (const char* catalogue : kCatalogues)
      load(QString::fromLatin1(catalogue), QString::fromLatin1(kCatalogueFolder));
    // Qt's own texts (the buttons of its dialogs, key names) where they are installed.
    if (!m_loaded.isEmpty()) load(QStringLiteral("qtbase"), qtFolder);
  }
  // Qt asks the translators installed last first, so qtbase, pushed last, is searched before the
  // program's catalogues.
  for (const auto& translator : m_translators) QCoreApplication::installTranslator(translator.get());
}

TTranslations::~TTranslations() {
  // Removal comes before m_translators is destroyed after this body, so the application never
  // keeps a pointer to a deleted translator.
  for (const auto& translator : m_translators) QCoreApplication::removeTranslator(translator.get());
  QLocale::setDefault(m_previousDefault);
}

}  // namespace i18n
