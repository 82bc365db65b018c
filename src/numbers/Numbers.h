#pragma once

// Numbers as the user types them into a box: the main form's slide numbers and the export
// dialogs' sizes and counts read them the same way.

#include <QString>

namespace numbers {

// Whether a text is a number as the user types it: optional sign, digits, one decimal point,
// optional exponent; spaces around it are allowed.
bool isNumeric(const QString& text);

// What a number box keeps of a typed text: a non-number loses characters from its end until it
// is a number, "-" or empty; then it is trimmed, and what is still no number goes.
QString Validate_Number_Entry(QString text);

// Banker's rounding, as typed numbers are made whole.
long long roundHalfEven(double value);

}  // namespace numbers
