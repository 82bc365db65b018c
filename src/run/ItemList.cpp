/*
 * Small helpers over the export item list: they count checked rows and rows with a slide number,
 * find a row's item in the workbook, and build the stop and link-refusal messages.
 */
#include "run/ItemList.h"

#include <cmath>

#include "inventory/Items.h"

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
        // Rows with any slide text count, numeric or not; only numbers can raise the warning, and
        // a negative slide count skips the check.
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

inventory::Located locate(office::Workbook* workbook, const ListRow& row,
                          inventory::ReadItems& read) {
    return inventory::LocateItem(workbook, row.text, row.sheet(), row.type(), read);
}

QString stoppedAt(const ListRow& row, const QString& why) {
    return QStringLiteral("The export stopped at %1 (%2): %3").arg(row.text, row.sheet(), why);
}

QString linkRefusal(const ItemList& list, const std::function<QString(office::LinkedItem)>& why) {
    QString reason;
    QStringList items;
    for (int i = 0; i < list.rowCount(); ++i) {
        const ListRow row = list.row(i);
        if (!row.checked) continue;
        const bool chart =
            row.text == inventory::ChartSheetText || row.type() == inventory::TypeEmbedded;
        const QString refused = why(chart ? office::LinkedItem::Chart : office::LinkedItem::Range);
        if (refused.isEmpty()) continue;
        // The message keeps the first refusal reason and lists every refused row.
        if (reason.isEmpty()) reason = refused;
        items << row.text + QStringLiteral(" (") + row.sheet() + ')';
    }
    // Two refused rows, A on S1 and B on S2, give reason\rA (S1)\rB (S2).
    return items.isEmpty() ? QString() : reason + '\r' + items.join('\r');
}

}  // namespace run
