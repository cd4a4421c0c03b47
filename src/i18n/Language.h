// SPDX-License-Identifier: GPL-3.0-or-later
// The language the windows speak: the Language key of the host's settings,
// which an environment variable may override for one run.
//
//   Language=system        ; the desktop's language (the default), or en, de, fr
//   TARVIK_LANGUAGE=pseudo ; for one run: any of the above, or the pseudo-translation
#pragma once

#include <QString>

namespace i18n {

inline constexpr const char* kLanguageSystem = "system";
inline constexpr const char* kLanguagePseudo = "pseudo";
inline constexpr const char* kLanguageEnvironment = "TARVIK_LANGUAGE";

// The setting as written in the file, made one of "system", "en", "de", "fr";
// anything else (empty, unknown, a typo) is "system".
QString StoredLanguage(const QString& value);
// The language of this run: the environment's value when it is one of the
// stored ones or "pseudo", else the stored setting.
QString RunLanguage(const QString& stored, const QString& environment);

}  // namespace i18n
