// SPDX-License-Identifier: GPL-3.0-or-later
// APRS symbols drawn by the program: every code of the primary ("/") and
// alternate ("\" or an overlay character) tables has a vector icon of its own
// (see SymbolTable.h), the overlay character drawn over it; a table or code
// outside the APRS tables gets a plain marker with the symbol's two characters.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <cstdint>

namespace standin {

// The symbol's name from the APRS tables, as a tooltip or the station info
// shows it; for a symbol outside the tables, its two characters.
QString SymbolTitle(char table, char code);

// Icons drawn once per symbol and then copied: a map frame draws thousands.
class TSymbolPainter {
 public:
  static constexpr int kSize = 16;  // pixels, square, at a device pixel ratio of 1

  explicit TSymbolPainter(qreal devicePixelRatio = 1.0, int size = kSize) : m_ratio(devicePixelRatio), m_size(size) {}
  const QPixmap& Icon(char table, char code);
  int Size() const { return m_size; }

 private:
  qreal m_ratio;
  int m_size;
  QHash<std::uint16_t, QPixmap> m_icons;
};

}  // namespace standin
