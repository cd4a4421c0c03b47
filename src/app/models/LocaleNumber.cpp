// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/models/LocaleNumber.h"

#include <QLocale>

namespace tarvik {

QString LocaleNumber(double value, int decimals) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', decimals);
}

}  // namespace tarvik
