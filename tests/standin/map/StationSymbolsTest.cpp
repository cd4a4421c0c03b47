// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationSymbols.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <map>
#include <string>

#include "standin/map/SymbolShapes.h"
#include "standin/map/SymbolTable.h"

using namespace standin;

namespace {

QByteArray Pixels(TSymbolPainter& painter, char table, char code) {
  const QImage image = painter.Icon(table, code).toImage().convertToFormat(QImage::Format_ARGB32);
  return {reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()};
}

std::string Symbol(char table, char code) { return {table, code}; }

// Every code of both tables: a name, an icon that is drawn, not the plain marker,
// and no two codes of different meaning drawn alike, at both sizes on a
// double-density screen too.
TEST(StationSymbols, EveryCodeOfBothTablesHasANameAndAnIconOfItsOwn) {
  for (const auto& [size, ratio] : {std::pair{16, 1.0}, {24, 1.0}, {16, 2.0}}) {
    TSymbolPainter painter(ratio, size);
    const QByteArray plain = Pixels(painter, 'x', '>');
    std::map<QByteArray, std::string> seen;  // pixels -> the first symbol drawn so
    int codes = 0;
    for (const char table : {'/', '\\'})
      for (char code = '!'; code <= '~'; ++code) {
        ++codes;
        const std::string symbol = Symbol(table, code);
        EXPECT_FALSE(SymbolName(table, code).empty()) << symbol;
        const QPixmap& icon = painter.Icon(table, code);
        EXPECT_EQ(icon.size(), QSize(size, size) * ratio) << symbol;
        const QByteArray pixels = Pixels(painter, table, code);
        EXPECT_NE(pixels.count('\0'), pixels.size()) << symbol << " draws nothing";
        EXPECT_NE(pixels, plain) << symbol << " is drawn as the plain marker";
        const auto [at, added] = seen.emplace(pixels, symbol);
        if (!added) {
          EXPECT_EQ(SymbolName(at->second[0], at->second[1]), SymbolName(table, code))
              << symbol << " is drawn like " << at->second << " at " << size << " px";
        }
      }
    EXPECT_EQ(codes, 188);
  }
}

TEST(StationSymbols, NamesFromTheTables) {
  const struct {
    char Table, Code;
    const char* Name;
  } cases[] = {
      {'/', '>', "Car"},
      {'/', 'a', "Ambulance"},
      {'/', 'f', "Fire truck"},
      {'/', 'I', "TCP/IP on-air network station"},
      {'\\', 'K', "Kenwood HT"},
      {'\\', 'O', "Rocket (overlay balloon)"},
      {'/', 'n', "Node (black bull's-eye)"},
      {'5', '>', "Overlaid car or vehicle with overlay 5"},
      {'I', '&', "Gateway (I=IGate, R=receive only, T=1-hop TX, 2=2-hop TX) with overlay I"},
      {'a', '>', ""},  // not a table
      {'/', ' ', ""},  // not a code
      {'/', '\x7F', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SymbolName(c.Table, c.Code), c.Name) << c.Table << c.Code;
  EXPECT_EQ(SymbolTitle('a', '>'), QStringLiteral("Symbol a>"));
  EXPECT_EQ(SymbolTitle('/', '>'), QStringLiteral("Car"));
}

// An overlay is drawn on the alternate icon; a symbol outside the tables gets
// the plain marker with its own two characters, never a table's icon.
TEST(StationSymbols, OverlaysAndSymbolsOutsideTheTables) {
  TSymbolPainter painter;
  EXPECT_NE(Pixels(painter, '5', '>'), Pixels(painter, '\\', '>'));
  EXPECT_NE(Pixels(painter, '5', '>'), Pixels(painter, '6', '>'));
  EXPECT_TRUE(FindSymbol('\\', '#')->TakesOverlay);
  EXPECT_FALSE(FindSymbol('\\', 'K')->TakesOverlay);
  const QByteArray outside = Pixels(painter, 'a', '>');
  EXPECT_NE(outside, Pixels(painter, 'b', '>'));
  for (const char table : {'/', '\\'})
    for (char code = '!'; code <= '~'; ++code) EXPECT_NE(outside, Pixels(painter, table, code)) << table << code;
}

// Every entry of the shape table draws something and writes its glyph within
// the symbol's box (either may overhang its edge by one grid unit), and has figures of the length its draw takes: a
// slip in a coordinate list shows as a shape drawn outside, a missing one or a number too few.
TEST(SymbolShapes, EveryEntryDrawsInsideTheSymbolBox) {
  constexpr int kMargin = 8, kSide = 16 + 2 * kMargin;
  const std::map<TShapeDraw, std::size_t> groups = {
      {TShapeDraw::Ellipse, 4},     {TShapeDraw::Rect, 4},    {TShapeDraw::FillRect, 4}, {TShapeDraw::Line, 4},
      {TShapeDraw::Point, 2},       {TShapeDraw::Polygon, 2}, {TShapeDraw::Polyline, 2}, {TShapeDraw::Star, 4},
      {TShapeDraw::RoundedRect, 6}, {TShapeDraw::Chord, 6}};
  for (const TShapeEntry& entry : ShapeTable()) {
    SCOPED_TRACE(static_cast<int>(entry.Shape));
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kMargin, kMargin);
    const QRectF glyph = DrawShape(painter, entry.Shape, QColor(0x40, 0x80, 0xC0));
    painter.end();
    EXPECT_TRUE(QRectF(-1, -1, 18, 18).contains(glyph));
    int inside = 0, outside = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        if (qAlpha(image.pixel(x, y)) == 0) continue;
        const bool near = x >= kMargin - 1 && y >= kMargin - 1 && x <= kMargin + 16 && y <= kMargin + 16;
        ++(near ? inside : outside);
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside > 0, entry.Shape != TSymbolShape::None);
    for (const TShapeStep& step : entry.Steps) {
      const auto group = groups.find(step.Draw);
      if (group == groups.end()) continue;  // paths
      const std::size_t n = FigureNumbers(step.Figure).size();
      EXPECT_TRUE(n > 0 && n % group->second == 0) << step.Figure;
    }
  }
}

}  // namespace
