#include "run/ItemList.h"

#include <cmath>

namespace run {

int countChecked(const ItemList& list) {
    int n = 0;
    for (int i = 0; i < list.rowCount(); ++i) n += list.row(i).checked ? 1 : 0;
    return n;
}

PredefinedSlides countPredefinedSlides(const ItemList& list, int slideCount) {
    PredefinedSlides out;
    for (int i = 0; i < list.rowCount(); ++i) {
        const ListRow row = list.row(i);
        if (!row.checked || row.slide().isEmpty()) continue;
        ++out.exportCount;
        bool number = false;
        const double value = row.slide().trimmed().toDouble(&number);
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        if (slideCount >= 0 && number && std::isfinite(value) && std::nearbyint(value) > slideCount)
            out.warning = SlideNumberTooHigh;
    }
    return out;
}

inventory::Located locate(office::Workbook* workbook, const ListRow& row) {
    return inventory::LocateItem(workbook, row.text, row.sheet(), row.type());
}

QString stoppedAt(const ListRow& row, const QString& why) {
    return QStringLiteral("The export stopped at %1 (%2): %3").arg(row.text, row.sheet(), why);
}

}  // namespace run
