#pragma once

// Pictures the office draws of its charts and ranges itself, without the clipboard: vector
// pictures, or bitmaps with more detail than the screen's.

#include "office/Excel.h"
#include "office/Picture.h"

namespace office {

// The chart, or the first area of the range, drawn by the office; throws office::Error, with
// errors::NotSupported when the office draws no such picture.
inline Picture draw(Chart& chart, const PictureRequest& request) {
    return chart.picture(request);
}
inline Picture draw(const Range& range, const PictureRequest& request) {
    return range.worksheet().rangePicture(range.first(), request);
}

}  // namespace office
