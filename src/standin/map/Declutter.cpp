// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/Declutter.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// Strict comparisons: boxes that only share an edge, as one ending at x 10 and the next starting
// at 10, do not overlap.
bool Overlap(const TLabelBox& a, const TLabelBox& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

// Columns and rows round up so a part bucket at the right or bottom still counts, and never fall
// below one: a width of 100 gives (100 + 63) / 64 = 2 columns, a width of 0 gives 1.
TDeclutter::TDeclutter(int width, int height)
    : m_columns(std::max(1, (width + kBucketPixels - 1) / kBucketPixels)),
      m_rows(std::max(1, (height + kBucketPixels - 1) / kBucketPixels)),
      m_width(width),
      m_height(height),
      m_buckets(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows)) {}

TDeclutter::TSpan TDeclutter::Buckets(const TLabelBox& box) const {
  const double left = std::max(0.0, box.Left);
  const double top = std::max(0.0, box.Top);
  const double right = std::min<double>(m_width, box.Right);
  const double bottom = std::min<double>(m_height, box.Bottom);
  // The span {1, 0, 1, 0} has West > East and North > South, so every loop over it runs zero
  // times.
  if (!(left < right && top < bottom)) return {1, 0, 1, 0};
  // The clipped edges are truncated to bucket indices and clamped to the grid: a box from x 60 to
  // 70 spans columns 0 and 1.
  return {static_cast<int>(left) / kBucketPixels, std::min(m_columns - 1, static_cast<int>(right) / kBucketPixels),
          static_cast<int>(top) / kBucketPixels, std::min(m_rows - 1, static_cast<int>(bottom) / kBucketPixels)};
}

bool TDeclutter::Free(const TLabelBox& box) const {
  const TSpan span = Buckets(box);
  for (int row = span.North; row <= span.South; ++row)
    for (int column = span.West; column <= span.East; ++column)
      for (const TLabelBox& placed : Bucket(row, column))
        if (Overlap(box, placed)) return false;
  return true;
}

void TDeclutter::Add(const TLabelBox& box) {
  // Kept in every bucket it touches, so a later box finds it from any of them.
  const TSpan span = Buckets(box);
  for (int row = span.North; row <= span.South; ++row)
    for (int column = span.West; column <= span.East; ++column) Bucket(row, column).push_back(box);
  // Only a box that reached some bucket is counted; one wholly outside the window is neither
  // stored nor counted.
  if (span.West <= span.East) ++m_placed;
}

bool TDeclutter::Place(const TLabelBox& box) {
  // Free and Add clip a box to the window, but Place takes only boxes wholly inside it and of
  // positive size.
  if (!(box.Left >= 0 && box.Top >= 0 && box.Right <= m_width && box.Bottom <= m_height && box.Left < box.Right &&
        box.Top < box.Bottom))
    return false;
  // Tested before Add, so the box is never tested against itself.
  if (!Free(box)) return false;
  Add(box);
  return true;
}

}  // namespace standin
