// SPDX-License-Identifier: GPL-3.0-or-later
// The translators of one run, installed into the application at start, before
// any window is made, and taken out again when this object goes.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <array>
#include <memory>
#include <vector>

namespace i18n {

// Every catalogue of the program, embedded as :/i18n/<name>_<language>.qm by
// the folder that owns its texts. One not built in is simply not loaded.
inline constexpr std::array<const char*, 2> kCatalogues = {"tarvik_app", "tarvik_host"};
inline constexpr const char* kCatalogueFolder = ":/i18n";

// The locale a language setting stands for: the system's for "system" and
// "pseudo", else the language's own.
QLocale LocaleOf(const QString& language);

class TTranslations {
 public:
  // Installs, for `language` (see Language.h), the program's catalogues and
  // Qt's own from `qtFolder` (QLibraryInfo's translations path), and makes
  // the language's locale the default for numbers and dates in the windows.
  // English and missing catalogues install nothing: the source texts show.
  TTranslations(const QString& language, const QString& qtFolder);
  ~TTranslations();
  TTranslations(const TTranslations&) = delete;
  TTranslations& operator=(const TTranslations&) = delete;

  // The catalogues found and installed, by file name ("tarvik_app_de.qm").
  const QStringList& Loaded() const { return m_loaded; }

 private:
  std::vector<std::unique_ptr<QTranslator>> m_translators;
  QStringList m_loaded;
  QLocale m_previousDefault;
};

}  // namespace i18n
