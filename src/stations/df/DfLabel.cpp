// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfLabel.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tarvik {

namespace {

constexpr double kGlyphHeight = 6.0;  // grid units
constexpr double kAdvance = 6.0;      // grid units from one character to the next
constexpr double kLineSpacing = 1.4;  // line heights from one line's top to the next
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
constexpr char32_t kDegreeSign = 0xB0;

// Each character's strokes: points "x,y" separated by blanks, strokes by '|'.
struct TGlyph {
  char32_t Char;
  const char* Strokes;
};
constexpr TGlyph kGlyphs[] = {
    {'0', "0,0 4,0 4,6 0,6 0,0"},
    {'1', "1,5 2,6 2,0|1,0 3,0"},
    {'2', "0,6 4,6 4,3 0,3 0,0 4,0"},
    {'3', "0,6 4,6 4,0 0,0|1,3 4,3"},
    {'4', "0,6 0,3 4,3|3,6 3,0"},
    {'5', "4,6 0,6 0,3 4,3 4,0 0,0"},
    {'6', "4,6 0,6 0,0 4,0 4,3 0,3"},
    {'7', "0,6 4,6 1,0"},
    {'8', "0,0 4,0 4,6 0,6 0,0|0,3 4,3"},
    {'9', "0,0 4,0 4,6 0,6 0,3 4,3"},
    {'.', "2,0 2,0.6"},
    {':', "2,1 2,1.6|2,4 2,4.6"},
    {'-', "1,3 3,3"},
    {'/', "0,0 4,6"},
    {kDegreeSign, "1,6 2,6 2,5 1,5 1,6"},
    {'A', "0,0 0,4 2,6 4,4 4,0|0,3 4,3"},
    {'B', "0,0 0,6 3,6 4,5 3,3 4,1 3,0 0,0|0,3 3,3"},
    {'C', "4,6 0,6 0,0 4,0"},
    {'D', "0,0 0,6 3,6 4,5 4,1 3,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', "0,0 0,6 4,6|0,3 3,3"},
    {'G', "4,5 4,6 0,6 0,0 4,0 4,3 2,3"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
    {'J', "0,1 1,0 3,0 3,6"},
    {'K', "0,0 0,6|4,6 0,3 4,0"},
    {'L', "0,6 0,0 4,0"},
    {'M', "0,0 0,6 2,3 4,6 4,0"},
    {'N', "0,0 0,6 4,0 4,6"},
    {'O', "0,0 4,0 4,6 0,6 0,0"},
    {'P', "0,0 0,6 4,6 4,3 0,3"},
    {'Q', "0,0 4,0 4,6 0,6 0,0|3,1 4,-1"},
    {'R', "0,0 0,6 4,6 4,3 0,3 4,0"},
    {'S', "4,6 0,6 0,3 4,3 4,0 0,0"},
    {'T', "0,6 4,6|2,6 2,0"},
    {'U', "0,6 0,0 4,0 4,6"},
    {'V', "0,6 2,0 4,6"},
    {'W', "0,6 1,0 2,3 3,0 4,6"},
    {'X', "0,0 4,6|0,6 4,0"},
    {'Y', "0,6 2,3 4,6|2,3 2,0"},
    {'Z', "0,6 4,6 0,0 4,0"},
};

std::vector<std::vector<TLonLat>> Parse(std::string_view strokes) {
  std::vector<std::vector<TLonLat>> out(1);
  std::size_t at = 0;
  while (at < strokes.size()) {
    if (strokes[at] == '|') {
      out.emplace_back();
      ++at;
      continue;
    }
    if (strokes[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t comma = strokes.find(',', at);
    std::size_t end = strokes.find_first_of(" |", comma);
    if (end == std::string_view::npos) end = strokes.size();
    const double x = std::stod(std::string(strokes.substr(at, comma - at)));
    const double y = std::stod(std::string(strokes.substr(comma + 1, end - comma - 1)));
    out.back().push_back({x, y});
    at = end;
  }
  return out;
}

// The characters of UTF-8 text; a byte that starts no sequence this label knows stands for itself.
std::vector<char32_t> Characters(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xC2 && i + 1 < text.size()) {  // U+0080..U+00BF, the degree sign among them
      out.push_back(static_cast<unsigned char>(text[++i]));
      continue;
    }
    out.push_back(byte);
  }
  return out;
}

}  // namespace

std::vector<std::vector<TLonLat>> DfGlyphStrokes(char32_t c) {
  if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
  for (const TGlyph& g : kGlyphs)
    if (g.Char == c) return Parse(g.Strokes);
  return {};
}

std::vector<TDfShape> DfLabelShapes(const std::vector<std::string>& lines, double leftLon, double topLat,
                                    double lineHeightDeg) {
  std::vector<TDfShape> underlay;
  std::vector<TDfShape> ink;
  const double unit = lineHeightDeg / kGlyphHeight;
  // Square on a Mercator map: a degree of longitude is cos(latitude) as long as one of latitude.
  const double unitLon = unit / std::max(0.01, std::cos(topLat * kDegreesToRadians));
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const double baseline = topLat - lineHeightDeg * (1.0 + kLineSpacing * static_cast<double>(row));
    double x = leftLon;
    for (const char32_t c : Characters(lines[row])) {
      for (const std::vector<TLonLat>& stroke : DfGlyphStrokes(c)) {
        TDfShape s;
        s.Role = TDfShapeRole::LabelUnderlay;
        s.Closed = false;
        s.Color = kDfLabelUnderlay;
        for (const TLonLat& p : stroke) s.Points.push_back({x + p.Lon * unitLon, baseline + p.Lat * unit});
        if (s.Points.size() == 1) s.Points.push_back(s.Points.front());
        underlay.push_back(s);
        s.Role = TDfShapeRole::Label;
        s.Color = kDfLabelInk;
        ink.push_back(std::move(s));
      }
      x += kAdvance * unitLon;
    }
  }
  underlay.insert(underlay.end(), std::make_move_iterator(ink.begin()), std::make_move_iterator(ink.end()));
  return underlay;
}

}  // namespace tarvik
