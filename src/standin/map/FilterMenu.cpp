// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/FilterMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <array>
#include <memory>
#include <tuple>

namespace standin {

namespace {

// Indexed like the filter's Kinds and kKindWords; QT_TRANSLATE_NOOP only marks the texts for
// translation, and Tr translates them when the menu is built.
constexpr std::array<const char*, kStationKinds> kKindEntries = {
    QT_TRANSLATE_NOOP("FilterMenu", "&Digipeaters"),       QT_TRANSLATE_NOOP("FilterMenu", "&IGates"),
    QT_TRANSLATE_NOOP("FilterMenu", "&Mobiles"),           QT_TRANSLATE_NOOP("FilterMenu", "&Weather stations"),
    QT_TRANSLATE_NOOP("FilterMenu", "&Objects and items"), QT_TRANSLATE_NOOP("FilterMenu", "O&thers")};
// A 0 in kAges or kDistances is the entry with no limit: the loops below give it the "any" text.
constexpr std::array<int, 4> kAges = {10, 30, 60, 0};
constexpr std::array<double, 4> kDistances = {50, 100, 250, 0};

// An entry's text in the user's language.
QString Tr(const char* text) { return QCoreApplication::translate("FilterMenu", text); }

// Sets the entry's check before any slot is connected, so building the menu never calls onChange.
QAction* Check(QMenu* menu, const QString& text, const QString& name, bool on) {
  QAction* action = menu->addAction(text);
  action->setObjectName(name);
  action->setCheckable(true);
  action->setChecked(on);
  return action;
}

}  // namespace

void AddFilterMenu(QMenu& view, const TMapFilter& filter, std::function<void(const TMapFilter&)> onChange) {
  QMenu* show = view.addMenu(QCoreApplication::translate("FilterMenu", "&Show"));
  show->setObjectName(QStringLiteral("mnuShow"));
  // The menu's own copy of the filter, changed entry by entry.
  auto current = std::make_shared<TMapFilter>(filter);
  // Each entry's slot keeps a copy of this lambda, and all copies share the one filter through the
  // shared pointer, so each change is reported together with the earlier ones.
  const auto changed = [current, onChange = std::move(onChange)] { onChange(*current); };

  for (std::size_t i = 0; i < kStationKinds; ++i) {
    QAction* kind = Check(show, Tr(kKindEntries[i]), QStringLiteral("actShow_") + QString::fromLatin1(kKindWords[i]),
                          filter.Kinds[i]);
    // With show as context the connection ends when the submenu goes; toggled reports the check or
    // uncheck of this one kind.
    QObject::connect(kind, &QAction::toggled, show, [current, changed, i](bool on) {
      current->Kinds[i] = on;
      changed();
    });
  }
  show->addSeparator();
  // Member pointers let one loop build both entries, each setting the flag it names.
  const std::array<std::tuple<const char*, const char*, bool TMapFilter::*>, 2> heard = {
      {{QT_TRANSLATE_NOOP("FilterMenu", "Heard over &radio"), "actShowRadio", &TMapFilter::Radio},
       {QT_TRANSLATE_NOOP("FilterMenu", "Heard via the I&nternet"), "actShowInternet", &TMapFilter::Internet}}};
  for (const auto& [text, name, member] : heard) {
    QAction* way = Check(show, Tr(text), QString::fromLatin1(name), filter.*member);
    QObject::connect(way, &QAction::toggled, show, [current, changed, member = member](bool on) {
      (*current).*member = on;
      changed();
    });
  }

  show->addSeparator();
  // The group is exclusive, so one age stays checked; triggered, not toggled, is connected so only
  // the entry chosen reports, not the one it unchecks.
  auto* ages = new QActionGroup(show);
  for (const int minutes : kAges) {
    const QString text = minutes > 0
                             ? QCoreApplication::translate("FilterMenu", "Heard in the last &%1 minutes").arg(minutes)
                             : QCoreApplication::translate("FilterMenu", "Heard at &any time");
    // Checked only on an exact match, so a filter age not in kAges leaves none of these checked.
    QAction* age = Check(show, text, QStringLiteral("actShowAge%1").arg(minutes), filter.MaxAgeMinutes == minutes);
    ages->addAction(age);
    QObject::connect(age, &QAction::triggered, show, [current, changed, minutes] {
      current->MaxAgeMinutes = minutes;
      changed();
    });
  }

  show->addSeparator();
  auto* distances = new QActionGroup(show);
  for (const double km : kDistances) {
    const QString text = km > 0 ? QCoreApplication::translate("FilterMenu", "Within &%1 km of my position").arg(km)
                                : QCoreApplication::translate("FilterMenu", "At any distan&ce");
    // QString::arg of the double writes 50 as "50", so the names read actShowWithin50, and
    // actShowWithin0 for any distance.
    QAction* distance = Check(show, text, QStringLiteral("actShowWithin%1").arg(km), filter.WithinKm == km);
    distances->addAction(distance);
    QObject::connect(distance, &QAction::triggered, show, [current, changed, km] {
      current->WithinKm = km;
      changed();
    });
  }
}

}  // namespace standin
