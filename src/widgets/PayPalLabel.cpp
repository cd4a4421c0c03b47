// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PayPalLabel.h"

#include <QFont>
#include <QMouseEvent>
#include <QStringList>

#include "widgets/DonationConfig.h"
#include "widgets/LinkText.h"

namespace widgets {

namespace {

// The size is passed explicitly because a string_view need not end in a NUL.
QString FromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Values reach the address as UTF-8, so EncodeUrl escapes each byte of a non-ASCII letter on its
// own.
std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

constexpr int kPayPalLabel1PixelSize = 11;
// kPayPalLabel1Caption, for the translators.
[[maybe_unused]] constexpr const char* kCaptionText =
    QT_TRANSLATE_NOOP("widgets::TPayPalLabel", "If you like Tarvik consider making a donation");

}  // namespace

QString TPayPalLabel::DonationUrl() const {
  // Built from the three current values on every call; nothing is cached.
  return FromView(DonationAddress(kPaymentServiceAddress, Utf8(m_Email), Utf8(m_Company), Utf8(m_Product)));
}

void TPayPalLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The address is set before the base class handles the release, so that handling sees any values
  // set since the last click.
  SetURL(DonationUrl());
  TUrlLabel::mouseReleaseEvent(event);
}

TPayPalLabel* CreatePayPalLabel1(QWidget* parent, std::string_view email) {
  // An empty payee gives no label, so callers must handle a null result.
  if (email.empty()) return nullptr;
  // The parent, when given, owns the label as its Qt child.
  auto* label = new TPayPalLabel(parent);
  label->setObjectName(FromView(kPayPalLabel1Name));
  // tr looks up the same text that kCaptionText marks in this class's context, so the two must
  // stay equal.
  label->setText(TPayPalLabel::tr(std::string(kPayPalLabel1Caption).c_str()));
  label->SetCompany(FromView(kDonationCompany));
  label->SetProduct(FromView(kDonationProduct));
  label->SetEmail(FromView(email));
  // The classic dialog face where it is installed, else the desktop's sans.
  QFont font = label->font();
  font.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
  font.setPixelSize(kPayPalLabel1PixelSize);
  font.setUnderline(true);
  label->setFont(font);
  label->SetFontColor(clRed);
  label->SetLinkColor(clRed);
  // Runs last, after the text and font are set, so the size fits them.
  label->adjustSize();
  return label;
}

}  // namespace widgets
