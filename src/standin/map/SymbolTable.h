// SPDX-License-Identifier: GPL-3.0-or-later
// The APRS symbol tables: for each of the 94 codes ('!' to '~') of the primary
// table "/" and of the alternate table "\", the name the tables give it,
// whether it takes an overlay character, and how the program draws it.
//
// The alternate table's symbols may carry an overlay: a digit or capital
// letter in the table's place ("5>" is an alternate car with a 5 on it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// The outline an icon is built on; a glyph may be written over it.
enum class TSymbolShape : std::uint8_t {
  None,        // the glyph alone
  Unassigned,  // a code the tables leave free: a slashed circle with the code in it
  Dot,
  Circle,
  Ring,
  Bullseye,
  Square,
  RoundBox,
  Diamond,
  Triangle,
  TriangleDown,
  Star,
  Shield,
  Flag,
  House,
  Car,
  Truck,
  Van,
  Bus,
  Train,
  Tractor,
  Motorcycle,
  Bicycle,
  Person,
  Aircraft,
  Helicopter,
  Rocket,
  Satellite,
  Balloon,
  Sailboat,
  PowerBoat,
  Canoe,
  Tower,
  Dish,
  Radio,
  Cloud,
  Flame,
  Eye,
  Emergency,
  DfTriangle,
  Weather,
  Ambulance,
};

// How one symbol is drawn: a shape in `Fill`, and `Glyph` (UTF-8, a few
// characters at most) in `Ink` over it. Colours are 0xRRGGBB.
struct TSymbolLook {
  TSymbolShape Shape = TSymbolShape::None;
  std::uint32_t Fill = 0;
  std::string_view Glyph;
  std::uint32_t Ink = 0;
};

struct TSymbolEntry {
  char Code = 0;
  std::string_view Name;
  bool TakesOverlay = false;  // marked in the alternate table as having overlay variants
  TSymbolLook Look;
};

// The entry of a symbol, or null for a table or code outside the APRS tables.
// An overlay character in the table's place selects the alternate table.
const TSymbolEntry* FindSymbol(char table, char code);

// The overlay character of a symbol table ("0"-"9", "A"-"Z"), or 0.
char SymbolOverlay(char table);

// The symbol's name from the tables ("Car", "Overlaid car or vehicle with
// overlay 5"); empty for a table or code outside them.
std::string SymbolName(char table, char code);

}  // namespace standin
