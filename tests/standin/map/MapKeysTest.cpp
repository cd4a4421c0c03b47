// SPDX-License-Identifier: GPL-3.0-or-later
// The map's keys: what each key does to the view, and the order N and P step in.
#include <gtest/gtest.h>

#include "standin/mapwindow/MapKeys.h"

namespace standin {
namespace {

// Each row pairs a key and its modifiers with the action MapKeyOf must return and the change
// MoveView must make; the None rows check that Control+Left, Alt+N and plain A do nothing.
TEST(MapKeys, EachKeyMovesTheViewByItsShare) {
  struct Row {
    int key;
    Qt::KeyboardModifiers modifiers;
    TMapKey action;
    double across, down, zoom;  // the centre's move in window widths and heights; the scale's factor
  };
  const Row rows[] = {
      {Qt::Key_Left, {}, TMapKey::PanWest, -0.25, 0, 1},      {Qt::Key_Right, {}, TMapKey::PanEast, 0.25, 0, 1},
      {Qt::Key_Up, {}, TMapKey::PanNorth, 0, -0.25, 1},       {Qt::Key_Down, {}, TMapKey::PanSouth, 0, 0.25, 1},
      {Qt::Key_Plus, Qt::ShiftModifier, TMapKey::ZoomIn, 0, 0, 2}, {Qt::Key_Plus, Qt::KeypadModifier, TMapKey::ZoomIn, 0, 0, 2},
      {Qt::Key_Equal, Qt::ControlModifier, TMapKey::ZoomIn, 0, 0, 2}, {Qt::Key_PageUp, {}, TMapKey::ZoomIn, 0, 0, 2},
      {Qt::Key_Minus, {}, TMapKey::ZoomOut, 0, 0, 0.5},       {Qt::Key_PageDown, {}, TMapKey::ZoomOut, 0, 0, 0.5},
      {Qt::Key_N, Qt::ShiftModifier, TMapKey::NextStation, 0, 0, 1}, {Qt::Key_P, {}, TMapKey::PreviousStation, 0, 0, 1},
      {Qt::Key_Left, Qt::ControlModifier, TMapKey::None, 0, 0, 1}, {Qt::Key_N, Qt::AltModifier, TMapKey::None, 0, 0, 1},
      {Qt::Key_A, {}, TMapKey::None, 0, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.key << " " << row.modifiers.toInt());
    // A fresh view for each row keeps one row's move from adding to the next, and before is the
    // copy that the move is measured against.
    TMercatorView view = TMercatorView::Fitting({-4500, 3000, 120, -90}, 800, {120, 1400});
    const TMercatorView before = view;
    const TMapKey action = MapKeyOf(row.key, row.modifiers);
    EXPECT_EQ(action, row.action);
    // MoveView must return true exactly when the row asks for a pan or a zoom; station steps and
    // None leave the view alone and return false.
    EXPECT_EQ(MoveView(view, action), row.across != 0 || row.down != 0 || row.zoom != 1);
    // Scaling a shift in world units by WorldPixels / PixelWidth gives window widths, so the left
    // arrow must move the centre by -0.25, a quarter window west.
    EXPECT_NEAR((view.Centre().X - before.Centre().X) * view.WorldPixels() / view.PixelWidth(), row.across, 1e-9);
    EXPECT_NEAR((view.Centre().Y - before.Centre().Y) * view.WorldPixels() / view.PixelHeight(), row.down, 1e-9);
    // The ratio of the scales: 2 for a zoom in, 0.5 for a zoom out, 1 otherwise.
    EXPECT_NEAR(view.WorldPixels() / before.WorldPixels(), row.zoom, 1e-12);
  }
}

TEST(MapKeys, StationsAreSteppedInTheOrderOfTheirNamesAndGoRound) {
  // The order by name is 3, 7, 4, 9; the two TV1BBB entries keep the order in which they stand in
  // the list.
  const std::vector<TSteppable> shown{{7, "TV1BBB"}, {3, "TV1AAA"}, {9, "WX2"}, {4, "TV1BBB"}};
  struct Row {
    std::optional<std::size_t> from;
    bool forward;
    std::optional<std::size_t> to;
  };
  // With no start, forward gives the first (3) and back the last (9); 5, which is not in the list,
  // behaves as no start; 9 forward wraps to 3.
  const Row rows[] = {{{}, true, 3},  {{}, false, 9}, {3, true, 7}, {7, true, 4}, {4, true, 9},
                      {9, true, 3},   {3, false, 9},  {4, false, 7}, {5, true, 3}, {5, false, 9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.from.value_or(99) << (row.forward ? " on" : " back"));
    EXPECT_EQ(StepStation(shown, row.from, row.forward), row.to);
  }
  // An empty list gives nullopt even when there is a start.
  EXPECT_EQ(StepStation({}, 3, true), std::nullopt);
}

}  // namespace
}  // namespace standin
