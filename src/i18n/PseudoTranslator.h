// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-translation: every text comes back accented, about a third longer
// and in brackets, so a look at a window (or a test) shows which texts were
// never given to the translator and which labels have no room to grow.
#pragma once

#include <QTranslator>

namespace i18n {

// "&Draw Circles" -> "[&Ðŕåŵ Çîŕçļéš ~~~~]": letters accented, accelerators,
// %1 arguments, escapes like \t and HTML tags kept as they are, then padded.
QString PseudoText(const QString& source);
// Whether `text` went through PseudoText.
bool IsPseudoText(const QString& text);

class TPseudoTranslator : public QTranslator {
  Q_OBJECT

 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace i18n
