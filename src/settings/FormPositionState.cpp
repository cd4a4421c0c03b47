// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FormPositionState.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "text/Text.h"

namespace settings {

namespace {

constexpr std::string_view kKeyFlags = "Flags";
constexpr std::string_view kKeyShowCmd = "ShowCmd";
constexpr std::string_view kKeyNormalPos = "NormalPos";
constexpr std::string_view kKeyPixelsPerInch = "PixelsPerInch";
constexpr std::string_view kKeyColor = "Color";

// Both count as separators, so "10, 20, 30, 40" and "10 20 30 40" read alike.
constexpr bool IsNormalPosDelimiter(char c) { return c == ',' || c == ' '; }

// The 64-bit range test that guards every narrowing back to TRect's int fields below.
constexpr bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

std::string FormatNormalPos(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

std::vector<std::string_view> SplitNormalPos(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  // Runs of separators are skipped, so no empty word appears: ",,5" gives the single word "5", and
  // "" or " , " gives none.
  while (i < text.size()) {
    while (i < text.size() && IsNormalPosDelimiter(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsNormalPosDelimiter(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<TRect> NormalPosFromText(std::string_view text, const TRect& current, bool sizeable) {
  const std::vector<std::string_view> words = SplitNormalPos(text);
  const auto word = [&words](std::size_t n, int fallback) {
    // `n` is 1-based. A missing word, or one StrToIntDef cannot read, gives the current edge.
    // "10,20" over current {0,0,800,600} gives left 10, top 20, right 800, bottom 600.
    return n <= words.size() ? text::StrToIntDef(words[n - 1], fallback) : fallback;
  };
  const std::int64_t left = word(1, current.Left);
  const std::int64_t top = word(2, current.Top);
  std::int64_t right = word(3, current.Right);
  std::int64_t bottom = word(4, current.Bottom);
  // A fixed-size window keeps its size, so a stored right and bottom are ignored and follow from
  // the new left and top.
  if (!sizeable) {
    right = left + current.Width();
    bottom = top + current.Height();
  }
  if (right <= left || bottom <= top) return std::nullopt;
  if (!FitsInt(right) || !FitsInt(bottom) || !FitsInt(right - left) || !FitsInt(bottom - top)) return std::nullopt;
  return TRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

TRect KeepOnWorkArea(const TRect& r, const TRect& workArea) {
  if (workArea.IsEmpty()) return r;
  const bool overlaps =
      r.Left < workArea.Right && r.Right > workArea.Left && r.Top < workArea.Bottom && r.Bottom > workArea.Top;
  if (overlaps) return r;
  // In 64 bits: a rectangle far wider than the desk must not overflow on its way back.
  const std::int64_t width = r.Width();
  const std::int64_t height = r.Height();
  // The upper bound is never below the work area's start, so a rectangle wider than the desk sits
  // at its left edge. Example: work area {0,0,1920,1080}, r {3000,100,3800,700}: width 800, left
  // clamps to 1120, top stays 100, giving {1120,100,1920,700}.
  const std::int64_t left =
      std::clamp<std::int64_t>(r.Left, workArea.Left, std::max<std::int64_t>(workArea.Left, workArea.Right - width));
  const std::int64_t top =
      std::clamp<std::int64_t>(r.Top, workArea.Top, std::max<std::int64_t>(workArea.Top, workArea.Bottom - height));
  // If the moved edges cannot be narrowed to int, the rectangle is returned as it came.
  if (!FitsInt(left + width) || !FitsInt(top + height)) return r;
  return TRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
               static_cast<int>(top + height)};
}

void TFormPositionState::Restore() {
  // Both flags are set before any early return, so Save works after a restore that found nothing,
  // or a different resolution.
  m_Saved = false;
  m_Restored = true;
  TSettingsFileSession session(m_File);

  const TFormWindowInfo info = m_Window.Info();
  // Stored at another screen resolution: the design position is the safer choice.
  if (m_File.ReadInteger(kMainFormSection, kKeyPixelsPerInch, info.PixelsPerInch) != info.PixelsPerInch) return;

  TWindowPlacement placement = info.Placement;
  // With kSwHide, ApplyPlacement leaves visibility and state alone; the stored show command is
  // never read back.
  placement.ShowCmd = kSwHide;
  // Flags that text::ToInt cannot read keep the window's own flags.
  if (const std::optional<int> flags = text::ToInt(m_File.ReadString(kMainFormSection, kKeyFlags, ""))) {
    placement.Flags = *flags;
  }
  const std::string normalPos = m_File.ReadString(kMainFormSection, kKeyNormalPos, "");
  if (normalPos.empty()) return;

  // This runs as soon as any NormalPos text exists, even when that text then gives no usable
  // rectangle.
  m_Window.SetDesignedPosition();
  // A rectangle with no width or no height would make a window nobody can find.
  if (const std::optional<TRect> r = NormalPosFromText(normalPos, info.Placement.NormalPosition, info.Sizeable)) {
    placement.NormalPosition = KeepOnWorkArea(*r, info.WorkArea);
    m_Window.ApplyPlacement(placement);
  }
}

void TFormPositionState::Save() {
  // Without a restore first nothing is written, so the stored placement is not overwritten.
  if (!m_Restored) return;
  // A failed save is not repeated: the run's placement is lost, nothing else.
  m_Saved = true;
  TSettingsFileSession session(m_File);

  const TFormWindowInfo info = m_Window.Info();
  // A minimised program is stored as minimised, whatever the placement's own show command says.
  const int showCmd = info.ApplicationIconic ? kSwShowMinimized : info.Placement.ShowCmd;
  m_File.WriteInteger(kMainFormSection, kKeyFlags, info.Placement.Flags);
  m_File.WriteInteger(kMainFormSection, kKeyShowCmd, showCmd);
  m_File.WriteString(kMainFormSection, kKeyNormalPos, FormatNormalPos(info.Placement.NormalPosition));
  m_File.WriteInteger(kMainFormSection, kKeyPixelsPerInch, info.PixelsPerInch);
  m_File.WriteInteger(kMainFormSection, kKeyColor, info.Color);
  session.Close();
}

}  // namespace settings
