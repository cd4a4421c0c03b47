// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace standin {

namespace {

constexpr int kLeastWidth = 40;  // room for a word and the ellipsis

}  // namespace

TElidedLabel::TElidedLabel(QWidget* parent) : QWidget(parent) {
  // Ignored horizontally lets the status bar give the label less than its sizeHint, which Shown()
  // then elides to fit.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::setText(const QString& text) {
  m_text = text;
  // The tooltip holds the full text however much of it is cut.
  setToolTip(text);
  // sizeHint follows the text's width, so the layout is asked to look again.
  updateGeometry();
  update();
}

QString TElidedLabel::Shown() const { return fontMetrics().elidedText(m_text, Qt::ElideRight, width()); }

QSize TElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }

QSize TElidedLabel::minimumSizeHint() const { return {kLeastWidth, fontMetrics().height()}; }

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), Shown(),
                        foregroundRole());
}

}  // namespace standin
