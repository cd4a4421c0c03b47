// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/QtFormAdapters.h"

#include <QApplication>
#include <QMetaProperty>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "settings/SettingsFile.h"
#include "settings/SettingsFolder.h"

namespace settings {

namespace {

// Passes the length along with the pointer, so a view that is not NUL-terminated, or that holds
// NUL bytes, converts exactly its own bytes.
QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Turns Qt's origin-and-size rectangle into edges, with Right and Bottom one past the last pixel:
// x 10 and width 100 give Left 10 and Right 110.
TRect ToRect(const QRect& r) { return TRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

std::int32_t ColorValue(const QColor& c) {
  // Packs red into the low byte, green into the next and blue into the third, leaving the top byte
  // zero: red 255, green 128, blue 0 give 0x000080FF.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                                   (static_cast<std::uint32_t>(c.blue()) << 16));
}

// The Qt property a stored entry names: "Caption" is a button's or label's "text".
int FindPropertyIndex(const QObject& object, std::string_view property) {
  // A stored "Caption" in any case maps to "text". Every other name is matched against the
  // meta-object's properties, inherited ones included, and the lowest matching index wins; -1
  // means no match.
  QString name = FromUtf8(property);
  if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) name = QStringLiteral("text");
  const QMetaObject* meta = object.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// Dynamic properties on the control: the untranslated source text, and the text the control showed
// when that source was recorded.
constexpr const char* kCaptionSource = "tarvikCaptionSource";
constexpr const char* kCaptionShown = "tarvikCaptionShown";

}  // namespace

void KeepCaptionSource(QObject& control, const char* source) {
  control.setProperty(kCaptionSource, QString::fromUtf8(source));
  // Records the text shown at the time of the call, so call this after the translated text has
  // been set. Later, only text equal to this record is treated as the untouched translation.
  control.setProperty(kCaptionShown, control.property("text"));
}

QString ExecutableSettingsPath() {
  const std::string executable = QCoreApplication::applicationFilePath().toStdString();
  return QString::fromStdString(SettingsFileIn(SettingsFolderOf(executable), executable).FileName());
}

TFormWindowInfo TQtFormWindow::Info() const {
  TFormWindowInfo info;
  info.PixelsPerInch = m_Form.logicalDpiY();
  // Falls back to the current geometry when Qt has no valid normal geometry.
  const QRect normal = m_Form.normalGeometry().isValid() ? m_Form.normalGeometry() : m_Form.geometry();
  info.Placement.NormalPosition = ToRect(normal);
  const Qt::WindowStates state = m_Form.windowState();
  if (state & Qt::WindowMinimized) {
    info.Placement.ShowCmd = kSwShowMinimized;
    // A window that was maximised and then minimised keeps the restore-to-maximised flag, so a
    // restore brings it back maximised. A window in neither state keeps the default ShowCmd.
    if (state & Qt::WindowMaximized) info.Placement.Flags = kWpfRestoreToMaximized;
  } else if (state & Qt::WindowMaximized) {
    info.Placement.ShowCmd = kSwShowMaximized;
  }
  info.ApplicationIconic = m_Form.isWindow() && m_Form.isMinimized();
  info.Sizeable =
      m_Form.minimumSize() != m_Form.maximumSize() && !m_Form.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
  const QColor own = m_Form.palette().color(QPalette::Window);
  // A window colour equal to the application palette's is stored as kClBtnFace rather than as its
  // RGB value, so a default-coloured window stays default.
  info.Color = own == QApplication::palette(&m_Form).color(QPalette::Window) ? kClBtnFace : ColorValue(own);
  // Without a screen, the work area keeps its default value.
  if (const QScreen* screen = m_Form.screen()) info.WorkArea = ToRect(screen->availableVirtualGeometry());
  return info;
}

void TQtFormWindow::SetDesignedPosition() { m_Form.setAttribute(Qt::WA_Moved); }

void TQtFormWindow::ApplyPlacement(const TWindowPlacement& placement) {
  const TRect& r = placement.NormalPosition;
  // Sets the normal rectangle before changing the state. Any ShowCmd other than the three handled
  // here leaves the window's state as it is.
  m_Form.setGeometry(r.Left, r.Top, r.Width(), r.Height());
  if (placement.ShowCmd == kSwShowMaximized) {
    m_Form.showMaximized();
  } else if (placement.ShowCmd == kSwShowMinimized) {
    m_Form.showMinimized();
  } else if (placement.ShowCmd == kSwShowNormal) {
    m_Form.showNormal();
  }
}

QObject* TQtStoredControls::FindComponent(std::string_view component) const {
  const QString name = FromUtf8(component);
  if (name.isEmpty()) return nullptr;
  // findChildren searches the whole tree, and the first child in its order whose name matches
  // wins. An empty name returns early, so unnamed objects never match.
  const QList<QObject*> children = m_Form.findChildren<QObject*>();
  for (QObject* child : children) {
    if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

bool TQtStoredControls::HasComponent(std::string_view component) const { return FindComponent(component) != nullptr; }

std::optional<TPropertyValue> TQtStoredControls::GetProperty(std::string_view component,
                                                             std::string_view property) const {
  const QObject* object = FindComponent(component);
  if (object == nullptr) return std::nullopt;
  const int index = FindPropertyIndex(*object, property);
  if (index < 0) return std::nullopt;
  const QMetaProperty meta = object->metaObject()->property(index);
  const QVariant v = meta.read(object);
  TPropertyValue value;
  // Only bool and QString properties are stored; every other property type reads as no value.
  if (meta.metaType().id() == QMetaType::Bool) {
    value.Kind = TPropertyKind::pkBoolean;
    value.Checked = v.toBool();
  } else if (meta.metaType().id() == QMetaType::QString) {
    value.Kind = TPropertyKind::pkText;
    const QVariant source = object->property(kCaptionSource);
    // While the control still shows the text recorded by KeepCaptionSource, the source text is
    // stored instead of the translation. Text the user changed is stored as shown.
    value.Text = (source.isValid() && v == object->property(kCaptionShown) ? source : v).toString().toStdString();
  } else {
    return std::nullopt;
  }
  return value;
}

void TQtStoredControls::SetProperty(std::string_view component, std::string_view property,
                                    const TPropertyValue& value) {
  QObject* object = FindComponent(component);
  if (object == nullptr) return;
  const int index = FindPropertyIndex(*object, property);
  if (index < 0) return;
  const QMetaProperty meta = object->metaObject()->property(index);
  // A check box emits toggled() when its state changes, which runs its click action.
  if (value.Kind == TPropertyKind::pkBoolean) {
    meta.write(object, QVariant(value.Checked));
  } else {
    const QString text = FromUtf8(value.Text);
    const bool source = object->property(kCaptionSource).toString() == text && !text.isEmpty();
    // A stored text equal to the source puts back the recorded translation. An empty text never
    // counts as the source, so it is written as empty.
    meta.write(object, source ? object->property(kCaptionShown) : QVariant(text));
  }
}

}  // namespace settings
