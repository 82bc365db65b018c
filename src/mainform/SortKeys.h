#pragma once

// The list sorts by text; numbers are turned into keys whose text order is their numeric order.

#include <QString>

namespace mainform {

// "0"<->"9", "1"<->"8", ... and "-" to a space; every other character stays.
QString InvertDigits(const QString& text);

// The key of a cell of a number column: 30 digits before and after the decimal point for
// numbers at or above zero, "&" and the inverted key of the absolute value for negative ones,
// the empty text for anything that is not a number.
QString numberSortKey(const QString& text);

}  // namespace mainform
