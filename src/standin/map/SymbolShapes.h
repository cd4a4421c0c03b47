// SPDX-License-Identifier: GPL-3.0-or-later
// The outlines of the APRS symbol icons as data: for each TSymbolShape, the
// steps that draw it on the icons' 16 by 16 grid and the box its glyph is
// written in. A step is one QPainter call with its figure (its numbers, as
// text) and the pen and brush it changes first; the painter starts with a
// thin outline pen and the symbol's fill.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "standin/map/SymbolTable.h"

namespace standin {

inline constexpr double kSymbolGrid = 16.0;

// The QPainter call of a step; a figure may hold several of the same in a
// row (four numbers per ellipse, rectangle or line, two per point).
enum class TShapeDraw : std::uint8_t {
  Ellipse,      // centre x, y, radii x, y
  Rect,         // x, y, width, height
  RoundedRect,  // x, y, width, height, corner radii x, y
  FillRect,     // x, y, width, height, in the brush's colour; the painter's brush is left alone
  Line,         // x1, y1, x2, y2
  Point,        // x, y
  Polygon,      // x, y of each corner
  Polyline,     // x, y of each point
  Chord,        // x, y, width, height, start and span in degrees anticlockwise from 3 o'clock
  Star,         // five points: centre x, y, outer and inner radius
  Path,         // M x y, L x y, Q cx cy x y, C c1x c1y c2x c2y x y, Z; E cx cy rx ry and R x y w h add a figure
  UnitedPath,   // a Path drawn as the union of its figures
};

// The colour of a pen or brush: Keep leaves the painter's, Fill is the
// symbol's own.
enum class TShapeInk : std::uint8_t { Keep, None, Fill, Outline, White, FreeMark, Red, Orange, Brown, Yellow, Blue };

struct TShapeStep {
  TShapeDraw Draw = TShapeDraw::Path;
  std::string_view Figure;
  TShapeInk Brush = TShapeInk::Keep;
  TShapeInk Pen = TShapeInk::Keep;
  double PenWidth = 1.0;
  bool RoundCap = false;
};

struct TShapeEntry {
  TSymbolShape Shape = TSymbolShape::None;
  std::array<double, 4> GlyphBox{};  // x, y, width, height
  std::span<const TShapeStep> Steps;
};

// Every shape's entry, in the order of TSymbolShape.
std::span<const TShapeEntry> ShapeTable();

// The numbers of a figure, path letters skipped.
std::vector<double> FigureNumbers(std::string_view figure);

QColor SymbolOutline();

// Draws the shape; answers the box its glyph is written in.
QRectF DrawShape(QPainter& p, TSymbolShape shape, const QColor& fill);

}  // namespace standin
