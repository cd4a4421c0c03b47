// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SvgIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <memory>

namespace widgets {

namespace {

// Draws the SVG afresh at whatever size is asked, instead of scaling a fixed bitmap.
class TSvgIconEngine final : public QIconEngine {
 public:
  explicit TSvgIconEngine(std::shared_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    // Mode and state are ignored: painting directly always draws the SVG's own colours.
    m_renderer->render(painter, rect);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // A request without a ratio is taken at ratio 1.
    return scaledPixmap(size, mode, state, 1.0);
  }
  // QIcon asks with `size` in the device's pixels already; drawn at that size
  // and marked with the ratio.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A null image, from an empty or invalid size, gives an empty pixmap.
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // Only the Disabled mode differs and is drawn in grey; the other modes, and every state, use
    // the image as drawn.
    if (mode == QIcon::Disabled) pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_Grayscale8));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
  }
  // The SVG scales to any size, so the size asked for is the size given.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  // Clones share the renderer through the shared_ptr, which frees it with the last copy.
  QIconEngine* clone() const override { return new TSvgIconEngine(m_renderer); }

 private:
  std::shared_ptr<QSvgRenderer> m_renderer;  // shared by the icon's copies
};

}  // namespace

QIcon SvgIcon(const QString& path) {
  auto renderer = std::make_shared<QSvgRenderer>(path);
  // A missing or unreadable file gives a null QIcon, not a blank one.
  if (!renderer->isValid()) return {};
  return QIcon(new TSvgIconEngine(std::move(renderer)));
}

}  // namespace widgets
