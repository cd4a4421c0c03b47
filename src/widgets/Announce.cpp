// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Announce.h"

#include <QAccessible>

namespace widgets {

void Announce(QWidget& source, const QString& text) {
  if (text.trimmed().isEmpty()) return;
  // Whitespace-only text returns before this line, so the description keeps the last text that was
  // spoken.
  source.setAccessibleDescription(text);
  QAccessibleEvent alert(&source, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void AnnounceMessages(QStatusBar& bar) {
  // The bar is also the context, so the connection ends when the bar is destroyed.
  QObject::connect(&bar, &QStatusBar::messageChanged, &bar, [&bar](const QString& text) { Announce(bar, text); });
}

}  // namespace widgets
