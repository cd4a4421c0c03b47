// SPDX-License-Identifier: GPL-3.0-or-later
// Readable QString values in test failure messages.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (const QString& text : list) *os << "\n  \"" << text.toStdString() << '"';
  *os << " }";
}
