// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/Contrast.h"

#include <algorithm>
#include <cmath>

namespace theme {

namespace {

// sRGB's transfer curve undone: the channel's linear light.
double Linear(double channel) {
  constexpr double kLinearLimit = 0.04045;
  constexpr double kLinearSlope = 12.92;
  return channel <= kLinearLimit ? channel / kLinearSlope : std::pow((channel + 0.055) / 1.055, 2.4);
}

constexpr double kRedWeight = 0.2126;
constexpr double kGreenWeight = 0.7152;
constexpr double kBlueWeight = 0.0722;
constexpr double kFlare = 0.05;  // the ambient light in the formula
constexpr int kLightenSteps = 40;

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return kRedWeight * Linear(rgb.redF()) + kGreenWeight * Linear(rgb.greenF()) + kBlueWeight * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + kFlare) / (std::min(la, lb) + kFlare);
}

QColor Over(const QColor& top, const QColor& under) {
  const double a = top.alphaF();
  const auto mix = [a](double t, double u) { return t * a + u * (1 - a); };
  return QColor::fromRgbF(static_cast<float>(mix(top.redF(), under.redF())),
                          static_cast<float>(mix(top.greenF(), under.greenF())),
                          static_cast<float>(mix(top.blueF(), under.blueF())));
}

namespace {

// `colour` mixed towards `end` (white or black) in small steps until it stands
// `ratio` apart from `against`, with its alpha kept; `end` itself at the last.
QColor MixUntil(const QColor& colour, double end, const QColor& against, double ratio) {
  const QColor base = colour.toRgb();
  for (int step = 0; step <= kLightenSteps; ++step) {
    const double t = static_cast<double>(step) / kLightenSteps;
    const auto towards = [t, end](double c) { return static_cast<float>(c + (end - c) * t); };
    const QColor mixed =
        QColor::fromRgbF(towards(base.redF()), towards(base.greenF()), towards(base.blueF()), base.alphaF());
    if (ContrastRatio(mixed, against) >= ratio) return mixed;
  }
  return QColor::fromRgbF(static_cast<float>(end), static_cast<float>(end), static_cast<float>(end), base.alphaF());
}

}  // namespace

QColor ReadableOn(const QColor& text, const QColor& ground) {
  if (ContrastRatio(text, ground) >= kTextContrast) return text;
  // Towards whichever end of the scale stands farther from the ground.
  const double end = ContrastRatio(Qt::white, ground) > ContrastRatio(Qt::black, ground) ? 1.0 : 0.0;
  return MixUntil(text, end, ground, kTextContrast);
}

QColor LightenTo(const QColor& colour, const QColor& against, double ratio) {
  return MixUntil(colour, 1.0, against, ratio);
}

}  // namespace theme
