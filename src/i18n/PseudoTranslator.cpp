// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/PseudoTranslator.h"

namespace i18n {

namespace {

// One accented look-alike for each ASCII letter, lower case then upper case.
const QString& Lower() {
  static const QString letters = QString::fromUtf8("àƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž");
  return letters;
}
const QString& Upper() {
  static const QString letters = QString::fromUtf8("ÅƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ");
  return letters;
}

QChar Accented(QChar c) {
  if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return Lower().at(c.unicode() - 'a');
  if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return Upper().at(c.unicode() - 'A');
  return c;
}

// The length of what starts at `i` and must reach the screen untouched: a
// %1 or %L1 argument, %n, an HTML tag or entity, an && or the letter after &;
// 0 for an ordinary character.
qsizetype KeptLength(const QString& s, qsizetype i) {
  const auto at = [&s](qsizetype k) { return k < s.size() ? s.at(k) : QChar(); };
  const QChar c = s.at(i);
  if (c == QLatin1Char('%')) {
    qsizetype k = i + 1;
    if (at(k) == QLatin1Char('L')) ++k;
    if (at(k) == QLatin1Char('n')) return k + 1 - i;
    const qsizetype digits = k;
    while (at(k).isDigit()) ++k;
    return k > digits ? k - i : 0;
  }
  if (c == QLatin1Char('<')) {
    const qsizetype end = s.indexOf(QLatin1Char('>'), i);
    return end < 0 ? 0 : end + 1 - i;
  }
  if (c == QLatin1Char('&')) {
    qsizetype k = i + 1;
    while (at(k).isLetterOrNumber() || at(k) == QLatin1Char('#')) ++k;
    if (k > i + 1 && at(k) == QLatin1Char(';')) return k + 1 - i;
    return at(i + 1).isNull() ? 1 : 2;
  }
  return 0;
}

}  // namespace

QString PseudoText(const QString& source) {
  if (source.isEmpty()) return source;
  // A shortcut after a tab is the key's name, not language.
  const qsizetype tab = source.indexOf(QLatin1Char('\t'));
  const QString text = tab < 0 ? source : source.left(tab);
  QString out;
  out.reserve(text.size() * 2);
  out += QLatin1Char('[');
  for (qsizetype i = 0; i < text.size();) {
    if (const qsizetype kept = KeptLength(text, i)) {
      out += text.mid(i, kept);
      i += kept;
      continue;
    }
    out += Accented(text.at(i));
    ++i;
  }
  // A third longer, as German and French often are, and never less than one.
  out += QLatin1Char(' ') + QString((text.size() + 2) / 3, QLatin1Char('~')) + QLatin1Char(']');
  if (tab >= 0) out += source.mid(tab);
  return out;
}

bool IsPseudoText(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  const QString shown = tab < 0 ? text : text.left(tab);
  return shown.startsWith(QLatin1Char('[')) && shown.endsWith(QLatin1Char(']'));
}

QString TPseudoTranslator::translate(const char*, const char* sourceText, const char*, int) const {
  if (sourceText == nullptr) return {};
  return PseudoText(QString::fromUtf8(sourceText));
}

}  // namespace i18n
