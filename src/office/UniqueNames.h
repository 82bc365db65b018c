#pragma once

// How both offices list charts that share a name on one sheet.

#include <QSet>
#include <QString>
#include <vector>

namespace office {

// Names made unique on the sheet, case aside, in drawing order: the first chart keeps its name,
// a later one of the same name becomes "Name (2)", "Name (3)", ..., skipping any name another
// chart has, so that every chart can be found by its name.
inline std::vector<QString> uniqueNames(const std::vector<QString>& names) {
    QSet<QString> held, used;
    for (const auto& n : names) held.insert(n.toCaseFolded());
    std::vector<QString> out;
    out.reserve(names.size());
    for (const auto& n : names) {
        QString name = n;
        for (int k = 2; used.contains(name.toCaseFolded()) ||
                        (name != n && held.contains(name.toCaseFolded()));
             ++k)
            name = QStringLiteral("%1 (%2)").arg(n).arg(k);
        used.insert(name.toCaseFolded());
        out.push_back(name);
    }
    return out;
}

}  // namespace office
