#pragma once

// Pictures the office draws of its charts and ranges itself, without the clipboard: vector
// pictures, or bitmaps with more detail than the screen's. An office offers them by giving its
// charts and sheets these interfaces beside their own.

#include "office/Address.h"
#include "office/Error.h"
#include "office/Excel.h"
#include "office/Picture.h"

namespace office {

// Pictures for files are drawn at twice the screen's pixels, which print and zoom sharply.
inline constexpr double SharpScale = 2.0;

// How a picture is asked for: a vector picture where the office can draw one, else a bitmap of
// `scale` times the item's on-screen pixels (96 dpi), whose dots per metre say so, so that its
// nominal size stays the on-screen one.
struct PictureRequest {
    bool vector = false;
    double scale = SharpScale;
};

// A chart that draws itself.
class ChartDrawing {
  public:
    virtual ~ChartDrawing() = default;
    virtual Picture picture(const PictureRequest& request) = 0;
};

// A worksheet that draws its cells as they show on the sheet.
class RangeDrawing {
  public:
    virtual ~RangeDrawing() = default;
    virtual Picture rangePicture(const CellRect& rect, const PictureRequest& request) = 0;
};

// The chart, or the first area of the range, drawn by the office; throws office::Error, with
// errors::NotSupported when the office draws no such picture.
inline Picture draw(Chart& chart, const PictureRequest& request) {
    auto* drawing = dynamic_cast<ChartDrawing*>(&chart);
    if (!drawing) notSupported("Chart.Picture");
    return drawing->picture(request);
}
inline Picture draw(const Range& range, const PictureRequest& request) {
    auto* drawing = dynamic_cast<RangeDrawing*>(&range.worksheet());
    if (!drawing) notSupported("Range.Picture");
    return drawing->rangePicture(range.first(), request);
}

}  // namespace office
