/*
 * Reads numbers from typed text and checks a size factor. It warns through the prompt when the
 * text is not numeric, overflows, or rounds to a whole number outside 1 to 100.
 */
#include "images/NumberEntry.h"

#include <QRegularExpression>
#include <cmath>

#include "numbers/Numbers.h"

namespace images {

double leadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const auto m = number.match(text);
    // 12.5cm gives 12.5, abc gives 0, and 1e999 overflows to infinity and so also gives 0.
    if (!m.hasMatch()) return 0;
    const double value = m.captured(0).trimmed().toDouble();
    return std::isfinite(value) ? value : 0;
}

void checkSizeFactor(platform::Prompt& prompt, const QString& text) {
    if (text.isEmpty()) return;
    auto warn = [&](const QString& message) {
        prompt.show({message, platform::Icon::Exclamation, platform::Buttons::Ok, true});
    };
    if (!numbers::isNumeric(text)) return warn(QStringLiteral("Type mismatch"));
    const double value = text.trimmed().toDouble();
    // A 16-bit whole number, rounded half to even.
    if (!std::isfinite(value) || std::fabs(value) >= 32767.5)
        return warn(QStringLiteral("Overflow"));
    const long long whole = numbers::roundHalfEven(value);
    // 100.5 rounds to 100 and passes; 0.5 rounds to 0 and warns.
    if (whole > 100 || whole < 1) warn(SizeFactorRange);
}

}  // namespace images
