#pragma once

// Text functions of the worksheet that the program works out itself.

#include <QString>

namespace office {

// The worksheet TRIM: only the space character, inner runs kept as one space.
QString worksheetTrim(const QString& text);

}  // namespace office
