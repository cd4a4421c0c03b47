// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/URLLabel.h"

#include <QColor>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

#include "widgets/ReadableLabel.h"

namespace widgets {

QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}

QUrl ShellUrl(const QString& target) { return QUrl::fromUserInput(target); }

QString OpenFailedText(const QString& target) {
  return TUrlLabel::tr("No web browser could be opened for this link. To visit it, copy it into your browser:\n\n%1")
      .arg(target);
}

bool TUrlLabel::DesktopOpen(const QString& target) { return QDesktopServices::openUrl(ShellUrl(target)); }

void TUrlLabel::ShowOpenFailed(QWidget& label, const QString& target) {
  auto* box = new QMessageBox(QMessageBox::Warning, label.window()->windowTitle(), OpenFailedText(target),
                              QMessageBox::Ok, label.window());
  box->setObjectName(QStringLiteral("OpenFailedMessage"));
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent) {
  // The caption is shown and opened as it stands, never read as markup.
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  SetFontColor(clBlue);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
}

void TUrlLabel::SetLinkColor(TColor color) {
  if (color == m_LinkColor) return;
  if (!m_Visited) SetFontColor(color);
  // Also while the mouse is over the label, when the font rule stores nothing.
  m_LinkColor = color;
}

void TUrlLabel::SetVLinkColor(TColor color) {
  if (color == m_VLinkColor) return;
  if (m_Visited) SetFontColor(color);
  m_VLinkColor = color;
}

TColor TUrlLabel::FontColor() const { return FromQColor(palette().color(QPalette::WindowText)); }

void TUrlLabel::paintEvent(QPaintEvent* event) {
  if (!PaintReadable(*this)) QLabel::paintEvent(event);
}

void TUrlLabel::SetFontColor(TColor color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(color));
  setPalette(p);
  // setPalette sends no change event when the colour is already shown.
  ApplyFontRule();
}

void TUrlLabel::ApplyFontRule() {
  if (m_Pressed || m_Inside) return;
  if (m_Visited) {
    m_VLinkColor = FontColor();
  } else {
    m_LinkColor = FontColor();
  }
}

void TUrlLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) ApplyFontRule();
}

void TUrlLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  m_Inside = true;
  SetFontColor(m_Pressed ? m_ALinkColor : m_HotColor);
}

void TUrlLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  SetFontColor(RestingColor());
  m_Inside = false;
}

void TUrlLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  event->accept();
  m_Pressed = true;
  SetFontColor(m_ALinkColor);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  event->accept();
  const QPoint at = event->position().toPoint();
  // The right and bottom edges themselves still count as on the label.
  const bool outside = at.x() < 0 || at.y() < 0 || at.y() > height() || at.x() > width();
  if (outside) {
    SetFontColor(RestingColor());
  } else if (m_Pressed) {
    m_Visited = true;
    SetFontColor(m_VLinkColor);
    const QString target = m_URL.isEmpty() ? text() : m_URL;
    if (m_ShellOpen && !m_ShellOpen(target) && m_OpenFailed) m_OpenFailed(*this, target);
  }
  m_Pressed = false;
}

}  // namespace widgets
