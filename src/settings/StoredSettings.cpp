// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StoredSettings.h"

#include <utility>

#include "text/Text.h"

namespace settings {

namespace {

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

// Both sides are upper-cased before comparing, so "true" and "TRUE" both match kTrue.
bool SameText(std::string_view a, std::string_view b) { return text::Upper(a) == text::Upper(b); }

// "cbDrawDigis.Checked" -> {"cbDrawDigis", "Checked"}; an entry without a
// full stop names no property.
std::pair<std::string_view, std::string_view> SplitEntry(std::string_view entry) {
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos) return {entry, {}};
  return {entry.substr(0, dot), entry.substr(dot + 1)};
}

}  // namespace

std::string PropertyText(const TPropertyValue& value) {
  if (value.Kind == TPropertyKind::pkBoolean) return std::string(value.Checked ? kTrue : kFalse);
  return value.Text;
}

TStoredSettings::TStoredSettings(TSettingsFile& file, IStoredControls& controls, std::vector<std::string> entries)
    : m_File(file), m_Controls(controls) {
  for (std::string& entry : entries) {
    // Entries are moved out of the by-value list. Restore and Save never ask about entries whose
    // component is missing.
    if (m_Controls.HasComponent(SplitEntry(entry).first)) m_Entries.push_back(std::move(entry));
  }
}

void TStoredSettings::RestoreEntry(const std::string& entry, TPropertyKind kind) {
  const auto [component, property] = SplitEntry(entry);
  std::optional<TPropertyValue> current = m_Controls.GetProperty(component, property);
  // Each pass handles only entries of its own kind, so across the two passes of Restore each entry
  // is applied at most once. A property the controls do not have is skipped.
  if (!current || current->Kind != kind) return;
  // The control's own value, as text, is the default. A missing key therefore reads back the
  // current text, and for a check box this parses to the state it already has.
  const std::string stored(text::Trim(m_File.ReadString(kSettingsSection, entry, PropertyText(*current))));
  TPropertyValue value = *current;
  if (kind == TPropertyKind::pkBoolean) {
    if (SameText(stored, kTrue)) {
      value.Checked = true;
    } else if (SameText(stored, kFalse)) {
      value.Checked = false;
    } else {
      // An unknown state returns before SetProperty, so no click action runs for it.
      return;
    }
  } else {
    value.Text = stored;
  }
  m_Controls.SetProperty(component, property, value);
}

void TStoredSettings::Restore() {
  // Save requires m_Restored. Saved is cleared so that it tells whether a save happened since this
  // restore.
  m_Saved = false;
  m_Restored = true;
  try {
    TSettingsFileSession session(m_File);
    for (const TPropertyKind kind : {TPropertyKind::pkText, TPropertyKind::pkBoolean}) {
      for (const std::string& entry : m_Entries) {
        try {
          RestoreEntry(entry, kind);
        } catch (...) {
          // One control that refuses its value does not stop the others.
        }
      }
    }
  } catch (...) {
  }
}

void TStoredSettings::Save() {
  // Before a restore the controls still hold their design values. Writing them would replace
  // whatever the file holds.
  if (!m_Restored) return;
  // A failed save is not repeated: the run's values are lost, nothing else.
  m_Saved = true;
  TSettingsFileSession session(m_File);
  for (const std::string& entry : m_Entries) {
    const auto [component, property] = SplitEntry(entry);
    const std::optional<TPropertyValue> current = m_Controls.GetProperty(component, property);
    // When a property is gone, its entry is skipped and its key in the file keeps its old value.
    if (!current) continue;
    m_File.WriteString(kSettingsSection, entry, text::Trim(PropertyText(*current)));
  }
  // Every WriteString above happens inside this one session, which ends here.
  session.Close();
}

}  // namespace settings
