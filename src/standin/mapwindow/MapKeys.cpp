// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/MapKeys.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace standin {

namespace {

constexpr double kZoomPerKey = 2.0;
// A key pans by a quarter of the window: 225 pixels on a 900-pixel-wide map.
constexpr double kPanPerKey = 0.25;  // of the window's width or height

// One row of the key table: kBindings is read by MapKeyOf to act and by MapKeysOf to describe.
struct TBinding {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  TMapKey Action;
};

// Ctrl with + and - zooms too, as in a browser; Shift and the keypad are
// ignored, since "+" needs Shift on many layouts.
const TBinding kBindings[] = {
    {Qt::Key_Left, Qt::NoModifier, TMapKey::PanWest},      {Qt::Key_Right, Qt::NoModifier, TMapKey::PanEast},
    {Qt::Key_Up, Qt::NoModifier, TMapKey::PanNorth},       {Qt::Key_Down, Qt::NoModifier, TMapKey::PanSouth},
    {Qt::Key_Plus, Qt::NoModifier, TMapKey::ZoomIn},       {Qt::Key_Equal, Qt::NoModifier, TMapKey::ZoomIn},
    {Qt::Key_PageUp, Qt::NoModifier, TMapKey::ZoomIn},     {Qt::Key_Plus, Qt::ControlModifier, TMapKey::ZoomIn},
    {Qt::Key_Equal, Qt::ControlModifier, TMapKey::ZoomIn}, {Qt::Key_Minus, Qt::NoModifier, TMapKey::ZoomOut},
    {Qt::Key_PageDown, Qt::NoModifier, TMapKey::ZoomOut},  {Qt::Key_Minus, Qt::ControlModifier, TMapKey::ZoomOut},
    {Qt::Key_N, Qt::NoModifier, TMapKey::NextStation},     {Qt::Key_P, Qt::NoModifier, TMapKey::PreviousStation},
};

// The help text of an action; None has no text and gives an empty string.
QString What(TMapKey action) {
  switch (action) {
    case TMapKey::PanWest: return QCoreApplication::translate("standin::MapKeys", "Move the map west");
    case TMapKey::PanEast: return QCoreApplication::translate("standin::MapKeys", "Move the map east");
    case TMapKey::PanNorth: return QCoreApplication::translate("standin::MapKeys", "Move the map north");
    case TMapKey::PanSouth: return QCoreApplication::translate("standin::MapKeys", "Move the map south");
    case TMapKey::ZoomIn: return QCoreApplication::translate("standin::MapKeys", "Zoom in");
    case TMapKey::ZoomOut: return QCoreApplication::translate("standin::MapKeys", "Zoom out");
    case TMapKey::NextStation:
      return QCoreApplication::translate("standin::MapKeys", "Next station in view, shown in the info panel");
    case TMapKey::PreviousStation:
      return QCoreApplication::translate("standin::MapKeys", "Previous station in view, shown in the info panel");
    case TMapKey::None: break;
  }
  return {};
}

}  // namespace

TMapKey MapKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  // Shift and keypad bits are dropped before matching, so Shift+= and keypad + find the same rows
  // as = and +; Ctrl stays, matching only the Ctrl rows.
  modifiers &= ~(Qt::ShiftModifier | Qt::KeypadModifier);
  for (const TBinding& binding : kBindings)
    if (binding.Key == key && binding.Modifiers == modifiers) return binding.Action;
  return TMapKey::None;
}

bool MoveView(TMercatorView& view, TMapKey key) {
  const double width = view.PixelWidth();
  const double height = view.PixelHeight();
  switch (key) {
    // A positive pan moves the map's content right, as a drag to the right does, bringing what
    // lies west into view; north and south work the same way in y.
    case TMapKey::PanWest: view.PanBy(width * kPanPerKey, 0); return true;
    case TMapKey::PanEast: view.PanBy(-width * kPanPerKey, 0); return true;
    case TMapKey::PanNorth: view.PanBy(0, height * kPanPerKey); return true;
    case TMapKey::PanSouth: view.PanBy(0, -height * kPanPerKey); return true;
    // Zoom is about the window's middle, doubling or halving the scale per key.
    case TMapKey::ZoomIn: view.ZoomAt({width / 2, height / 2}, kZoomPerKey); return true;
    case TMapKey::ZoomOut: view.ZoomAt({width / 2, height / 2}, 1 / kZoomPerKey); return true;
    default: return false;
  }
}

// The list is taken by value so it can be sorted without touching the caller's order.
std::optional<std::size_t> StepStation(std::vector<TSteppable> shown, std::optional<std::size_t> current,
                                       bool forward) {
  if (shown.empty()) return std::nullopt;
  // Two stations of one name (an object and a call) keep the list's order.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const TSteppable& a, const TSteppable& b) { return a.Name < b.Name; });
  const auto at = std::find_if(shown.begin(), shown.end(),
                               [&current](const TSteppable& s) { return current && s.Index == *current; });
  // No current station, or one not among those shown: forward starts at the first name, backward
  // at the last.
  if (at == shown.end()) return forward ? shown.front().Index : shown.back().Index;
  const auto place = std::distance(shown.begin(), at);
  const auto count = static_cast<std::ptrdiff_t>(shown.size());
  // Backward adds count - 1 rather than subtracting 1, so the modulo never sees a negative: with
  // three stations, from place 0 it gives (0 + 2) % 3 = 2, the last.
  return shown[static_cast<std::size_t>((place + (forward ? 1 : count - 1)) % count)].Index;
}

// Each binding of the action adds its key in table order, so ZoomIn lists five, the Ctrl ones
// among them.
QString MapKeysOf(TMapKey action) {
  QStringList keys;
  for (const TBinding& binding : kBindings)
    if (binding.Action == action)
      keys << QKeySequence(binding.Modifiers | binding.Key).toString(QKeySequence::NativeText);
  return keys.join(QStringLiteral(", "));
}

// Actions come in this fixed order; None is left out, having no keys.
QList<TKeyHelp> MapKeyHelp() {
  QList<TKeyHelp> help;
  for (const TMapKey action : {TMapKey::PanWest, TMapKey::PanEast, TMapKey::PanNorth, TMapKey::PanSouth,
                               TMapKey::ZoomIn, TMapKey::ZoomOut, TMapKey::NextStation, TMapKey::PreviousStation})
    help.push_back({MapKeysOf(action), What(action)});
  return help;
}

}  // namespace standin
