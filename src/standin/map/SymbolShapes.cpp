// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/SymbolShapes.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "geo/Geodesy.h"

namespace standin {

namespace {

using enum TShapeDraw;
using enum TShapeInk;
using S = TSymbolShape;

// Glyph boxes as x, y, width and height in grid units, where a glyph may go on top of the shape.
constexpr std::array<double, 4> kWhole = {0, 0, kSymbolGrid, kSymbolGrid};
constexpr std::array<double, 4> kBelowApex = {0, 4, kSymbolGrid, 12};  // inside a triangle
constexpr std::array<double, 4> kCarCabin = {4, 4, 8, 7};

// One body path shared by the car and the ambulance.
constexpr std::string_view kCarBody = "M 1.5 11 L 1.5 7.5 L 4.5 7 L 6.5 4 L 11 4 L 13 7 L 14.5 7.5 L 14.5 11 Z";
// Two wheels, each given as its centre and two radii.
constexpr std::string_view kCarWheels = "4.5 11.5 1.8 1.8 11.5 11.5 1.8 1.8";
// Shared by the plain triangle and the emergency symbol.
constexpr std::string_view kTriangle = "8 1 15 14.5 1 14.5";

// A circle struck through by a diagonal from lower left to upper right.
constexpr TShapeStep kUnassigned[] = {{Ellipse, "8 8 7 7"}, {Line, "3.2 12.8 12.8 3.2", Keep, FreeMark, 1.2}};
constexpr TShapeStep kDot[] = {{Ellipse, "8 8 4 4"}};
constexpr TShapeStep kCircle[] = {{Ellipse, "8 8 7 7"}};
constexpr TShapeStep kRing[] = {{Ellipse, "8 8 5.5 5.5", None, Fill, 2.2}};
// A wide ring with a solid centre disc.
constexpr TShapeStep kBullseye[] = {{Ellipse, "8 8 6 6", None, Fill, 1.8}, {Ellipse, "8 8 2 2", Fill}};
constexpr TShapeStep kSquare[] = {{Rect, "1.5 1.5 13 13"}};
constexpr TShapeStep kRoundBox[] = {{RoundedRect, "0.5 2.5 15 11 3 3"}};
constexpr TShapeStep kDiamond[] = {{Polygon, "8 0.5 15.5 8 8 15.5 0.5 8"}};
constexpr TShapeStep kTriangleUp[] = {{Polygon, kTriangle}};
// An inverted triangle with white strokes across its upper part.
constexpr TShapeStep kTriangleDown[] = {{Polygon, "1 1.5 15 1.5 8 15"}, {Line, "4 4 12 4 6 7 10 7", Keep, White, 1}};
constexpr TShapeStep kStar[] = {{Star, "8 8.5 7.5 3.2"}};
constexpr TShapeStep kShield[] = {{Path, "M 2 1.5 L 14 1.5 L 14 8 Q 14 13 8 15 Q 2 13 2 8 Z"}};
constexpr TShapeStep kFlag[] = {{Line, "3 1 3 15"}, {Polygon, "3 1.5 14 4.5 3 8.5"}};
constexpr TShapeStep kHouse[] = {{Polygon, "2 7.5 8 2 14 7.5 12.5 7.5 12.5 14 3.5 14 3.5 7.5"}};
// The car body, then dark wheels over its lower edge.
constexpr TShapeStep kCar[] = {{Path, kCarBody}, {Ellipse, kCarWheels, Outline}};
constexpr TShapeStep kAmbulance[] = {{Path, kCarBody},
                                     {FillRect, "7.5 5.5 1.6 5", Red},
                                     {FillRect, "5.8 7.2 5 1.6", Red},
                                     {Ellipse, kCarWheels, Outline}};
constexpr TShapeStep kTruck[] = {
    {Rect, "1 3.5 9.5 7.5"}, {Rect, "10.5 6.5 4.5 4.5", Red}, {Ellipse, "3.5 11.5 1.8 1.8 12.5 11.5 1.8 1.8", Outline}};
constexpr TShapeStep kVan[] = {
    {RoundedRect, "1.5 4 13 7 2 2"}, {Rect, "10.5 5.5 3 2.5", White}, {Ellipse, kCarWheels, Outline}};
// The last window's x is where adding 3.2 three times to 2 lands.
constexpr TShapeStep kBus[] = {
    {RoundedRect, "0.5 3 15 8.5 1.5 1.5"},
    {Rect, "2 4.5 2.2 2.5 5.2 4.5 2.2 2.5 8.4 4.5 2.2 2.5 11.600000000000001 4.5 2.2 2.5", White},
    {Ellipse, "3.5 12 1.8 1.8 12.5 12 1.8 1.8", Outline}};
// Three rectangles, for the body, the cab and the chimney, then three wheels.
constexpr TShapeStep kTrain[] = {{Rect, "1 6 10 5.5 10 2.5 5 9 3 3 2.2 3"},
                                 {Rect, "11.3 4 2.5 2.5", White},
                                 {Ellipse, "3.5 12.8 1.6 1.6 8.5 12.8 1.6 1.6 13 12.8 1.6 1.6", Outline}};
constexpr TShapeStep kTractor[] = {{Rect, "2 6.5 8 4 8.5 2.5 4.5 5"},
                                   {Ellipse, "11.5 11 3.8 3.8 3.5 12.5 2.3 2.3", Outline}};
constexpr TShapeStep kBicycle[] = {{Ellipse, "4 11 2.8 2.8 12 11 2.8 2.8", None, Outline, 1.3},
                                   {Polyline, "4 11 7 6 11 6 12 11", Keep, Fill, 1.6},
                                   {Line, "7 6 8 11"}};
constexpr TShapeStep kMotorcycle[] = {{Ellipse, "4 11 2.8 2.8 12 11 2.8 2.8", None, Outline, 1.3},
                                      {Polyline, "4 11 7 6 11 6 12 11", Keep, Fill, 1.6},
                                      {Line, "7 6 8 11"},
                                      {Rect, "6 5 5 3", Fill}};
// A head, then four strokes from the hip point (8, 10.5) for the body, arms and legs, with round
// ends.
constexpr TShapeStep kPerson[] = {
    {Ellipse, "8 3.5 2.2 2.2"}, {Line, "8 6 8 10.5 4.5 8 11.5 8 8 10.5 5 14.5 8 10.5 11 14.5", Keep, Fill, 1.8, true}};
constexpr TShapeStep kAircraft[] = {{Polygon, "8 1 9.3 6 15 9 9.3 9 9 13 11 15 5 15 7 13 6.7 9 1 9 6.7 6"}};
constexpr TShapeStep kHelicopter[] = {{Ellipse, "6.5 9 4.5 3.5"},
                                      {Line, "1 4 13 4 6.5 4 6.5 6 10.5 9 15 8", Keep, Outline, 1.3}};
constexpr TShapeStep kRocket[] = {{Polygon, "5.8 8 3 13.5 6 11", Red},
                                  {Polygon, "10.2 8 13 13.5 10 11"},
                                  {Path, "M 8 0.5 Q 11 4 10.3 11 L 5.7 11 Q 5 4 8 0.5", Fill},
                                  {Polygon, "6.5 11.5 9.5 11.5 8 15.5", Orange, None}};
constexpr TShapeStep kSatellite[] = {
    {Rect, "6 6 4 4 0.5 6.5 4.5 3 11 6.5 4.5 3"}, {Line, "8 6 8 2.5"}, {Ellipse, "8 2 1 1"}};
constexpr TShapeStep kBalloon[] = {{Ellipse, "8 6 5 5.5"}, {Line, "8 11.5 8 14"}, {Rect, "6.8 13.5 2.4 2", Brown}};
constexpr TShapeStep kSailboat[] = {{Polygon, "1 10 15 10 12.5 14 3.5 14"}, {Polygon, "8 1.5 8 9 13 9", White}};
constexpr TShapeStep kPowerBoat[] = {{Polygon, "0.5 9 15.5 9 13 14 2.5 14"}, {Rect, "4 5 7 4 6 2.5 2 2.5", White}};
constexpr TShapeStep kCanoe[] = {{Path, "M 0.5 7.5 Q 8 16 15.5 7.5 Q 8 10.5 0.5 7.5"},
                                 {Line, "5 2.5 11 14.5", Keep, Outline, 1.2}};
constexpr TShapeStep kTower[] = {{Line, "8 4 4 15 8 4 12 15 5.5 11 10.5 11 6.5 7.5 9.5 7.5", Keep, Outline, 1.3},
                                 {Ellipse, "8 3.5 2.5 2.5"}};
// The dish is a chord from 135 degrees spanning 180, with its feed and stand drawn as lines.
constexpr TShapeStep kDish[] = {{Chord, "1 0 13 13 135 180"},
                                {Line, "7.5 6.5 11 3 6.5 9 5 15 2 15 10 15", Keep, Outline, 1.4}};
constexpr TShapeStep kRadio[] = {{RoundedRect, "4.5 5 7 10.5 1.5 1.5"},
                                 {Line, "6.5 5 6.5 0.5", Keep, Outline, 1.5},
                                 {Rect, "5.8 6.5 4.4 3", White, Outline, 0.8}};
// Three ellipses and a rectangle, united into one outline so that their overlaps draw no inner
// lines.
constexpr TShapeStep kCloud[] = {{UnitedPath, "E 5 9.5 3.5 3 E 9 7 4.5 4.2 E 12 10 3 2.6 R 5 9.5 7 3"}};
constexpr TShapeStep kFlame[] = {{Path, "M 8 0.5 C 13 6 14.5 9 12.5 13 Q 8 16.5 3.5 13 C 1.5 9 5 7 8 0.5"},
                                 {Ellipse, "8 11.5 2.5 3", Yellow}};
constexpr TShapeStep kEye[] = {{Ellipse, "8 8 7.3 4.5"}, {Ellipse, "8 8 3 3", Blue}, {Ellipse, "8 8 1.2 1.2", Outline}};
constexpr TShapeStep kEmergency[] = {{Polygon, kTriangle}, {Line, "8 5.5 8 10", Keep, White, 2}, {Point, "8 12.5"}};
constexpr TShapeStep kDfTriangle[] = {{Polygon, "8 2 14.5 14 1.5 14", None, Outline, 1.6}, {Point, "8 10"}};
constexpr TShapeStep kWeather[] = {{Ellipse, "8 8 6.5 6.5"}, {Line, "8 3 8 13 3 8 13 8", Keep, White, 1.4}};

// Indexed by each shape's enum value, which DrawShape relies on. Each entry holds the shape's
// glyph box and its drawing steps.
constexpr TShapeEntry kShapes[] = {
    {S::None, kWhole, {}},
    {S::Unassigned, kWhole, kUnassigned},
    {S::Dot, kWhole, kDot},
    {S::Circle, kWhole, kCircle},
    {S::Ring, kWhole, kRing},
    {S::Bullseye, kWhole, kBullseye},
    {S::Square, kWhole, kSquare},
    {S::RoundBox, kWhole, kRoundBox},
    {S::Diamond, kWhole, kDiamond},
    {S::Triangle, kBelowApex, kTriangleUp},
    {S::TriangleDown, {0, 0, kSymbolGrid, 10}, kTriangleDown},
    {S::Star, {0, 1, kSymbolGrid, kSymbolGrid}, kStar},
    {S::Shield, {0, 0, kSymbolGrid, 14}, kShield},
    {S::Flag, kWhole, kFlag},
    {S::House, {3.5, 7, 9, 7}, kHouse},  // a house without a glyph gets a door there
    {S::Car, kCarCabin, kCar},
    {S::Truck, {1, 3.5, 9.5, 7.5}, kTruck},
    {S::Van, {1.5, 4, 9, 7}, kVan},
    {S::Bus, {0, 7, kSymbolGrid, 4.5}, kBus},
    {S::Train, {1, 6, 9, 5}, kTrain},
    {S::Tractor, {2, 6.5, 6, 4}, kTractor},
    {S::Motorcycle, kWhole, kMotorcycle},
    {S::Bicycle, kWhole, kBicycle},
    {S::Person, kWhole, kPerson},
    {S::Aircraft, kWhole, kAircraft},
    {S::Helicopter, kWhole, kHelicopter},
    {S::Rocket, kWhole, kRocket},
    {S::Satellite, kWhole, kSatellite},
    {S::Balloon, kWhole, kBalloon},
    {S::Sailboat, kWhole, kSailboat},
    {S::PowerBoat, kWhole, kPowerBoat},
    {S::Canoe, kWhole, kCanoe},
    {S::Tower, kWhole, kTower},
    {S::Dish, kWhole, kDish},
    {S::Radio, {4.5, 9.5, 7, 6}, kRadio},
    {S::Cloud, {2, 4, 12, 9}, kCloud},
    {S::Flame, kWhole, kFlame},
    {S::Eye, kWhole, kEye},
    {S::Emergency, kBelowApex, kEmergency},
    {S::DfTriangle, kWhole, kDfTriangle},
    {S::Weather, kWhole, kWeather},
    {S::Ambulance, kCarCabin, kAmbulance},
};

// Checks at compile time that every entry sits at its shape's index and that no shape is missing.
constexpr bool InShapeOrder() {
  for (std::size_t i = 0; i < std::size(kShapes); ++i)
    if (static_cast<std::size_t>(kShapes[i].Shape) != i) return false;
  return static_cast<std::size_t>(S::Ambulance) + 1 == std::size(kShapes);
}
static_assert(InShapeOrder(), "one entry per shape, in the order of TSymbolShape");

// Turns an ink into a colour, where Fill is the symbol's own colour. Keep and None give an empty
// colour; DrawStep deals with them before asking.
QColor InkColor(TShapeInk ink, const QColor& fill) {
  switch (ink) {
    case Fill: return fill;
    case Outline: return SymbolOutline();
    case White: return Qt::white;
    case FreeMark: return {0x90, 0x90, 0x90};
    case Red: return {0xD0, 0x20, 0x20};
    case Orange: return {0xF0, 0x90, 0x20};
    case Brown: return {0x8A, 0x5A, 0x2A};
    case Yellow: return {0xF8, 0xE0, 0x40};
    case Blue: return {0x20, 0x70, 0xB0};
    case Keep:
    case None: break;
  }
  return {};
}

// Draws 10 vertices that alternate between the outer and inner radius, 36 degrees apart. The first
// points straight up, since y grows downward.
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

// Pairs numbers into points; an odd number left at the end is ignored.
QPolygonF Points(const std::vector<double>& n) {
  QPolygonF points;
  for (std::size_t i = 0; i + 1 < n.size(); i += 2) points << QPointF(n[i], n[i + 1]);
  return points;
}

// Reads SVG-like commands: M, L, Q and C with their points, Z to close, and E (centre and radii)
// and R (x, y, width, height) to add whole figures.
QPainterPath PathOf(std::string_view figure) {
  QPainterPath path;
  std::size_t at = 0;
  while (at < figure.size()) {
    const char command = figure[at];
    const std::size_t next = figure.find_first_of("MLQCZER", at + 1);
    // Each command's numbers run up to the next command letter or the end. "E 5 9.5 3.5 3" adds an
    // ellipse at (5, 9.5) with radii 3.5 and 3.
    const std::vector<double> n = FigureNumbers(figure.substr(at + 1, next - (at + 1)));
    at = next == std::string_view::npos ? figure.size() : next;
    switch (command) {
      case 'M': path.moveTo(n.at(0), n.at(1)); break;
      case 'L': path.lineTo(n.at(0), n.at(1)); break;
      case 'Q': path.quadTo(n.at(0), n.at(1), n.at(2), n.at(3)); break;
      case 'C': path.cubicTo(n.at(0), n.at(1), n.at(2), n.at(3), n.at(4), n.at(5)); break;
      case 'Z': path.closeSubpath(); break;
      case 'E': path.addEllipse(QPointF(n.at(0), n.at(1)), n.at(2), n.at(3)); break;
      case 'R': path.addRect(QRectF(n.at(0), n.at(1), n.at(2), n.at(3))); break;
      default: break;
    }
  }
  return path;
}

// Draws one step over what the shape set up. A pen or brush of Keep leaves the one in use, from
// DrawShape or an earlier step; None turns it off.
void DrawStep(QPainter& p, const TShapeStep& step, const QColor& fill) {
  const std::vector<double> n = FigureNumbers(step.Figure);
  if (step.Pen == None)
    p.setPen(Qt::NoPen);
  else if (step.Pen != Keep)
    p.setPen(
        QPen(InkColor(step.Pen, fill), step.PenWidth, Qt::SolidLine, step.RoundCap ? Qt::RoundCap : Qt::SquareCap));
  // fillRect uses the brush's ink directly and touches neither pen nor brush, so the steps after
  // it keep what was set before.
  if (step.Draw == FillRect) {
    for (std::size_t i = 0; i + 3 < n.size(); i += 4)
      p.fillRect(QRectF(n[i], n[i + 1], n[i + 2], n[i + 3]), InkColor(step.Brush, fill));
    return;
  }
  if (step.Brush == None)
    p.setBrush(Qt::NoBrush);
  else if (step.Brush != Keep)
    p.setBrush(InkColor(step.Brush, fill));
  switch (step.Draw) {
    case Ellipse:
      // Figures may hold several figures in a row: every four numbers draw another ellipse,
      // rectangle or line.
      for (std::size_t i = 0; i + 3 < n.size(); i += 4) p.drawEllipse(QPointF(n[i], n[i + 1]), n[i + 2], n[i + 3]);
      break;
    case Rect:
      for (std::size_t i = 0; i + 3 < n.size(); i += 4) p.drawRect(QRectF(n[i], n[i + 1], n[i + 2], n[i + 3]));
      break;
    // Six numbers: the rectangle, then the corner radii.
    case RoundedRect: p.drawRoundedRect(QRectF(n.at(0), n.at(1), n.at(2), n.at(3)), n.at(4), n.at(5)); break;
    case Line:
      for (std::size_t i = 0; i + 3 < n.size(); i += 4)
        p.drawLine(QPointF(n[i], n[i + 1]), QPointF(n[i + 2], n[i + 3]));
      break;
    case Point:
      for (std::size_t i = 0; i + 1 < n.size(); i += 2) p.drawPoint(QPointF(n[i], n[i + 1]));
      break;
    case Polygon: p.drawPolygon(Points(n)); break;
    case Polyline: p.drawPolyline(Points(n)); break;
    case Chord: {
      constexpr int kSixteenthsPerDegree = 16;
      // Angles are whole degrees, multiplied by 16 because drawChord takes sixteenths: "135 180"
      // becomes 2160 and 2880.
      p.drawChord(QRectF(n.at(0), n.at(1), n.at(2), n.at(3)), static_cast<int>(n.at(4)) * kSixteenthsPerDegree,
                  static_cast<int>(n.at(5)) * kSixteenthsPerDegree);
      break;
    }
    case Star: p.drawPolygon(StarPolygon(n.at(0), n.at(1), n.at(2), n.at(3))); break;
    case Path: p.drawPath(PathOf(step.Figure)); break;
    // simplified merges the overlapping subpaths into one outline before drawing.
    case UnitedPath: p.drawPath(PathOf(step.Figure).simplified()); break;
    case FillRect: break;
  }
}

}  // namespace

// The table as it is indexed, for code outside this file.
std::span<const TShapeEntry> ShapeTable() { return kShapes; }

// Reads every number in order and skips, one character at a time, whatever is not one. "M 1.5 11"
// gives {1.5, 11}, and an empty figure gives none.
std::vector<double> FigureNumbers(std::string_view figure) {
  std::vector<double> numbers;
  const char* at = figure.data();
  const char* const end = figure.data() + figure.size();
  while (at < end) {
    double v = 0;
    const auto [next, error] = std::from_chars(at, end, v);
    if (error == std::errc()) {
      numbers.push_back(v);
      at = next;
    } else {
      ++at;  // a space or a path letter
    }
  }
  return numbers;
}

QColor SymbolOutline() { return {0x20, 0x20, 0x20}; }

// Sets the default pen (outline, width 1) and the fill brush, then draws every step of the shape.
// It returns the box where a glyph may go; None draws nothing and returns the whole grid.
QRectF DrawShape(QPainter& p, TSymbolShape shape, const QColor& fill) {
  p.setPen(QPen(SymbolOutline(), 1.0));
  p.setBrush(fill);
  const TShapeEntry& entry = kShapes[static_cast<std::size_t>(shape)];
  for (const TShapeStep& step : entry.Steps) DrawStep(p, step, fill);
  // The glyph box is returned as it stands, in the painter's grid units.
  const auto& [x, y, w, h] = entry.GlyphBox;
  return {x, y, w, h};
}

}  // namespace standin
