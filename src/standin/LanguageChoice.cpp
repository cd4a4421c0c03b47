// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/LanguageChoice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "i18n/Language.h"

namespace standin {

namespace {

// Looks up in the same context that the QT_TRANSLATE_NOOP markers below name, so the marked texts
// are the ones found.
QString Tr(const char* text) { return QCoreApplication::translate("standin::TLanguageChoice", text); }

}  // namespace

QWidget* BuildLanguageGroup(const std::string& current, QWidget* parent, QComboBox*& box) {
  auto* group = new QGroupBox(Tr(QT_TRANSLATE_NOOP("standin::TLanguageChoice", "Language")), parent);
  auto* layout = new QHBoxLayout(group);
  box = new QComboBox(group);
  box->setObjectName(QStringLiteral("cbLanguage"));
  // Screen readers get the group's translated title as the box's name.
  box->setAccessibleName(group->title());
  // Each language by its own name, so that it can be found in any of them.
  box->addItem(Tr(QT_TRANSLATE_NOOP("standin::TLanguageChoice", "System language")),
               QString::fromLatin1(i18n::kLanguageSystem));
  box->addItem(QStringLiteral("English"), QStringLiteral("en"));
  box->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
  box->addItem(QString::fromUtf8("Français"), QStringLiteral("fr"));
  // The stored value passes through i18n::StoredLanguage first. When findData finds no item it
  // returns -1, which std::max turns into 0, the system-language entry.
  box->setCurrentIndex(std::max(0, box->findData(i18n::StoredLanguage(QString::fromStdString(current)))));
  layout->addWidget(box);
  // Stretch factor 1 gives the spare width to the note, so the box keeps its own size.
  layout->addWidget(new QLabel(Tr(QT_TRANSLATE_NOOP("standin::TLanguageChoice", "Applies at the next start.")), group),
                    1);
  return group;
}

// Returns the chosen item's data: a language code such as "de", or i18n::kLanguageSystem.
std::string ChosenLanguage(const QComboBox& box) { return box.currentData().toString().toStdString(); }

}  // namespace standin
