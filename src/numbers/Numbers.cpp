/*
 * Reads numbers as typed: one pattern decides what counts as a number, the entry filter cuts text
 * back to it, and rounding follows std::nearbyint's current rounding mode.
 */
#include "numbers/Numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace numbers {

bool isNumeric(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

QString Validate_Number_Entry(QString text) {
    while (!text.isEmpty() && !isNumeric(text) && text != QLatin1String("-")) text.chop(1);
    text = text.trimmed();
    if (!text.isEmpty() && !isNumeric(text)) text.clear();
    return text;
}

long long roundHalfEven(double value) {
    return static_cast<long long>(std::nearbyint(value));
}

}  // namespace numbers
