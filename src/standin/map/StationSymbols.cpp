// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "geo/Geodesy.h"
#include "standin/map/SymbolTable.h"

namespace standin {

namespace {

// Icons are drawn on a 16 by 16 grid, scaled to the icon's size.
constexpr double kGrid = 16.0;
const QColor kOutline(0x20, 0x20, 0x20);
const QColor kPlain(0xFF, 0xFF, 0xFF, 0xE0);
const QColor kFreeMark(0x90, 0x90, 0x90);

QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

void Wheels(QPainter& p, double y, double x1, double x2, double r = 1.8) {
  p.setBrush(kOutline);
  p.drawEllipse(QPointF(x1, y), r, r);
  p.drawEllipse(QPointF(x2, y), r, r);
}

QPolygonF StarPolygon(double cx, double cy, double outer, double inner) {
  constexpr int kPoints = 5;
  QPolygonF star;
  for (int i = 0; i < 2 * kPoints; ++i) {
    const double angle = -tarvik::kPi / 2 + i * tarvik::kPi / kPoints;
    const double r = i % 2 == 0 ? outer : inner;
    star << QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return star;
}

QPainterPath CarBody() {
  QPainterPath car;
  car.moveTo(1.5, 11);
  car.lineTo(1.5, 7.5);
  car.lineTo(4.5, 7);
  car.lineTo(6.5, 4);
  car.lineTo(11, 4);
  car.lineTo(13, 7);
  car.lineTo(14.5, 7.5);
  car.lineTo(14.5, 11);
  car.closeSubpath();
  return car;
}

QPainterPath CloudPath() {
  QPainterPath cloud;
  cloud.addEllipse(QPointF(5, 9.5), 3.5, 3);
  cloud.addEllipse(QPointF(9, 7), 4.5, 4.2);
  cloud.addEllipse(QPointF(12, 10), 3, 2.6);
  cloud.addRect(QRectF(5, 9.5, 7, 3));
  return cloud.simplified();
}

// Draws the shape; answers the box its glyph is written in.
QRectF DrawShape(QPainter& p, TSymbolShape shape, const QColor& fill) {
  using enum TSymbolShape;
  p.setPen(QPen(kOutline, 1.0));
  p.setBrush(fill);
  const QRectF whole(0, 0, kGrid, kGrid);
  switch (shape) {
    case None: return whole;
    case Unassigned:
      p.drawEllipse(QPointF(8, 8), 7, 7);
      p.setPen(QPen(kFreeMark, 1.2));
      p.drawLine(QPointF(3.2, 12.8), QPointF(12.8, 3.2));
      return whole;
    case Dot: p.drawEllipse(QPointF(8, 8), 4, 4); return whole;
    case Circle: p.drawEllipse(QPointF(8, 8), 7, 7); return whole;
    case Ring:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(fill, 2.2));
      p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
      return whole;
    case Bullseye:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(fill, 1.8));
      p.drawEllipse(QPointF(8, 8), 6, 6);
      p.setBrush(fill);
      p.drawEllipse(QPointF(8, 8), 2, 2);
      return whole;
    case Square: p.drawRect(QRectF(1.5, 1.5, 13, 13)); return whole;
    case RoundBox: p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 3, 3); return whole;
    case Diamond: p.drawPolygon(QPolygonF({{8, 0.5}, {15.5, 8}, {8, 15.5}, {0.5, 8}})); return whole;
    case Triangle: p.drawPolygon(QPolygonF({{8, 1}, {15, 14.5}, {1, 14.5}})); return {0, 4, kGrid, 12};
    case TriangleDown:
      p.drawPolygon(QPolygonF({{1, 1.5}, {15, 1.5}, {8, 15}}));
      p.setPen(QPen(Qt::white, 1));
      p.drawLine(QPointF(4, 4), QPointF(12, 4));
      p.drawLine(QPointF(6, 7), QPointF(10, 7));
      return {0, 0, kGrid, 10};
    case Star: p.drawPolygon(StarPolygon(8, 8.5, 7.5, 3.2)); return {0, 1, kGrid, kGrid};
    case Shield: {
      QPainterPath shield;
      shield.moveTo(2, 1.5);
      shield.lineTo(14, 1.5);
      shield.lineTo(14, 8);
      shield.quadTo(14, 13, 8, 15);
      shield.quadTo(2, 13, 2, 8);
      shield.closeSubpath();
      p.drawPath(shield);
      return {0, 0, kGrid, 14};
    }
    case Flag:
      p.drawLine(QPointF(3, 1), QPointF(3, 15));
      p.drawPolygon(QPolygonF({{3, 1.5}, {14, 4.5}, {3, 8.5}}));
      return whole;
    case House:
      p.drawPolygon(QPolygonF({{2, 7.5}, {8, 2}, {14, 7.5}, {12.5, 7.5}, {12.5, 14}, {3.5, 14}, {3.5, 7.5}}));
      return {3.5, 7, 9, 7};  // a house without a glyph gets a door there
    case Car:
      p.drawPath(CarBody());
      Wheels(p, 11.5, 4.5, 11.5);
      return {4, 4, 8, 7};
    case Ambulance:
      p.drawPath(CarBody());
      p.fillRect(QRectF(7.5, 5.5, 1.6, 5), QColor(0xD0, 0x20, 0x20));
      p.fillRect(QRectF(5.8, 7.2, 5, 1.6), QColor(0xD0, 0x20, 0x20));
      Wheels(p, 11.5, 4.5, 11.5);
      return {4, 4, 8, 7};
    case Truck:
      p.drawRect(QRectF(1, 3.5, 9.5, 7.5));
      p.setBrush(QColor(0xD0, 0x20, 0x20));
      p.drawRect(QRectF(10.5, 6.5, 4.5, 4.5));
      Wheels(p, 11.5, 3.5, 12.5);
      return {1, 3.5, 9.5, 7.5};
    case Van:
      p.drawRoundedRect(QRectF(1.5, 4, 13, 7), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(10.5, 5.5, 3, 2.5));
      Wheels(p, 11.5, 4.5, 11.5);
      return {1.5, 4, 9, 7};
    case Bus:
      p.drawRoundedRect(QRectF(0.5, 3, 15, 8.5), 1.5, 1.5);
      p.setBrush(Qt::white);
      for (double x = 2; x < 14; x += 3.2) p.drawRect(QRectF(x, 4.5, 2.2, 2.5));
      Wheels(p, 12, 3.5, 12.5);
      return {0, 7, kGrid, 4.5};
    case Train:
      p.drawRect(QRectF(1, 6, 10, 5.5));
      p.drawRect(QRectF(10, 2.5, 5, 9));
      p.drawRect(QRectF(3, 3, 2.2, 3));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(11.3, 4, 2.5, 2.5));
      Wheels(p, 12.8, 3.5, 8.5, 1.6);
      p.drawEllipse(QPointF(13, 12.8), 1.6, 1.6);
      return {1, 6, 9, 5};
    case Tractor:
      p.drawRect(QRectF(2, 6.5, 8, 4));
      p.drawRect(QRectF(8.5, 2.5, 4.5, 5));
      p.setBrush(kOutline);
      p.drawEllipse(QPointF(11.5, 11), 3.8, 3.8);
      p.drawEllipse(QPointF(3.5, 12.5), 2.3, 2.3);
      return {2, 6.5, 6, 4};
    case Motorcycle:
    case Bicycle:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kOutline, 1.3));
      p.drawEllipse(QPointF(4, 11), 2.8, 2.8);
      p.drawEllipse(QPointF(12, 11), 2.8, 2.8);
      p.setPen(QPen(fill, 1.6));
      p.drawPolyline(QPolygonF({{4, 11}, {7, 6}, {11, 6}, {12, 11}}));
      p.drawLine(QPointF(7, 6), QPointF(8, 11));
      if (shape == Motorcycle) {
        p.setBrush(fill);
        p.drawRect(QRectF(6, 5, 5, 3));
      }
      return whole;
    case Person:
      p.setBrush(fill);
      p.drawEllipse(QPointF(8, 3.5), 2.2, 2.2);
      p.setPen(QPen(fill, 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 6), QPointF(8, 10.5));
      p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
      p.drawLine(QPointF(8, 10.5), QPointF(5, 14.5));
      p.drawLine(QPointF(8, 10.5), QPointF(11, 14.5));
      return whole;
    case Aircraft:
      p.drawPolygon(QPolygonF(
          {{8, 1}, {9.3, 6}, {15, 9}, {9.3, 9}, {9, 13}, {11, 15}, {5, 15}, {7, 13}, {6.7, 9}, {1, 9}, {6.7, 6}}));
      return whole;
    case Helicopter:
      p.drawEllipse(QPointF(6.5, 9), 4.5, 3.5);
      p.setPen(QPen(kOutline, 1.3));
      p.drawLine(QPointF(1, 4), QPointF(13, 4));
      p.drawLine(QPointF(6.5, 4), QPointF(6.5, 6));
      p.drawLine(QPointF(10.5, 9), QPointF(15, 8));
      return whole;
    case Rocket: {
      QPainterPath body;
      body.moveTo(8, 0.5);
      body.quadTo(11, 4, 10.3, 11);
      body.lineTo(5.7, 11);
      body.quadTo(5, 4, 8, 0.5);
      p.setBrush(QColor(0xD0, 0x20, 0x20));
      p.drawPolygon(QPolygonF({{5.8, 8}, {3, 13.5}, {6, 11}}));
      p.drawPolygon(QPolygonF({{10.2, 8}, {13, 13.5}, {10, 11}}));
      p.setBrush(fill);
      p.drawPath(body);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xF0, 0x90, 0x20));
      p.drawPolygon(QPolygonF({{6.5, 11.5}, {9.5, 11.5}, {8, 15.5}}));
      return whole;
    }
    case Satellite:
      p.drawRect(QRectF(6, 6, 4, 4));
      p.drawRect(QRectF(0.5, 6.5, 4.5, 3));
      p.drawRect(QRectF(11, 6.5, 4.5, 3));
      p.drawLine(QPointF(8, 6), QPointF(8, 2.5));
      p.drawEllipse(QPointF(8, 2), 1, 1);
      return whole;
    case Balloon:
      p.drawEllipse(QPointF(8, 6), 5, 5.5);
      p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
      p.setBrush(QColor(0x8A, 0x5A, 0x2A));
      p.drawRect(QRectF(6.8, 13.5, 2.4, 2));
      return whole;
    case Sailboat:
      p.drawPolygon(QPolygonF({{1, 10}, {15, 10}, {12.5, 14}, {3.5, 14}}));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({{8, 1.5}, {8, 9}, {13, 9}}));
      return whole;
    case PowerBoat:
      p.drawPolygon(QPolygonF({{0.5, 9}, {15.5, 9}, {13, 14}, {2.5, 14}}));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 5, 7, 4));
      p.drawRect(QRectF(6, 2.5, 2, 2.5));
      return whole;
    case Canoe: {
      QPainterPath hull;
      hull.moveTo(0.5, 7.5);
      hull.quadTo(8, 16, 15.5, 7.5);
      hull.quadTo(8, 10.5, 0.5, 7.5);
      p.drawPath(hull);
      p.setPen(QPen(kOutline, 1.2));
      p.drawLine(QPointF(5, 2.5), QPointF(11, 14.5));
      return whole;
    }
    case Tower:
      p.setPen(QPen(kOutline, 1.3));
      p.drawLine(QPointF(8, 4), QPointF(4, 15));
      p.drawLine(QPointF(8, 4), QPointF(12, 15));
      p.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
      p.drawLine(QPointF(6.5, 7.5), QPointF(9.5, 7.5));
      p.setBrush(fill);
      p.drawEllipse(QPointF(8, 3.5), 2.5, 2.5);
      return whole;
    case Dish:
      p.drawChord(QRectF(1, 0, 13, 13), 135 * 16, 180 * 16);
      p.setPen(QPen(kOutline, 1.4));
      p.drawLine(QPointF(7.5, 6.5), QPointF(11, 3));
      p.drawLine(QPointF(6.5, 9), QPointF(5, 15));
      p.drawLine(QPointF(2, 15), QPointF(10, 15));
      return whole;
    case Radio:
      p.drawRoundedRect(QRectF(4.5, 5, 7, 10.5), 1.5, 1.5);
      p.setPen(QPen(kOutline, 1.5));
      p.drawLine(QPointF(6.5, 5), QPointF(6.5, 0.5));
      p.setBrush(Qt::white);
      p.setPen(QPen(kOutline, 0.8));
      p.drawRect(QRectF(5.8, 6.5, 4.4, 3));
      return {4.5, 9.5, 7, 6};
    case Cloud: p.drawPath(CloudPath()); return {2, 4, 12, 9};
    case Flame: {
      QPainterPath flame;
      flame.moveTo(8, 0.5);
      flame.cubicTo(13, 6, 14.5, 9, 12.5, 13);
      flame.quadTo(8, 16.5, 3.5, 13);
      flame.cubicTo(1.5, 9, 5, 7, 8, 0.5);
      p.drawPath(flame);
      p.setBrush(QColor(0xF8, 0xE0, 0x40));
      p.drawEllipse(QPointF(8, 11.5), 2.5, 3);
      return whole;
    }
    case Eye:
      p.drawEllipse(QPointF(8, 8), 7.3, 4.5);
      p.setBrush(QColor(0x20, 0x70, 0xB0));
      p.drawEllipse(QPointF(8, 8), 3, 3);
      p.setBrush(kOutline);
      p.drawEllipse(QPointF(8, 8), 1.2, 1.2);
      return whole;
    case Emergency:
      p.drawPolygon(QPolygonF({{8, 1}, {15, 14.5}, {1, 14.5}}));
      p.setPen(QPen(Qt::white, 2));
      p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
      p.drawPoint(QPointF(8, 12.5));
      return {0, 4, kGrid, 12};
    case DfTriangle:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kOutline, 1.6));
      p.drawPolygon(QPolygonF({{8, 2}, {14.5, 14}, {1.5, 14}}));
      p.drawPoint(QPointF(8, 10));
      return whole;
    case Weather:
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(Qt::white, 1.4));
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      return whole;
  }
  return whole;
}

void DrawGlyph(QPainter& p, const QRectF& box, const QString& glyph, const QColor& ink, bool alone) {
  QFont font = p.font();
  const qsizetype length = glyph.size();
  // One character as large as its box allows, two side by side smaller.
  const double size = alone ? 14.0 : length > 1 ? std::min(7.5, box.width() / 1.6) : std::min(10.5, box.height());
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
  const QRectF box(3.5, 4, 9, 9);
  p.setPen(QPen(kOutline, 0.6));
  p.setBrush(QColor(255, 255, 255, 0xE0));
  p.drawEllipse(box);
  p.setPen(kOutline);
  p.drawText(box, Qt::AlignCenter, QString(QLatin1Char(overlay)));
}

void DrawPlainMarker(QPainter& p, char table, char code) {
  p.setPen(QPen(kOutline, 1.0));
  p.setBrush(kPlain);
  p.drawRoundedRect(QRectF(0.5, 3.5, kGrid - 1, kGrid - 7), 3, 3);
  QFont font = p.font();
  font.setPixelSize(8);
  p.setFont(font);
  const char symbol[2] = {table ? table : ' ', code ? code : ' '};
  p.drawText(QRectF(0, 3, kGrid, kGrid - 6), Qt::AlignCenter, QString::fromLatin1(symbol, 2));
}

}  // namespace

QString SymbolTitle(char table, char code) {
  const std::string name = SymbolName(table, code);
  if (!name.empty()) return QString::fromStdString(name);
  const char symbol[2] = {table ? table : ' ', code ? code : ' '};
  return QStringLiteral("Symbol ") + QString::fromLatin1(symbol, 2);
}

const QPixmap& TSymbolPainter::Icon(char table, char code) {
  const auto key =
      static_cast<std::uint16_t>(static_cast<unsigned char>(table) << 8 | static_cast<unsigned char>(code));
  const auto found = m_icons.constFind(key);
  if (found != m_icons.constEnd()) return *found;
  QPixmap pixmap(QSize(m_size, m_size) * m_ratio);
  pixmap.setDevicePixelRatio(m_ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(m_size / kGrid, m_size / kGrid);
  if (const TSymbolEntry* entry = FindSymbol(table, code)) {
    const TSymbolLook& look = entry->Look;
    const QRectF box = DrawShape(painter, look.Shape, Rgb(look.Fill));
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
  return *m_icons.insert(key, pixmap);
}

}  // namespace standin
