#pragma once

#include <QRect>
#include <QSize>

// Geometry is kept in twips, 1/1440 inch: 15 twips to a pixel at 96 dots per inch.
namespace Twips {

constexpr int kPerInch = 1440;

int fromPixels(double pixels, double dpi);
int toPixels(double twips, double dpi);
// The primary screen's size in twips, from its logical DPI; 1024 x 768 at 96 dpi without a screen.
QSize primaryScreenSize();
// Every screen together in twips, from the primary screen's logical DPI.
QRect virtualDesktop();
// The primary screen's logical DPI, 96 without a screen.
double logicalDpi();

} // namespace Twips
