// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/SymbolTable.h"

#include <array>

#include "text/Text.h"

namespace standin {

namespace {

using enum TSymbolShape;

// Colours for the two tables below, written as 0xRRGGBB so they go straight into TSymbolLook's
// Fill and Ink. Each row picks one for its shape and one for its glyph, and the same constant may
// serve both roles in different rows: kWhite is the ink of the '!' row and the fill of the '$'
// row.
constexpr std::uint32_t kInk = 0x202020;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xD02020;
constexpr std::uint32_t kDarkRed = 0x901818;
constexpr std::uint32_t kBlue = 0x2050C0;
constexpr std::uint32_t kNavy = 0x142870;
constexpr std::uint32_t kSky = 0x9CC8F0;
constexpr std::uint32_t kGreen = 0x109030;
constexpr std::uint32_t kLightGreen = 0xB8E0A0;
constexpr std::uint32_t kYellow = 0xF0D040;
constexpr std::uint32_t kOrange = 0xE88020;
constexpr std::uint32_t kPeach = 0xF8C890;
constexpr std::uint32_t kBrown = 0x8A5A2A;
constexpr std::uint32_t kGrey = 0x708090;
constexpr std::uint32_t kSilver = 0xC8CCD0;
constexpr std::uint32_t kCyan = 0x30B0C0;
constexpr std::uint32_t kPurple = 0x8040A0;
constexpr std::uint32_t kCream = 0xF4F0E0;
constexpr std::uint32_t kFree = 0xF0F0F0;     // unassigned, primary table
constexpr std::uint32_t kFreeAlt = 0xD8E8F8;  // unassigned, alternate table

// One row per printable code from '!' to '~' inclusive. '~' minus '!' is 126 minus 33, which is
// 93, and adding one gives 94 rows. A code's row is therefore its distance from '!'.
constexpr int kCodes = '~' - '!' + 1;
using TTable = std::array<TSymbolEntry, kCodes>;

// clang-format off
constexpr TTable kPrimary = {{
    {'!', "Police, sheriff", false, {Shield, kBlue, "\u2605", kWhite}},
    {'"', "Reserved (was rain)", false, {Unassigned, kFree, "\"", kInk}},
    {'#', "Digipeater", false, {Star, kGreen, "\u2022", kWhite}},
    {'$', "Phone", false, {RoundBox, kWhite, "\u260E", kInk}},
    {'%', "DX cluster", false, {Circle, kYellow, "DX", kInk}},
    {'&', "HF gateway", false, {Diamond, kInk, "HF", kWhite}},
    {'\'', "Small aircraft", false, {Aircraft, kRed, "", kInk}},
    {'(', "Mobile satellite station", false, {Circle, kCyan, "MS", kInk}},
    {')', "Wheelchair (handicapped)", false, {Square, kBlue, "\u267F", kWhite}},
    {'*', "Snowmobile", false, {Car, kCyan, "\u2744", kInk}},
    {'+', "Red Cross", false, {Square, kWhite, "\u271A", kRed}},
    {',', "Boy Scouts", false, {Circle, kBrown, "BS", kWhite}},
    {'-', "House QTH (VHF)", false, {House, kCream, "", kInk}},
    {'.', "X", false, {None, 0, "\u2715", kRed}},
    {'/', "Red dot", false, {Dot, kRed, "", kInk}},
    {'0', "Numbered circle 0 (obsolete)", false, {Circle, kPeach, "0", kInk}},
    {'1', "Numbered circle 1", false, {Circle, kPeach, "1", kInk}},
    {'2', "Numbered circle 2", false, {Circle, kPeach, "2", kInk}},
    {'3', "Numbered circle 3", false, {Circle, kPeach, "3", kInk}},
    {'4', "Numbered circle 4", false, {Circle, kPeach, "4", kInk}},
    {'5', "Numbered circle 5", false, {Circle, kPeach, "5", kInk}},
    {'6', "Numbered circle 6", false, {Circle, kPeach, "6", kInk}},
    {'7', "Numbered circle 7", false, {Circle, kPeach, "7", kInk}},
    {'8', "Numbered circle 8", false, {Circle, kPeach, "8", kInk}},
    {'9', "Numbered circle 9", false, {Circle, kPeach, "9", kInk}},
    {':', "Fire", false, {Flame, kOrange, "", kInk}},
    {';', "Campground (portable operation)", false, {Triangle, kGreen, "", kInk}},
    {'<', "Motorcycle", false, {Motorcycle, kRed, "", kInk}},
    {'=', "Railroad engine", false, {Train, kInk, "", kWhite}},
    {'>', "Car", false, {Car, kRed, "", kInk}},
    {'?', "Server for files", false, {RoundBox, kGrey, "Sv", kWhite}},
    {'@', "Hurricane future prediction (dot)", false, {Ring, kRed, "", kInk}},
    {'A', "Aid station", false, {Square, kGreen, "\u271A", kWhite}},
    {'B', "BBS or PBBS", false, {RoundBox, kBlue, "BB", kWhite}},
    {'C', "Canoe", false, {Canoe, kBrown, "", kInk}},
    {'D', "Unassigned", false, {Unassigned, kFree, "D", kInk}},
    {'E', "Eyeball (events)", false, {Eye, kWhite, "", kInk}},
    {'F', "Farm vehicle (tractor)", false, {Tractor, kGreen, "", kInk}},
    {'G', "Grid square (6 digit)", false, {Square, kWhite, "#", kInk}},
    {'H', "Hotel", false, {RoundBox, kPurple, "H", kWhite}},
    {'I', "TCP/IP on-air network station", false, {Circle, kBlue, "IP", kWhite}},
    {'J', "Unassigned", false, {Unassigned, kFree, "J", kInk}},
    {'K', "School", false, {House, kYellow, "", kInk}},
    {'L', "PC user (logged on)", false, {RoundBox, kGrey, "PC", kWhite}},
    {'M', "MacAPRS", false, {RoundBox, kWhite, "Mc", kInk}},
    {'N', "NTS station", false, {RoundBox, kWhite, "NT", kInk}},
    {'O', "Balloon", false, {Balloon, kRed, "", kInk}},
    {'P', "Police", false, {Car, kBlue, "P", kWhite}},
    {'Q', "Unassigned", false, {Unassigned, kFree, "Q", kInk}},
    {'R', "Recreational vehicle", false, {Van, kCream, "", kInk}},
    {'S', "Space shuttle", false, {Aircraft, kWhite, "", kInk}},
    {'T', "SSTV", false, {RoundBox, kInk, "SS", kWhite}},
    {'U', "Bus", false, {Bus, kYellow, "", kInk}},
    {'V', "ATV (amateur television)", false, {RoundBox, kInk, "TV", kWhite}},
    {'W', "National Weather Service site", false, {Square, kBlue, "W", kWhite}},
    {'X', "Helicopter", false, {Helicopter, kBlue, "", kInk}},
    {'Y', "Yacht (sail)", false, {Sailboat, kBlue, "", kInk}},
    {'Z', "WinAPRS", false, {RoundBox, kWhite, "Wi", kInk}},
    {'[', "Human/person", false, {Person, kInk, "", kInk}},
    {'\\', "Triangle (DF station)", false, {DfTriangle, 0, "", kInk}},
    {']', "Mail/post office", false, {RoundBox, kWhite, "\u2709", kBlue}},
    {'^', "Large aircraft", false, {Aircraft, kBlue, "", kInk}},
    {'_', "Weather station", false, {Weather, kBlue, "", kWhite}},
    {'`', "Dish antenna", false, {Dish, kSilver, "", kInk}},
    {'a', "Ambulance", false, {Ambulance, kWhite, "", kRed}},
    {'b', "Bicycle", false, {Bicycle, kGreen, "", kInk}},
    {'c', "Incident command post", false, {Square, kOrange, "IC", kInk}},
    {'d', "Fire department", false, {House, kRed, "F", kWhite}},
    {'e', "Horse (equestrian)", false, {Circle, kBrown, "\u265E", kWhite}},
    {'f', "Fire truck", false, {Truck, kRed, "", kInk}},
    {'g', "Glider", false, {Aircraft, kGreen, "", kInk}},
    {'h', "Hospital", false, {Square, kBlue, "H", kWhite}},
    {'i', "IOTA (islands on the air)", false, {Circle, kCyan, "I", kWhite}},
    {'j', "Jeep", false, {Car, kGreen, "", kInk}},
    {'k', "Truck", false, {Truck, kGrey, "", kInk}},
    {'l', "Laptop", false, {RoundBox, kGrey, "Lp", kWhite}},
    {'m', "Mic-E repeater", false, {Tower, kBlue, "", kInk}},
    {'n', "Node (black bull's-eye)", false, {Bullseye, kInk, "", kInk}},
    {'o', "Emergency operations center", false, {Square, kOrange, "EO", kInk}},
    {'p', "Rover (puppy or dog)", false, {Circle, kBrown, "Rv", kWhite}},
    {'q', "Grid square shown above 128 m", false, {Square, kYellow, "#", kInk}},
    {'r', "Repeater", false, {Tower, kRed, "", kInk}},
    {'s', "Ship (power boat)", false, {PowerBoat, kBlue, "", kInk}},
    {'t', "Truck stop", false, {RoundBox, kBlue, "TS", kWhite}},
    {'u', "Truck (18-wheeler)", false, {Truck, kBlue, "", kInk}},
    {'v', "Van", false, {Van, kOrange, "", kInk}},
    {'w', "Water station", false, {Circle, kBlue, "\u2248", kWhite}},
    {'x', "xAPRS (Unix)", false, {RoundBox, kInk, "x", kWhite}},
    {'y', "Yagi at QTH", false, {Circle, kWhite, "\u03A8", kInk}},
    {'z', "Unassigned", false, {Unassigned, kFree, "z", kInk}},
    {'{', "Unassigned", false, {Unassigned, kFree, "{", kInk}},
    {'|', "TNC stream switch", false, {RoundBox, kSilver, "|", kInk}},
    {'}', "Unassigned", false, {Unassigned, kFree, "}", kInk}},
    {'~', "TNC stream switch", false, {RoundBox, kSilver, "~", kInk}},
}};

// Rows with true in the third field are the ones marked as having overlay variants. FindSymbol
// sends every overlay character to this table. Its free codes take kFreeAlt rather than the
// primary table's kFree, so a free slot's fill shows which table it came from.
constexpr TTable kAlternate = {{
    {'!', "Emergency", true, {Emergency, kRed, "", kWhite}},
    {'"', "Reserved", false, {Unassigned, kFreeAlt, "\"", kInk}},
    {'#', "Overlay digipeater", true, {Star, kGreen, "", kInk}},
    {'$', "Bank or ATM", true, {Square, kGreen, "$", kWhite}},
    {'%', "Power plant", true, {Square, kYellow, "\u26A1", kInk}},
    {'&', "Gateway (I=IGate, R=receive only, T=1-hop TX, 2=2-hop TX)", true, {Diamond, kInk, "", kWhite}},
    {'\'', "Crash or incident site", true, {Square, kRed, "\u2708", kWhite}},
    {'(', "Cloudy", true, {Cloud, kWhite, "", kInk}},
    {')', "Firenet MEO (MODIS Earth observation)", true, {Flame, kYellow, "", kInk}},
    {'*', "Unassigned (snow moved to ` overlay S)", false, {Unassigned, kFreeAlt, "*", kInk}},
    {'+', "Church", false, {Square, kWhite, "\u271D", kInk}},
    {',', "Girl Scouts", false, {Circle, kGreen, "GS", kWhite}},
    {'-', "House (H=HF, O=operator present)", true, {House, kLightGreen, "", kInk}},
    {'.', "Ambiguous (big question mark)", false, {None, 0, "?", kInk}},
    {'/', "Waypoint destination", false, {Bullseye, kRed, "", kInk}},
    {'0', "Circle (IRLP, EchoLink, WIRES)", true, {Circle, kSky, "", kInk}},
    {'1', "Unassigned", false, {Unassigned, kFreeAlt, "1", kInk}},
    {'2', "Unassigned", false, {Unassigned, kFreeAlt, "2", kInk}},
    {'3', "Unassigned", false, {Unassigned, kFreeAlt, "3", kInk}},
    {'4', "Unassigned", false, {Unassigned, kFreeAlt, "4", kInk}},
    {'5', "Unassigned", false, {Unassigned, kFreeAlt, "5", kInk}},
    {'6', "Unassigned", false, {Unassigned, kFreeAlt, "6", kInk}},
    {'7', "Unassigned", false, {Unassigned, kFreeAlt, "7", kInk}},
    {'8', "802.11 or other network node", true, {RoundBox, kCyan, "11", kInk}},
    {'9', "Gas station (blue pump)", false, {RoundBox, kBlue, "Ga", kWhite}},
    {':', "Unassigned (hail moved to ` overlay H)", false, {Unassigned, kFreeAlt, ":", kInk}},
    {';', "Park or picnic area (overlay events)", true, {Circle, kGreen, "\u2663", kWhite}},
    {'<', "Advisory (one WX flag)", true, {Flag, kRed, "", kInk}},
    {'=', "Available overlay group", true, {Unassigned, kFreeAlt, "=", kInk}},
    {'>', "Overlaid car or vehicle", true, {Car, kSilver, "", kInk}},
    {'?', "Info kiosk", false, {Square, kBlue, "?", kWhite}},
    {'@', "Hurricane or tropical storm", false, {Circle, kRed, "@", kWhite}},
    {'A', "Box (DTMF, RFID, XO)", true, {Square, kWhite, "", kInk}},
    {'B', "Unassigned (blowing snow moved to E overlay B)", false, {Unassigned, kFreeAlt, "B", kInk}},
    {'C', "Coast Guard", false, {Shield, kOrange, "CG", kInk}},
    {'D', "Depots (drizzle moved to ' overlay D)", true, {RoundBox, kBrown, "Dp", kWhite}},
    {'E', "Smoke (and other visibility codes)", false, {Cloud, kSilver, "~", kInk}},
    {'F', "Unassigned (freezing rain moved to ` overlay F)", false, {Unassigned, kFreeAlt, "F", kInk}},
    {'G', "Unassigned (snow shower moved to I overlay S)", false, {Unassigned, kFreeAlt, "G", kInk}},
    {'H', "Haze (and overlay hazards)", true, {Cloud, kYellow, "", kInk}},
    {'I', "Rain shower", false, {Cloud, kCyan, ",", kInk}},
    {'J', "Unassigned (lightning moved to I overlay L)", false, {Unassigned, kFreeAlt, "J", kInk}},
    {'K', "Kenwood HT", false, {Radio, kInk, "", kWhite}},
    {'L', "Lighthouse", false, {Tower, kYellow, "", kInk}},
    {'M', "MARS (A=Army, N=Navy, F=Air Force)", true, {Circle, kInk, "M", kYellow}},
    {'N', "Navigation buoy", false, {Triangle, kOrange, "", kInk}},
    {'O', "Rocket (overlay balloon)", false, {Rocket, kWhite, "", kInk}},
    {'P', "Parking", false, {Square, kBlue, "P", kWhite}},
    {'Q', "Earthquake", false, {Circle, kBrown, "Q", kWhite}},
    {'R', "Restaurant", true, {Circle, kOrange, "R", kWhite}},
    {'S', "Satellite/PACSAT", false, {Satellite, kBlue, "", kInk}},
    {'T', "Thunderstorm", false, {Cloud, kInk, "\u26A1", kYellow}},
    {'U', "Sunny", false, {None, 0, "\u2600", kOrange}},
    {'V', "VORTAC navigation aid", false, {Diamond, kWhite, "V", kInk}},
    {'W', "NWS site (with overlay)", true, {Square, kGreen, "W", kWhite}},
    {'X', "Pharmacy (Rx)", false, {Square, kWhite, "Rx", kGreen}},
    {'Y', "Radios and devices", true, {Radio, kGrey, "", kWhite}},
    {'Z', "Unassigned", false, {Unassigned, kFreeAlt, "Z", kInk}},
    {'[', "Wall cloud (humans with overlay)", true, {Cloud, kGrey, "", kInk}},
    {'\\', "GPS symbol (with overlay)", true, {RoundBox, kYellow, "GP", kInk}},
    {']', "Unassigned", false, {Unassigned, kFreeAlt, "]", kInk}},
    {'^', "Other aircraft (with overlay)", true, {Aircraft, kSilver, "", kInk}},
    {'_', "Weather site (with overlay)", true, {Weather, kGreen, "", kWhite}},
    {'`', "Rain (all types with overlay)", true, {Cloud, kBlue, "\u2602", kWhite}},
    {'a', "ARRL, ARES, WinLink, D-STAR and others", true, {RoundBox, kRed, "A", kWhite}},
    {'b', "Unassigned (blowing dust moved to E overlay)", false, {Unassigned, kFreeAlt, "b", kInk}},
    {'c', "Civil defense triangle (RACES, SATERN and others)", true, {Triangle, kBlue, "", kInk}},
    {'d', "DX spot by callsign", false, {Square, kYellow, "DX", kInk}},
    {'e', "Sleet (and future overlay codes)", false, {Cloud, kSky, "\u2022", kInk}},
    {'f', "Funnel cloud", false, {TriangleDown, kInk, "", kInk}},
    {'g', "Gale flags", false, {Flag, kOrange, "", kInk}},
    {'h', "Store or hamfest (H=ham store)", true, {Square, kOrange, "S", kWhite}},
    {'i', "Box or point of interest", true, {Square, kYellow, "i", kInk}},
    {'j', "Work zone (steam shovel)", false, {Diamond, kOrange, "", kInk}},
    {'k', "Special vehicle (SUV, ATV, 4x4)", true, {Car, kBrown, "", kInk}},
    {'l', "Areas (box, circles and others)", false, {Ring, kBlue, "", kInk}},
    {'m', "Value sign (3-digit display)", false, {RoundBox, kWhite, "12", kInk}},
    {'n', "Overlay triangle", true, {Triangle, kYellow, "", kInk}},
    {'o', "Small circle", false, {Dot, kInk, "", kInk}},
    {'p', "Unassigned (partly cloudy moved to ( overlay P)", false, {Unassigned, kFreeAlt, "p", kInk}},
    {'q', "Unassigned", false, {Unassigned, kFreeAlt, "q", kInk}},
    {'r', "Restrooms", false, {Square, kBlue, "WC", kWhite}},
    {'s', "Overlaid ship or boat", true, {PowerBoat, kSilver, "", kInk}},
    {'t', "Tornado", false, {TriangleDown, kRed, "", kInk}},
    {'u', "Overlaid truck", true, {Truck, kSilver, "", kInk}},
    {'v', "Overlaid van", true, {Van, kSilver, "", kInk}},
    {'w', "Flooding (avalanches, slides)", true, {Square, kCyan, "\u2248", kNavy}},
    {'x', "Wreck or obstruction", false, {Diamond, kRed, "X", kWhite}},
    {'y', "Skywarn", false, {Circle, kOrange, "\u25BC", kInk}},
    {'z', "Shelter (with overlay)", true, {House, kDarkRed, "", kWhite}},
    {'{', "Unassigned (fog moved to E overlay F)", false, {Unassigned, kFreeAlt, "{", kInk}},
    {'|', "TNC stream switch", false, {RoundBox, kGrey, "|", kWhite}},
    {'}', "Unassigned", false, {Unassigned, kFreeAlt, "}", kInk}},
    {'~', "TNC stream switch", false, {RoundBox, kGrey, "~", kWhite}},
}};
// clang-format on

constexpr bool InOrder(const TTable& table) {
  // Walks a table at compile time and requires row i to carry the code '!' plus i, so row 29 must
  // be '>'. A missing, duplicated or swapped row would shift the meaning of every later code.
  for (int i = 0; i < kCodes; ++i)
    if (table[static_cast<std::size_t>(i)].Code != '!' + i) return false;
  return true;
}
// FindSymbol finds a row by arithmetic rather than by searching, so a table out of order would
// quietly answer the wrong symbol. This assertion stops the build instead.
static_assert(InOrder(kPrimary) && InOrder(kAlternate), "one row per code, in code order");

}  // namespace

// Hands back the table character itself when text::IsDigit or text::IsUpper accepts it, and 0
// otherwise. A digit such as '5' comes back as '5'. Callers use the result both as a yes-or-no
// test and as the character to print.
char SymbolOverlay(char table) { return text::IsDigit(table) || text::IsUpper(table) ? table : 0; }

// Both tables share one row layout: the code alone picks the row and the table character only
// picks the table, so lookup is constant time with no search.
const TSymbolEntry* FindSymbol(char table, char code) {
  // The range check comes before the subtraction so that the row always falls in 0 to 93. A code
  // below '!' (space, a control character, or a negative char from a high byte where char is
  // signed) or above '~' gets null instead of an index outside the array.
  if (code < '!' || code > '~') return nullptr;
  // Code '>' gives row 62 minus 33, which is 29. That is the "Car" row of the primary table and
  // the "Overlaid car or vehicle" row of the alternate table.
  const auto row = static_cast<std::size_t>(code - '!');
  if (table == '/') return &kPrimary[row];
  // The backslash and any overlay character both land in the alternate table. The row's
  // TakesOverlay flag is not consulted, so an overlay on a row without overlay variants still
  // finds that row.
  if (table == '\\' || SymbolOverlay(table)) return &kAlternate[row];
  // Reached for any table character that is neither '/', '\\' nor one SymbolOverlay accepts, even
  // when the code itself is in range.
  return nullptr;
}

// Builds the display name from FindSymbol's row and adds the overlay only when the table character
// was one. Table '5' with code '>' gives "Overlaid car or vehicle with overlay 5", so the same
// code reads differently under each overlay.
std::string SymbolName(char table, char code) {
  const TSymbolEntry* entry = FindSymbol(table, code);
  // An empty string marks an unknown table or code, mirroring FindSymbol's null. Callers can test
  // for emptiness rather than for a placeholder name.
  if (!entry) return {};
  // The table's name is a string_view into constant data, so it is copied into an owned
  // std::string before the overlay suffix is appended.
  std::string name(entry->Name);
  // The declaration inside the if both fetches the overlay and tests it. The 0 answered for a
  // table character that is no overlay skips the suffix, leaving the plain table name.
  if (const char overlay = SymbolOverlay(table)) {
    name += " with overlay ";
    name += overlay;
  }
  // The returned string owns its text, so it stays valid apart from the tables. Repeated calls
  // build a fresh copy each time.
  return name;
}

}  // namespace standin
