// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's choice of the windows' language, kept in the Language
// key; the program reads it at start, so a change applies from the next start.
#pragma once

#include <string>

class QComboBox;
class QWidget;

namespace standin {

// A group with the language box set to `current` (as written in the file;
// one not known shows as the system's) and a note that it applies at the next start.
QWidget* BuildLanguageGroup(const std::string& current, QWidget* parent, QComboBox*& box);
// The value the Language key takes for the box's choice: "system", "en", "de", "fr".
std::string ChosenLanguage(const QComboBox& box);

}  // namespace standin
