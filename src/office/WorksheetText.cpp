/*
 * Trims the text in one pass, holding back each space until a non-space follows.
 */
#include "office/WorksheetText.h"

namespace office {

QString worksheetTrim(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (QChar c : text) {
        if (c == ' ') {
            // Nothing is pending while out is still empty, so leading spaces vanish, and trailing
            // ones are never flushed.
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

}  // namespace office
