// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/Language.h"

#include <QStringList>

namespace i18n {

namespace {

const QStringList& Stored() {
  static const QStringList languages = {QString::fromLatin1(kLanguageSystem), QStringLiteral("en"),
                                        QStringLiteral("de"), QStringLiteral("fr")};
  return languages;
}

}  // namespace

QString StoredLanguage(const QString& value) {
  const QString language = value.trimmed().toLower();
  // Trimmed and lower-cased first, so " De " gives "de"; "pseudo" is not in the list and becomes
  // "system" here, so it can only come from the environment.
  return Stored().contains(language) ? language : QString::fromLatin1(kLanguageSystem);
}

QString RunLanguage(const QString& stored, const QString& environment) {
  QString wanted = environment.trimmed().toLower();
  // An empty or unknown variable falls through to the setting; a valid one, even "system", wins
  // over it.
  if (wanted == QLatin1String(kLanguagePseudo) || Stored().contains(wanted)) return wanted;
  return StoredLanguage(stored);
}

}  // namespace i18n
