// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationSymbols.h"

#include <QPainter>
#include <cmath>

#include "standin/map/SymbolShapes.h"
#include "standin/map/SymbolTable.h"

namespace standin {

namespace {

// Translucent white (alpha 0xE0) behind the two characters of a symbol that is not in the tables.
const QColor kPlain(0xFF, 0xFF, 0xFF, 0xE0);

QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Puts a glyph centred in the box a shape left for it, bold, in the shape's ink.
void DrawGlyph(QPainter& p, const QRectF& box, const QString& glyph, const QColor& ink, bool alone) {
  QFont font = p.font();
  const qsizetype length = glyph.size();
  // One character as large as its box allows, two side by side smaller.
  const double size = alone ? 14.0 : length > 1 ? std::min(7.5, box.width() / 1.6) : std::min(10.5, box.height());
  // Never below 5 units, so a small box still shows a legible mark.
  font.setPixelSize(std::max(5, static_cast<int>(std::lround(size))));
  font.setBold(true);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(box, Qt::AlignCenter, glyph);
}

void DrawOverlay(QPainter& p, char overlay) {
  QFont font = p.font();
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  // The overlay sits in a disc 9 units across at the icon's upper left. It is drawn after the
  // shape and glyph, so it covers them there.
  const QRectF box(3.5, 4, 9, 9);
  p.setPen(QPen(SymbolOutline(), 0.6));
  p.setBrush(QColor(255, 255, 255, 0xE0));
  p.drawEllipse(box);
  p.setPen(SymbolOutline());
  p.drawText(box, Qt::AlignCenter, QString(QLatin1Char(overlay)));
}

void DrawPlainMarker(QPainter& p, char table, char code) {
  p.setPen(QPen(SymbolOutline(), 1.0));
  p.setBrush(kPlain);
  p.drawRoundedRect(QRectF(0.5, 3.5, kSymbolGrid - 1, kSymbolGrid - 7), 3, 3);
  QFont font = p.font();
  font.setPixelSize(8);
  p.setFont(font);
  // A missing character prints as a space, so the marker always shows two places.
  const char symbol[2] = {table ? table : ' ', code ? code : ' '};
  p.drawText(QRectF(0, 3, kSymbolGrid, kSymbolGrid - 6), Qt::AlignCenter, QString::fromLatin1(symbol, 2));
}

}  // namespace

// Falls back to "Symbol " and the two characters, a missing one printed as a space.
QString SymbolTitle(char table, char code) {
  const std::string name = SymbolName(table, code);
  if (!name.empty()) return QString::fromStdString(name);
  const char symbol[2] = {table ? table : ' ', code ? code : ' '};
  return QStringLiteral("Symbol ") + QString::fromLatin1(symbol, 2);
}

const QPixmap& TSymbolPainter::Icon(char table, char code) {
  // The table goes in the high byte and the code in the low byte, so each pair has its own entry:
  // '/' and '>' give 0x2F3E.
  const auto key =
      static_cast<std::uint16_t>(static_cast<unsigned char>(table) << 8 | static_cast<unsigned char>(code));
  const auto found = m_icons.constFind(key);
  if (found != m_icons.constEnd()) return *found;
  // The backing pixmap is in device pixels, so 16 at a ratio of 2 is 32 by 32, while painting
  // stays in logical units.
  QPixmap pixmap(QSize(m_size, m_size) * m_ratio);
  pixmap.setDevicePixelRatio(m_ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Maps the shape's grid coordinates onto the icon's size, so one set of figures serves every
  // size.
  painter.scale(m_size / kSymbolGrid, m_size / kSymbolGrid);
  if (const TSymbolEntry* entry = FindSymbol(table, code)) {
    const TSymbolLook& look = entry->Look;
    const QRectF box = DrawShape(painter, look.Shape, Rgb(look.Fill));
    // A house with no glyph gets a red door in its glyph box instead.
    if (look.Shape == TSymbolShape::House && look.Glyph.empty()) {
      painter.setBrush(QColor(0xD0, 0x20, 0x20));
      painter.drawRect(QRectF(6.5, 9.5, 3, 4.5));
    }
    if (!look.Glyph.empty())
      DrawGlyph(painter, box, QString::fromUtf8(look.Glyph.data(), static_cast<qsizetype>(look.Glyph.size())),
                Rgb(look.Ink), look.Shape == TSymbolShape::None);
    if (const char overlay = SymbolOverlay(table)) DrawOverlay(painter, overlay);
  } else {
    DrawPlainMarker(painter, table, code);
  }
  painter.end();
  // The icon is kept in the cache after its first drawing, and the reference returned points into
  // that cache.
  return *m_icons.insert(key, pixmap);
}

}  // namespace standin
