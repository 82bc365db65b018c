#pragma once

#include <QByteArray>
#include <QImage>

namespace office {

// A picture as the office's clipboard offers it: a bitmap, or a vector picture (SVG) that
// can be drawn at any size. At least one of the two is set.
struct Picture {
    QImage bitmap;
    QByteArray svg;
    // The bitmap as the office encoded it as PNG, when it did: a PNG file of the picture is then
    // these bytes (with the bitmap's resolution), not encoded again.
    QByteArray png = {};

    bool isNull() const { return bitmap.isNull() && svg.isEmpty(); }
    bool isVector() const { return !svg.isEmpty(); }
};

// Pictures for files are drawn at twice the screen's pixels, which print and zoom sharply.
inline constexpr double SharpScale = 2.0;

// How a picture the office draws itself is asked for: a vector picture where the office can
// draw one, else a bitmap of `scale` times the item's on-screen pixels (96 dpi), whose dots per
// metre say so, so that its nominal size stays the on-screen one.
struct PictureRequest {
    bool vector = false;
    double scale = SharpScale;
};

}  // namespace office
