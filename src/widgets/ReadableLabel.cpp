// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ReadableLabel.h"

#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTextDocument>

#include "theme/Contrast.h"

namespace widgets {

namespace {

// The warnings' red on a light window.
const QColor kWarningRed(0xB0, 0x00, 0x00);

}  // namespace

bool PaintReadable(QLabel& label) {
  // A copy: the label's own palette keeps the colour that was asked for, and only this paint uses
  // the readable one.
  QPalette shown = label.palette();
  const QColor asked = shown.color(QPalette::WindowText);
  const QColor readable = theme::ReadableOn(asked, shown.color(label.backgroundRole()));
  // Returns false, handing painting back to QLabel, when the colour reads as it is or when the
  // text is rich, which drawItemText would draw as plain text.
  if (readable == asked || Qt::mightBeRichText(label.text())) return false;
  shown.setColor(QPalette::WindowText, readable);
  QPainter painter(&label);
  const int margin = label.margin();
  // visualAlignment swaps left and right for right-to-left layouts, as QLabel's own painting does.
  const int flags =
      QStyle::visualAlignment(label.layoutDirection(), label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
  label.style()->drawItemText(&painter, label.contentsRect().adjusted(margin, margin, -margin, -margin), flags, shown,
                              label.isEnabled(), label.text(), QPalette::WindowText);
  return true;
}

TWarningLabel::TWarningLabel(QWidget* parent) : QLabel(parent) {
  QPalette red = palette();
  // The red goes into the palette, so palette() reports it even when the paint shows a lighter
  // shade.
  red.setColor(QPalette::WindowText, kWarningRed);
  setPalette(red);
}

void TWarningLabel::paintEvent(QPaintEvent* event) {
  if (!PaintReadable(*this)) QLabel::paintEvent(event);
}

}  // namespace widgets
